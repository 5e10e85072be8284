#include "KivoCommon/update/UpdateSchedule.h"

#include <algorithm>

int UpdateSchedule::delayMs(uint intervalSeconds, qint64 lastCheckSeconds, const QString& previousVersion,
                            const QString& currentVersion, qint64 nowMs)
{
    if (previousVersion != currentVersion)
        return 0;
    const qint64 interval = intervalSeconds ? qint64(intervalSeconds) : qint64(kDefaultIntervalSeconds);
    const qint64 due = (lastCheckSeconds + interval) * 1000;
    // A last check "in the future" (clock set back) waits one interval at most.
    const qint64 ceiling = std::max(kFloorMs, std::min(interval * 1000, kMaxDelayMs));
    return int(std::clamp(due - nowMs, kFloorMs, ceiling));
}
