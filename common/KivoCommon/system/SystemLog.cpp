#include "KivoCommon/system/SystemLog.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/FuzzyTimestamp.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/TranslatedText.h"

#include <QLocale>
#include <QTime>
#include <QtGlobal>

#include <utility>

namespace Kivo {

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kMillisecondsLevel = 64;

QString timeOfDay(qint64 seconds)
{
    return QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

SystemLog::SystemLog(EventLogRecord&& entry, int sortOrder, const QDateTime& now)
    : EventBase(entry.code, entry.subcode)
    , m_record(std::move(entry))
    , m_sortOrder(sortOrder)
{
    fillTexts(now.isValid() ? now : QDateTime::currentDateTime());
}

SystemLog::~SystemLog() = default;

QDateTime SystemLog::dateTime() const
{
    return m_record.hasTimeStamp ? utcDateTimeFromParts(m_record.seconds, m_record.milliseconds) : QDateTime();
}

void SystemLog::fillTexts(const QDateTime& now)
{
    KivoQDX& qdx = KivoQDX::instance();
    setModule(qdx.variantShortName(m_record.hardwareVariant));
    const QByteArray bytes = dataBytes();
    setEventData(QStringLiteral("0x") + QString::fromLatin1(bytes.toHex().toUpper()));
    setEventFormatData(qdx.eventFormatData(code(), subcode(), bytes, m_record.hardwareVariant, m_record.moduleKey));

    const QDateTime time = dateTime();
    if (!time.isValid())
        return;
    setHidden(!m_record.shown);
    setFirstPower(m_record.firstPowerUp);
    if (m_record.clockSet) {
        setGrouping(fuzzyTimestampText(time, now));
        QString text = QLocale::system().toString(time.toLocalTime(), QLocale::ShortFormat);
        if (int(AccessLevels::instance()->highestAccessLevel()) >= kMillisecondsLevel)
            text += QStringLiteral(" (ms: %1)").arg(m_record.milliseconds);
        setTimestamp(text);
    } else {
        setGrouping(QStringLiteral("@") + qtTrId("gui.screens.chair_log.lost_time"));
        const qint64 seconds = m_record.seconds;
        const qint64 days = seconds / kSecondsPerDay;
        setTimestamp(translatedText("KivoCommon.timedelta.clock_reset", {timeOfDay(seconds - days * kSecondsPerDay)},
                                    int(days)));
    }
}

QString SystemLog::toString() const
{
    const std::shared_ptr<SystemLog> self = sharedSelf();
    std::lock_guard<std::recursive_mutex> lock(proxyMutex());
    const QDateTime time = dateTime();
    if (!time.isValid())
        return QStringLiteral("---");
    return time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss, ")) + EventBase::toString();
}

QByteArray SystemLog::eventData() const
{
    const std::shared_ptr<SystemLog> self = sharedSelf();
    std::lock_guard<std::recursive_mutex> lock(proxyMutex());
    return dataBytes();
}

QByteArray SystemLog::dataBytes() const
{
    return QByteArray(reinterpret_cast<const char*>(m_record.data.data()), int(m_record.data.size()));
}

bool systemLogBySortOrderDescending(const std::shared_ptr<SystemLog>& a, const std::shared_ptr<SystemLog>& b)
{
    return a->sortOrder() > b->sortOrder();
}

} // namespace Kivo
