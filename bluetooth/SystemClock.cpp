#include "bluetooth/SystemClock.h"

#include <QThread>
#include <QTimer>

namespace KivoBluetooth {

namespace {

class QtClockTimer : public ClockTimer
{
public:
    QtClockTimer(QObject* context, Clock::TimerKind kind, std::function<void()> callback)
    {
        m_timer.setSingleShot(kind == Clock::TimerKind::SingleShot);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, context, std::move(callback));
    }

    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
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
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

std::unique_ptr<ClockTimer> SystemClock::createTimer(QObject* context, TimerKind kind,
                                                     std::function<void()> callback)
{
    Q_ASSERT(context);
    Q_ASSERT(context->thread() == QThread::currentThread());
    return std::make_unique<QtClockTimer>(context, kind, std::move(callback));
}

std::shared_ptr<Clock> systemClock()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace KivoBluetooth
