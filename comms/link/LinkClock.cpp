/*
 * Supplies the real-time clock that LinkClock::steady() shares across the process, and the default
 * event-loop timer. The clock holds no state of its own, so threads can use it together without a
 * lock.
 */
#include "comms/link/LinkClock.h"

#include <thread>

namespace KivoComms {

namespace {

class SteadyLinkClock final : public LinkClock
{
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }

    void sleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }

    void waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                 std::chrono::milliseconds duration) override
    {
        // The result is dropped: a caller can't tell a notification from a time-out and must look
        // at its own condition again.
        condition.wait_for(lock, duration);
    }

    bool waitForMedium(std::chrono::microseconds duration, const std::function<void()>&,
                       const std::function<bool(std::chrono::microseconds)>& mediumWait) override
    {
        // Without a wait function the full duration is slept and reported as run out.
        if (!mediumWait) {
            std::this_thread::sleep_for(duration);
            return false;
        }
        return mediumWait(duration);
    }
};

} // namespace

std::unique_ptr<KivoBluetooth::ClockTimer> LinkClock::createTimer(QObject* context,
                                                                  KivoBluetooth::Clock::TimerKind kind,
                                                                  std::function<void()> callback)
{
    return KivoBluetooth::systemClock()->createTimer(context, kind, std::move(callback));
}

std::shared_ptr<LinkClock> LinkClock::steady()
{
    // Built on the first call, once even when several threads arrive together.
    static const std::shared_ptr<LinkClock> clock = std::make_shared<SteadyLinkClock>();
    return clock;
}

} // namespace KivoComms
