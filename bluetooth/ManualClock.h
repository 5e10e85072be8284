#pragma once

#include "bluetooth/Clock.h"

#include <QVector>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class QThread;

namespace KivoBluetooth {

// A clock that moves only when told to. advance() runs every timer that falls
// due, in time order, each on its context's thread, and returns once they have
// run; sleepMs() records the sleep and advances by it. While a timer's
// callback runs, time stands still for every other thread that moves it
// (within a bound of real time), so what the callback does happens at the
// timer's time whichever thread fired it. Tests use it for the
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
    // A callback under way, and the threads it holds time still for.
    struct Firing
    {
        const void* id;
        QThread* runner;  // the thread the callback runs on
        QThread* starter; // the thread whose advance fired it
    };

    // Runs one due timer; false when nothing falls due before target.
    bool fireNext(qint64 target);
    // Until no callback that the calling thread can wait for is under way.
    void awaitFirings(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;
    std::condition_variable m_firingsDone;
    std::vector<Firing> m_firings;
    qint64 m_now;
    quint64 m_sequence = 0;
    std::vector<std::shared_ptr<TimerState>> m_timers;
    QVector<int> m_sleeps;
};

} // namespace KivoBluetooth
