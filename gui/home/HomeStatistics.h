#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The home page's four statistics figures from the chair's counters (id and
// numeric value, the first of each id counts): total driving hours (34),
// average driving hours per day (54), charge cycles (39) and charging hours
// per day (36, over the days since the battery date). A missing counter,
// and all four when counter 36 is missing, give the "unknown" text, as
// does a charging time over less than one whole day (no division by zero)
// or a battery date that does not decode.
//
// Value type, reentrant.
class HomeStatistics
{
public:
    static constexpr uint32_t DriveTimeId = 34;
    static constexpr uint32_t AverageDriveTimeId = 54;
    static constexpr uint32_t ChargeCyclesId = 39;
    static constexpr uint32_t ChargingTimeId = 36;

    using Counter = std::pair<uint32_t, double>;

    // batteryStamp: the battery date's blob (its first 5 bytes are the
    // packed time stamp); none when there is no such parameter.
    static HomeStatistics compute(const std::vector<Counter>& counters, const std::optional<QByteArray>& batteryStamp,
                                  const QDateTime& now, const QLocale& locale = QLocale());
    // Every figure unknown.
    static HomeStatistics unknown();

    QString driveTime;
    // What stands under driveTime: "hour" or "hours" as its number says.
    QString driveTimeLabel;
    QString averageDriveTime;
    QString numberOfChargeCycles;
    QString batteryChargingHoursPerDay;

private:
    static QString chargingHoursPerDay(double seconds, const std::optional<QByteArray>& batteryStamp,
                                       const QDateTime& now, const QLocale& locale);
};
