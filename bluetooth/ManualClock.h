#pragma once

#include "bluetooth/Clock.h"

#include <QVector>

#include <memory>
#include <mutex>
#include <vector>

namespace KivoBluetooth {

// A clock that moves only when told to. advance() runs every timer that falls
// due, in time order, each on its context's thread, and returns once they have
// run; sleepMs() records the sleep and advances by it. Tests use it for the
// 30 s and 1 s timers of the Bluetooth-stack task and for the service start's
// waits. Thread-safe; timers are made and destroyed on their context's thread.
class ManualClock : public Clock
{
public:
    explicit ManualClock(qint64 startMs = 0);
    ~ManualClock() override;

    qint64 nowMs() const override;
    void sleepMs(int ms) override;
    std::unique_ptr<ClockTimer> createTimer(QObject* context, TimerKind kind,
                                            std::function<void()> callback) override;

    // Moves time forward by ms (not below 0) and runs what falls due meanwhile.
    void advance(qint64 ms);

    // Every sleep asked of the clock, in order.
    QVector<int> sleeps() const;
    // Timers that are started and have not fired (single-shot) or been stopped.
    int activeTimerCount() const;

    struct TimerState;

private:
    friend class ManualClockTimer;
    // Runs one due timer; false when nothing falls due before target.
    bool fireNext(qint64 target);

    mutable std::mutex m_mutex;
    qint64 m_now;
    quint64 m_sequence = 0;
    std::vector<std::shared_ptr<TimerState>> m_timers;
    QVector<int> m_sleeps;
};

} // namespace KivoBluetooth
