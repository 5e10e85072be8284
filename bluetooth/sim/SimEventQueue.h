#pragma once

#include "bluetooth/Clock.h"

#include <QObject>

#include <functional>
#include <list>
#include <memory>

namespace KivoBluetooth {

// Delivers a simulated kit object's events on the thread that owns it, in the
// order they were posted; delays run on the injected clock. Made on the owning
// thread; post and postAfter may be called from any thread. Events still
// pending when the queue is destroyed are dropped.
class SimEventQueue
{
public:
    explicit SimEventQueue(std::shared_ptr<Clock> clock);
    ~SimEventQueue();

    void post(std::function<void()> event);
    // After delayMs on the clock (at once, as post, for 0 or less).
    void postAfter(int delayMs, std::function<void()> event);

private:
    void startTimer(int delayMs, std::function<void()> event);

    std::shared_ptr<Clock> m_clock;
    std::unique_ptr<QObject> m_context;
    std::list<std::unique_ptr<ClockTimer>> m_timers; // owning thread only
};

} // namespace KivoBluetooth
