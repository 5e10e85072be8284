#include "KivoCommon/update/UpdateSchedule.h"

#include <gtest/gtest.h>

namespace {

TEST(UpdateSchedule, NextCheckDelay)
{
    const qint64 now = 1767000000000; // ms
    const qint64 nowS = now / 1000;
    const QString v = QStringLiteral("2025.2.0.0");
    const qint64 day = 86400000;
    const struct
    {
        const char* what;
        uint interval;
        qint64 last;
        QString previous;
        qint64 delay;
    } cases[] = {
        {"one day after a check just now", 86400, nowS, v, day},
        {"no interval: a day, not 10 s", 0, nowS, v, day},
        {"overdue: the 10 s floor", 3600, nowS - 7200, v, 10000},
        {"never checked", 0, 0, v, 10000},
        {"new program version: at once", 86400, nowS, QStringLiteral("2025.1.0.0"), 0},
        {"first run ever: at once", 86400, nowS, QString(), 0},
        {"30 days: capped to the timer's range", 30 * 86400, nowS, v, 0x7FFFFFFF},
        {"last check in the future: one interval at most", 3600, nowS + 10 * 86400, v, 3600000},
        {"interval below the floor", 1, nowS, v, 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(UpdateSchedule::delayMs(c.interval, c.last, c.previous, v, now), c.delay);
    }
}

} // namespace
