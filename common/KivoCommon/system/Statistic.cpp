/*
 * Finds the definition for a raw recorder word and turns the word into display text. The
 * constructor does the deciding: it looks up the definition, derives the kind from its data type
 * and stores a pointer to one of three formatting methods, which value() calls later. Numbers and
 * durations share scaledWhole(), and all three formatters show the same placeholder when no
 * definition was found. The static id queries walk the same definition list.
 */
#include "KivoCommon/system/Statistic.h"

#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/system/TranslatedText.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <QtGlobal>

#include <climits>
#include <cmath>
#include <limits>

namespace Kivo {

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr uint32_t kTimeFlag = 0x80000000u;
const QString kEmptyValue = QStringLiteral("--");

double q1516(uint32_t raw)
{
    // The cast reads the word as signed: 0x00018000 gives 1.5 and 0xFFFF8000 gives -0.5.
    return double(int32_t(raw)) / 65536.0;
}

// Truncated towards zero like a cast, without the undefined cast of a value
// out of range.
qint64 truncated(double x)
{
    if (!std::isfinite(x))
        return 0;
    // The limits lie just inside the 64-bit range of about 9.223e18, so only values the cast can
    // represent reach it.
    if (x >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (x <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return qint64(x);
}

} // namespace

Statistic::Statistic(uint32_t id, uint32_t rawValue)
    : Statistic(id, rawValue, definitions())
{
}

Statistic::Statistic(uint32_t id, uint32_t rawValue, const StatisticDefinitions& definitions)
    : QObject(nullptr)
    , m_formatter(&Statistic::plainText)
    , m_id(id)
    , m_rawValue(rawValue)
{
    for (const StatisticDefinition& definition : definitions) {
        // Only the low 16 bits count, so id 0x10005 finds definition 5; the first match wins.
        if (uint16_t(definition.id) == uint16_t(id)) {
            m_definition = definition;
            m_isEmpty = false;
            break;
        }
    }
    if (m_isEmpty)
        m_definition.id = 0;
    m_kind = kindOf(m_definition.dataType);
    // Tested before the units, so a timestamp whose definition is in seconds shows as a date and
    // not as a duration.
    if (m_kind == DealerDataTimestamp)
        m_formatter = &Statistic::dealerDataTimestampText;
    else if (m_definition.units == QLatin1String("s"))
        m_formatter = &Statistic::timeDeltaText;
}

Statistic::~Statistic() = default;

int Statistic::kindOf(const QString& dataType)
{
    const QString type = dataType.trimmed();
    if (type == QLatin1String("Q15.16"))
        return Q1516;
    if (type == QLatin1String("Dealer Data Timestamp"))
        return DealerDataTimestamp;
    return Integer;
}

qint64 Statistic::scaledWhole() const
{
    const double raw = m_kind == Q1516 ? q1516(m_rawValue) : double(m_rawValue);
    return truncated(raw * m_definition.scale);
}

double Statistic::numericValue() const
{
    switch (m_kind) {
    case Q1516:
        return q1516(m_rawValue);
    case DealerDataTimestamp:
        return 0.0;
    default:
        return double(truncated(double(m_rawValue) * m_definition.scale));
    }
}

QString Statistic::plainText() const
{
    if (m_isEmpty)
        return kEmptyValue;
    const QLocale locale;
    const QString number = m_kind == Q1516 ? locale.toString(q1516(m_rawValue) * m_definition.scale, 'f', 2)
                                           : locale.toString(qlonglong(scaledWhole()));
    return m_definition.units.isEmpty() ? number : QStringLiteral("%1 %2").arg(number, m_definition.units);
}

QString Statistic::timeDeltaText() const
{
    if (m_isEmpty)
        return kEmptyValue;
    const qint64 seconds = scaledWhole();
    // 93784 seconds give 1 day and a rest of 7384, shown as 02:03:04.
    const qint64 days = seconds / kSecondsPerDay;
    const qint64 rest = seconds - days * kSecondsPerDay;
    const QString time = QTime(0, 0).addSecs(int(rest)).toString(QStringLiteral("hh:mm:ss"));
    // The day count is passed as an int, so it is held between 0 and INT_MAX.
    return translatedText("KivoCommon.timedelta", {time}, int(qBound<qint64>(0, days, INT_MAX)));
}

QString Statistic::dealerDataTimestampText() const
{
    if (m_isEmpty)
        return kEmptyValue;
    // Zero also lacks the time flag, so this test must come first or its message would never show.
    if (m_rawValue == 0)
        return qtTrId("KivoCommon.statistics.battery.no_charge_since_reset");
    if (!(m_rawValue & kTimeFlag))
        return kEmptyValue;
    // Without the flag, the low 31 bits times the scale are seconds after the packed epoch: at
    // scale 1, 0x80000E10 is 3600 seconds, one hour past it.
    const qint64 seconds = truncated(double(m_rawValue & ~kTimeFlag) * m_definition.scale);
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(seconds * 1000 + kPackedTimestampEpochMs, Qt::UTC);
    return QLocale().toString(time.toLocalTime(), QLocale::ShortFormat);
}

const StatisticDefinitions& Statistic::definitions()
{
    // A local static is initialised once even when several threads arrive together; later calls
    // return the same list.
    static const StatisticDefinitions list = statisticDefinitionCache();
    return list;
}

std::vector<uint16_t> Statistic::allStatisticIds()
{
    return allStatisticIds(definitions());
}

std::vector<uint16_t> Statistic::allStatisticIds(const StatisticDefinitions& definitions)
{
    std::vector<uint16_t> ids;
    for (const StatisticDefinition& definition : definitions)
        ids.push_back(uint16_t(definition.id));
    return ids;
}

std::vector<uint16_t> Statistic::statisticIdsInGroup(const QString& group)
{
    return statisticIdsInGroup(group, definitions());
}

std::vector<uint16_t> Statistic::statisticIdsInGroup(const QString& group, const StatisticDefinitions& definitions)
{
    std::vector<uint16_t> ids;
    for (const StatisticDefinition& definition : definitions) {
        // The match is exact and case-sensitive; an unknown group gives an empty list.
        if (definition.grouping == group)
            ids.push_back(uint16_t(definition.id));
    }
    return ids;
}

} // namespace Kivo
