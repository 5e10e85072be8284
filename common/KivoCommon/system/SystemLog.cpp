#include "KivoCommon/system/SystemLog.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/FuzzyTimestamp.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/TranslatedText.h"

#include <QHash>
#include <QLocale>
#include <QTimeZone>
#include <QTime>
#include <QtGlobal>

#include <limits>
#include <mutex>
#include <utility>

namespace Kivo {

namespace {

constexpr int kSecondsPerDay = 86400;
constexpr int kMillisecondsLevel = 64;

QString timeOfDay(qint64 seconds)
{
    return QTime(0, 0).addSecs(int(seconds)).toString(QStringLiteral("hh:mm:ss"));
}

// The system's time zone, read again at most once a minute: converting
// through it avoids the C library's look-up of the zone file on every local
// time, which costs more than the rest of a log record.
QTimeZone systemZone()
{
    static std::mutex mutex;
    static QTimeZone zone;
    static bool read = false;
    static qint64 readAt = 0;
    const qint64 nowMs = QDateTime::currentMSecsSinceEpoch();
    std::lock_guard<std::mutex> lock(mutex);
    if (!read || nowMs - readAt > 60000 || nowMs < readAt) {
        zone = QTimeZone::systemTimeZone();
        readAt = nowMs;
        read = true;
    }
    return zone;
}

// The relative-date texts of one log read: the records of a read share one
// "now", and the text depends only on the record's local date (and whether
// it lies ahead), so each date is worked out once per read and thread.
QString relativeDateText(const QDateTime& time, const QDate& localDate, const QDateTime& now)
{
    struct Memo
    {
        QDateTime now;
        qint64 nowMs = 0;
        QHash<qint64, QString> texts;
    };
    thread_local Memo memo;
    if (!(memo.now == now) || memo.now.timeSpec() != now.timeSpec()) {
        memo.now = now;
        memo.nowMs = now.toMSecsSinceEpoch();
        memo.texts.clear();
    }
    const bool ahead = time.toMSecsSinceEpoch() > memo.nowMs;
    const qint64 key = ahead ? std::numeric_limits<qint64>::min() : localDate.toJulianDay();
    auto found = memo.texts.find(key);
    if (found == memo.texts.end())
        found = memo.texts.insert(key, fuzzyTimestampText(time, now));
    return found.value();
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
    if (hasPayloadQuery()) // without one the database's answer is the empty text
        setEventFormatData(
            qdx.eventFormatData(code(), subcode(), bytes, m_record.hardwareVariant, m_record.moduleKey));

    const QDateTime time = dateTime();
    if (!time.isValid())
        return;
    setHidden(!m_record.shown);
    setFirstPower(m_record.firstPowerUp);
    if (m_record.clockSet) {
        const QTimeZone zone = systemZone();
        // The zone's offset at that instant; the text shows no zone name.
        const QDateTime local = zone.isValid() ? time.toOffsetFromUtc(zone.offsetFromUtc(time)) : time.toLocalTime();
        setGrouping(relativeDateText(time, local.date(), now));
        QString text = QLocale::system().toString(local, QLocale::ShortFormat);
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
