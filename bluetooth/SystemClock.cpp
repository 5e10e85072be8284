/*
 * Implements the clock on real time: a count that starts when the clock is constructed, thread
 * sleeps, and timers that wrap a QTimer. Callers share one instance through systemClock(), so
 * times read in different places have the same origin and can be compared.
 */
#include "bluetooth/SystemClock.h"

#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace KivoBluetooth {

namespace {

class QtClockTimer : public ClockTimer
{
public:
    QtClockTimer(const Clock& clock, QObject* context, Clock::TimerKind kind, std::function<void()> callback)
        : m_clock(clock)
    {
        m_timer.setSingleShot(kind == Clock::TimerKind::SingleShot);
        m_timer.setTimerType(Qt::PreciseTimer);
        // With context as the receiver, the callback runs on its thread and is dropped once it is
        // destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, context, std::move(callback));
    }

    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void startAt(qint64 dueMs) override
    {
        // A time already past gives 0 and a far one the largest int: at 1000, due 1250 waits 250
        // ms and due 900 fires at once.
        m_timer.start(int(std::clamp<qint64>(dueMs - m_clock.nowMs(), 0, std::numeric_limits<int>::max())));
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    const Clock& m_clock;
    QTimer m_timer;
};

} // namespace

SystemClock::SystemClock()
{
    m_origin.start();
}

qint64 SystemClock::nowMs() const
{
    return m_origin.elapsed();
}

void SystemClock::sleepMs(int ms)
{
    // A negative value would turn into a huge unsigned sleep.
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

std::unique_ptr<ClockTimer> SystemClock::createTimer(QObject* context, TimerKind kind,
                                                     std::function<void()> callback)
{
    Q_ASSERT(context);
    Q_ASSERT(context->thread() == QThread::currentThread());
    return std::make_unique<QtClockTimer>(*this, context, kind, std::move(callback));
}

std::shared_ptr<Clock> systemClock()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace KivoBluetooth
