#pragma once

#include <QString>
#include <QtGlobal>

// When the next automatic update check falls due.
//
// A new program version checks at once. Otherwise the next check comes the
// stored interval (24 hours when none is stored) after the last one, never
// sooner than 10 seconds from now and never later than a 32-bit timer can
// count (about 24.8 days). Free of state; reentrant.
class UpdateSchedule
{
public:
    static constexpr qint64 kFloorMs = 10000;
    static constexpr qint64 kMaxDelayMs = 0x7FFFFFFF;
    static constexpr uint kDefaultIntervalSeconds = 24 * 60 * 60;

    // Milliseconds from nowMs (since 1970 UTC) until the next check.
    static int delayMs(uint intervalSeconds, qint64 lastCheckSeconds, const QString& previousVersion,
                       const QString& currentVersion, qint64 nowMs);
};
