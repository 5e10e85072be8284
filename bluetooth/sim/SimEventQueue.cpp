#include "bluetooth/sim/SimEventQueue.h"

#include <QThread>

namespace KivoBluetooth {

SimEventQueue::SimEventQueue(std::shared_ptr<Clock> clock)
    : m_clock(std::move(clock))
    , m_context(std::make_unique<QObject>())
{
}

SimEventQueue::~SimEventQueue()
{
    m_timers.clear(); // before the context they are bound to
}

void SimEventQueue::post(std::function<void()> event)
{
    QMetaObject::invokeMethod(m_context.get(), std::move(event), Qt::QueuedConnection);
}

void SimEventQueue::postAfter(int delayMs, std::function<void()> event)
{
    if (delayMs <= 0) {
        post(std::move(event));
        return;
    }
    if (QThread::currentThread() == m_context->thread()) {
        startTimer(delayMs, std::move(event));
        return;
    }
    post([this, delayMs, event = std::move(event)]() mutable { startTimer(delayMs, std::move(event)); });
}

void SimEventQueue::startTimer(int delayMs, std::function<void()> event)
{
    // Timers that have fired are dropped here rather than inside their own callback.
    m_timers.remove_if([](const std::unique_ptr<ClockTimer>& timer) { return !timer->isActive(); });
    auto timer = m_clock->createTimer(m_context.get(), Clock::TimerKind::SingleShot, std::move(event));
    timer->start(delayMs);
    m_timers.push_back(std::move(timer));
}

} // namespace KivoBluetooth
