#include "bluetooth/ManualClock.h"

#include "KivoCommon/LogCategories.h"

#include <QObject>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <future>

namespace KivoBluetooth {

// Shared between the timer object (on its context's thread) and the clock.
// Every field but the callback is guarded by the clock's mutex.
struct ManualClock::TimerState
{
    QObject* receiver = nullptr; // lives on the context's thread; deleted later with the timer
    QThread* thread = nullptr;
    Clock::TimerKind kind = Clock::TimerKind::SingleShot;
    std::function<void()> callback;
    bool alive = true;
    bool active = false;
    qint64 due = 0;
    qint64 interval = 0;
    quint64 generation = 0; // bumped by start and stop, so a firing in flight is dropped
    quint64 order = 0;      // creation order breaks ties between timers due together
};

class ManualClockTimer : public ClockTimer
{
public:
    ManualClockTimer(ManualClock& clock, std::shared_ptr<ManualClock::TimerState> state)
        : m_clock(clock)
        , m_state(std::move(state))
    {
    }

    ~ManualClockTimer() override
    {
        QObject* receiver = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_clock.m_mutex);
            m_state->alive = false;
            m_state->active = false;
            ++m_state->generation;
            receiver = m_state->receiver;
            m_clock.m_timers.erase(std::remove(m_clock.m_timers.begin(), m_clock.m_timers.end(), m_state),
                                   m_clock.m_timers.end());
        }
        // A firing already posted to the receiver runs first and sees alive == false.
        receiver->deleteLater();
    }

    void start(int intervalMs) override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        m_state->interval = std::max(0, intervalMs);
        m_state->due = m_clock.m_now + m_state->interval;
        m_state->active = true;
        ++m_state->generation;
    }

    void startAt(qint64 dueMs) override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        m_state->interval = std::max<qint64>(0, dueMs - m_clock.m_now);
        m_state->due = dueMs;
        m_state->active = true;
        ++m_state->generation;
    }

    void stop() override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        m_state->active = false;
        ++m_state->generation;
    }

    bool isActive() const override
    {
        std::lock_guard<std::mutex> lock(m_clock.m_mutex);
        return m_state->active;
    }

private:
    ManualClock& m_clock;
    std::shared_ptr<ManualClock::TimerState> m_state;
};

ManualClock::ManualClock(qint64 startMs)
    : m_now(startMs)
{
}

ManualClock::~ManualClock() = default;

qint64 ManualClock::nowMs() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void ManualClock::sleepMs(int ms)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sleeps.append(ms);
    }
    advance(ms);
}

std::unique_ptr<ClockTimer> ManualClock::createTimer(QObject* context, TimerKind kind,
                                                     std::function<void()> callback)
{
    Q_ASSERT(context);
    auto state = std::make_shared<TimerState>();
    state->receiver = new QObject; // made on the calling thread, which is the context's
    state->thread = context->thread();
    state->kind = kind;
    state->callback = std::move(callback);
    std::lock_guard<std::mutex> lock(m_mutex);
    state->order = m_sequence++;
    m_timers.push_back(state);
    return std::make_unique<ManualClockTimer>(*this, state);
}

void ManualClock::advance(qint64 ms)
{
    qint64 target;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        target = m_now + std::max<qint64>(0, ms);
    }
    while (fireNext(target)) {
    }
}

void ManualClock::awaitFirings(std::unique_lock<std::mutex>& lock)
{
    // A callback on this thread waits in its queue, and one that another
    // thread's advance fired may be waiting for this thread: the bound ends
    // such a wait.
    QThread* const self = QThread::currentThread();
    const auto blocking = [this, self] {
        return std::any_of(m_firings.begin(), m_firings.end(),
                           [self](const Firing& f) { return f.runner != self && f.starter != self; });
    };
    if (!m_firingsDone.wait_for(lock, std::chrono::seconds(2), [&] { return !blocking(); }))
        qCWarning(logBluetooth()).noquote() << "ManualClock::advance" << "moves on while a timer's callback runs";
}

bool ManualClock::fireNext(qint64 target)
{
    std::shared_ptr<TimerState> next;
    quint64 generation = 0;
    // A standard promise rather than a Qt semaphore: race checkers see through it.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> ran = done->get_future();
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (target > m_now)
            awaitFirings(lock);
        for (const auto& timer : m_timers) {
            if (!timer->active || timer->due > target)
                continue;
            if (!next || timer->due < next->due || (timer->due == next->due && timer->order < next->order))
                next = timer;
        }
        if (!next) {
            m_now = std::max(m_now, target);
            return false;
        }
        m_now = std::max(m_now, next->due);
        generation = next->generation;
        if (next->kind == TimerKind::SingleShot)
            next->active = false;
        else
            next->due += std::max<qint64>(1, next->interval); // a 0 ms repeat still moves on
        m_firings.push_back({done.get(), next->thread, QThread::currentThread()});
    }
    const auto finished = [this, id = done.get()] {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_firings.erase(std::remove_if(m_firings.begin(), m_firings.end(),
                                           [id](const Firing& f) { return f.id == id; }),
                            m_firings.end());
        }
        m_firingsDone.notify_all();
    };

    // Time moves on for the others as soon as the callback has returned.
    auto run = [this, next, generation, done, finished] {
        std::function<void()> callback;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (next->alive && next->generation == generation)
                callback = next->callback;
        }
        if (callback)
            callback();
        finished();
        done->set_value();
    };

    if (next->thread == QThread::currentThread()) {
        run();
        return true;
    }
    bool posted = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Posted under the lock: the receiver cannot be scheduled for deletion meanwhile.
        if (next->alive) {
            QMetaObject::invokeMethod(next->receiver, run, Qt::QueuedConnection);
            posted = true;
        }
    }
    // A context thread without a running event loop would never answer.
    if (posted && ran.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
        qCWarning(logBluetooth()).noquote() << "ManualClock::advance" << "a timer's thread did not answer";
    finished();
    return true;
}

QVector<int> ManualClock::sleeps() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sleeps;
}

int ManualClock::activeTimerCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(),
                                          [](const auto& timer) { return timer->active; }));
}

} // namespace KivoBluetooth
