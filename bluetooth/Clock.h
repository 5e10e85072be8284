#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

class QObject;

namespace KivoBluetooth {

// A timer made by a Clock. Its callback runs on the thread of the context
// object it was made for; start, stop and destruction belong to that thread too.
class ClockTimer
{
public:
    virtual ~ClockTimer() = default;
    // (Re)starts the timer: the callback runs once intervalMs from now, and for
    // a repeating timer every intervalMs after that.
    virtual void start(int intervalMs) = 0;
    // Starts the timer for one run at the clock's time dueMs, at once if that
    // has passed. Unlike start(), no time the clock moves between reading it
    // and starting the timer goes on top: a hand-moved clock may be moved by
    // another thread meanwhile.
    virtual void startAt(qint64 dueMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

// Time as the Bluetooth layer sees it: a monotonic millisecond count, sleeps
// and timers. The system clock is real time; tests use ManualClock and move
// time by hand instead of sleeping. Thread-safe.
class Clock
{
public:
    enum class TimerKind { SingleShot, Repeating };

    virtual ~Clock() = default;
    // Milliseconds since an arbitrary origin; never goes back.
    virtual qint64 nowMs() const = 0;
    // Blocks the calling thread for ms milliseconds.
    virtual void sleepMs(int ms) = 0;
    // A stopped timer whose callback runs on context's thread. Call it on that
    // thread; the timer must not outlive the context.
    virtual std::unique_ptr<ClockTimer> createTimer(QObject* context, TimerKind kind,
                                                    std::function<void()> callback) = 0;
};

// The process-wide real-time clock.
std::shared_ptr<Clock> systemClock();

} // namespace KivoBluetooth
