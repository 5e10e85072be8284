#pragma once

#include "comms/link/LinkClock.h"

#include <chrono>
#include <functional>
#include <map>
#include <mutex>

// A link clock that only moves when someone sleeps on it or advances it:
// every sleep and timed wait moves time forward at once and then lets the
// listeners (a scripted peer) act on the new time, so a test runs a
// 30-second time-out in microseconds and sees exact durations.
// Thread-safe; listeners run on the thread that moved the clock, without
// the clock's lock.
class VirtualLinkClock : public KivoComms::LinkClock
{
public:
    VirtualLinkClock();

    TimePoint now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;
    void waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                 std::chrono::milliseconds duration) override;

    void advance(std::chrono::microseconds duration);
    TimePoint start() const { return m_start; }
    // Whole milliseconds from the clock's start to t.
    int64_t msSinceStart(TimePoint t) const;

    int addListener(std::function<void()> listener);
    void removeListener(int key);

private:
    const TimePoint m_start;
    mutable std::mutex m_mutex;
    TimePoint m_now;
    std::map<int, std::function<void()>> m_listeners;
    int m_nextKey = 1;
};
