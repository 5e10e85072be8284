/*
 * Turns raw counter values, with times in seconds, into texts formatted for a locale. compute
 * starts from the all-unknown set and overwrites a text only when its counter is found, so a
 * partial list of counters still gives a complete result. The charging figure also depends on the
 * battery date and on the time the caller passes in.
 */
#include "gui/home/HomeStatistics.h"

#include "KivoCommon/PackedTimestamp.h"

#include <cmath>

namespace {

constexpr qint64 SecondsPerHour = 3600;
constexpr qint64 MsPerHour = 3600000;
constexpr qint64 HoursPerDay = 24;

QString unknownText()
{
    return qtTrId("gui.general.unknown");
}

// The result points into the caller's vector and is good only while that vector is unchanged. Null
// tells a missing counter from one whose value is 0.
const double* find(const std::vector<HomeStatistics::Counter>& counters, uint32_t id)
{
    for (const HomeStatistics::Counter& counter : counters) {
        if (counter.first == id)
            return &counter.second;
    }
    return nullptr;
}

} // namespace

HomeStatistics HomeStatistics::unknown()
{
    HomeStatistics figures;
    figures.driveTime = figures.averageDriveTime = figures.numberOfChargeCycles = figures.batteryChargingHoursPerDay =
        unknownText();
    figures.driveTimeLabel = qtTrId("gui.units.hours_driving", 2);
    return figures;
}

HomeStatistics HomeStatistics::compute(const std::vector<Counter>& counters,
                                       const std::optional<QByteArray>& batteryStamp, const QDateTime& now,
                                       const QLocale& locale)
{
    const double* charging = find(counters, ChargingTimeId);
    if (!charging)
        return unknown();
    HomeStatistics figures = unknown();
    if (const double* drive = find(counters, DriveTimeId)) {
        // Rounded before the label is chosen, so number and label agree: 5000 s is 1.39 h and
        // shows as 1 with the singular, 5400 s shows as 2 with the plural.
        const double hours = std::round(*drive / double(SecondsPerHour));
        figures.driveTime = locale.toString(hours, 'f', 0);
        figures.driveTimeLabel = qtTrId("gui.units.hours_driving", hours == 1.0 ? 1 : 2);
    }
    // An average of 01:30:00 a day is 1.5 hours, not 1.
    if (const double* average = find(counters, AverageDriveTimeId))
        figures.averageDriveTime = locale.toString(*average / double(SecondsPerHour), 'f', 1);
    if (const double* cycles = find(counters, ChargeCyclesId))
        figures.numberOfChargeCycles = locale.toString(qint64(*cycles));
    figures.batteryChargingHoursPerDay = chargingHoursPerDay(*charging, batteryStamp, now, locale);
    return figures;
}

QString HomeStatistics::chargingHoursPerDay(double seconds, const std::optional<QByteArray>& batteryStamp,
                                            const QDateTime& now, const QLocale& locale)
{
    // Written as a negation so that NaN is turned away too, before it can reach llround.
    if (!(seconds > 0) || !batteryStamp)
        return unknownText();
    QDateTime since;
    fromPackedTimestamp(since, batteryStamp->left(kPackedTimestampSize));
    if (!since.isValid())
        return unknownText();
    // Integer division drops a started hour, so 7199 s count as 1. The days below keep their
    // fraction: 36000 s over 36 hours is 10 / 1.5, shown as 6.7.
    const qint64 hours = qint64(std::llround(seconds)) / SecondsPerHour;
    const qint64 wholeHours = since.msecsTo(now) / MsPerHour;
    // Less than a whole day (or a date ahead of now) has no per-day figure.
    if (wholeHours < HoursPerDay)
        return unknownText();
    const double days = double(wholeHours) / double(HoursPerDay);
    return locale.toString(double(hours) / days, 'f', 1);
}
