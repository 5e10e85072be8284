#pragma once

#include "bluetooth/Clock.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace KivoComms {

// The time source of a chair link: the worker's attempt windows, resend
// pauses and queue waits, the transfers' poll steps and the transactions'
// start and due times all read it, so tests can replace it with a clock they
// move by hand instead of sleeping through 30-second time-outs.
//
// Implementations are thread-safe: the worker, the engine and the
// connection's implementation read and wait on one clock at once.
class LinkClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~LinkClock() = default;

    virtual TimePoint now() const = 0;
    // Blocks the calling thread for the duration.
    virtual void sleepFor(std::chrono::milliseconds duration) = 0;
    // Waits on condition, with lock held by the caller, until it is notified
    // or the duration has passed (spurious returns are allowed); the lock is
    // held again on return.
    virtual void waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                         std::chrono::milliseconds duration)
        = 0;
    // One poll step of a transfer that waits for bytes from a medium with
    // threads of its own: settle lets those threads deliver what they have
    // queued. Real time needs no help, so this only sleeps; a clock moved by
    // hand settles before and after it moves time.
    virtual void pollStep(std::chrono::milliseconds step, const std::function<void()>& settle)
    {
        (void)settle;
        sleepFor(step);
    }

    // Part of a poll step that the medium may end early: mediumWait blocks,
    // in real time, for at most the duration given to it and returns true
    // when the medium signalled (bytes arrived, its write buffer emptied).
    // True when the medium ended the wait. A clock moved by hand cannot wait
    // on a medium: it runs the step as pollStep does and reports the time as
    // run out, so virtual time moves exactly as before.
    virtual bool waitForMedium(std::chrono::microseconds duration, const std::function<void()>& settle,
                               const std::function<bool(std::chrono::microseconds)>& mediumWait)
    {
        (void)mediumWait;
        pollStep(std::chrono::ceil<std::chrono::milliseconds>(duration), settle);
        return false;
    }

    // A timer for a wait that runs an event loop (the link check of a
    // synchronous request, a retry armed for later): its callback runs on
    // context's thread, where the timer is made, started and destroyed.
    // Real time by default; a clock moved by hand that runs timers as it
    // moves gives its own, so such waits take its time too.
    virtual std::unique_ptr<KivoBluetooth::ClockTimer> createTimer(QObject* context,
                                                                   KivoBluetooth::Clock::TimerKind kind,
                                                                   std::function<void()> callback);

    // The process-wide steady clock with real sleeps and waits.
    static std::shared_ptr<LinkClock> steady();
};

} // namespace KivoComms
