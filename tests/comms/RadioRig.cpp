/*
 * Runs a simulated Bluetooth stack and the links over it on one hand-moved clock, so their waits
 * and time-outs take virtual time. A link's wait advances that clock; a timer then due fires on
 * the clock's own timer thread, which posts the callback on to the thread of the timer's context.
 * Moving time does not wait for the other threads to act on it, so the rig posts markers into
 * their event queues and blocks until these are reached. The thread that blocks must therefore not
 * be the one it waits for.
 */
#include "RadioRig.h"

#include "tests/bluetooth/StackTestSupport.h"

#include "comms/link/KivoBluetoothConnection.h"

#include "bluetooth/power/KeepAwake.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include <QCoreApplication>
#include <QThread>

#include <future>
#include <memory>

RadioLinkClock::RadioLinkClock(std::shared_ptr<KivoBluetooth::ManualClock> radio)
    : m_radio(std::move(radio))
    , m_timerThread(new QThread)
    , m_timerHub(new QObject)
{
    m_timerThread->setObjectName(QStringLiteral("thread_link_timers"));
    m_timerHub->moveToThread(m_timerThread);
    m_timerThread->start();
}

RadioLinkClock::~RadioLinkClock()
{
    // The thread must have ended first: only then may another thread delete the hub that lives on
    // it, and a running QThread must not be destroyed.
    m_timerThread->quit();
    m_timerThread->wait();
    delete m_timerHub;
    delete m_timerThread;
}

RadioLinkClock::TimePoint RadioLinkClock::now() const
{
    // Radio time 0 reads as 24 h, so a reading never equals a default-made TimePoint; ms() takes
    // the same offset off again, so radio time 1500 comes back as 1500.
    return TimePoint(std::chrono::hours(24) + std::chrono::milliseconds(m_radio->nowMs()));
}

int64_t RadioLinkClock::ms(TimePoint t) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - TimePoint(std::chrono::hours(24))).count();
}

void RadioLinkClock::sleepFor(std::chrono::milliseconds duration)
{
    m_radio->advance(duration.count());
}

void RadioLinkClock::waitFor(std::condition_variable&, std::unique_lock<std::mutex>& lock,
                             std::chrono::milliseconds duration)
{
    // Moving time can run work that needs this mutex, so it is released meanwhile. The condition
    // is not watched: the full duration passes even if it is notified, and the caller has to test
    // its predicate afterwards.
    lock.unlock();
    m_radio->advance(duration.count());
    lock.lock();
}

void RadioLinkClock::pollStep(std::chrono::milliseconds step, const std::function<void()>& settle)
{
    const int number = ++m_steps;
    // Copied under the mutex and called outside it, so a hook may itself call setStepHook without
    // a deadlock.
    std::function<void(int)> hook;
    {
        std::lock_guard<std::mutex> lock(m_hookMutex);
        hook = m_hook;
    }
    if (hook)
        hook(number);
    if (settle)
        settle();
    m_radio->advance(step.count());
    if (settle)
        settle();
}

namespace {

// A link-clock timer over a timer of the radio clock. The radio timer lives
// on the clock's timer thread, so the thread that moves time waits only for
// that thread; its firing is posted on to a receiver on the context's thread
// and dropped there when the timer was stopped, restarted or destroyed since.
class RadioTimer : public KivoBluetooth::ClockTimer
{
public:
    // Blocks until the hub's thread has made the radio timer, so it must not be called on that
    // thread.
    RadioTimer(std::shared_ptr<KivoBluetooth::ManualClock> clock, QObject* hub, QObject* context,
               KivoBluetooth::Clock::TimerKind kind, std::function<void()> callback)
        : m_clock(std::move(clock))
        , m_shared(std::make_shared<Shared>())
    {
        m_shared->callback = std::move(callback);
        m_shared->receiver = new QObject;
        // Possible only because the receiver has no parent and is moved by the thread that made
        // it.
        m_shared->receiver->moveToThread(context->thread());
        // The firing holds the shared part, not the RadioTimer, so one that overlaps the
        // destructor still finds its mutex and generation.
        const std::shared_ptr<Shared> shared = m_shared;
        // The radio clock makes a timer on the thread that runs it. A
        // standard promise rather than a blocking queued call: race checkers
        // see through it.
        std::promise<void> made;
        std::future<void> done = made.get_future();
        QMetaObject::invokeMethod(
            hub,
            [this, hub, kind, shared, &made] {
                m_timer = m_clock->createTimer(hub, kind, [shared] { Shared::post(shared); });
                made.set_value();
            },
            Qt::QueuedConnection);
        // The queued call uses this and the local promise by reference; both must stay alive until
        // it has run.
        done.wait();
    }

    ~RadioTimer() override
    {
        // Dropped before the radio timer goes: a firing that comes in between finds no receiver,
        // and one already posted finds a newer generation.
        m_shared->drop();
        m_timer.reset();
    }

    void start(int intervalMs) override
    {
        // Raised before the timer starts, or a quick firing of the new run could carry the old
        // number and be dropped. With generation 3, a restart makes it 4: a firing still queued
        // with 3 does nothing, one posted with 4 calls back.
        ++m_shared->generation;
        m_timer->start(intervalMs);
    }

    void startAt(qint64 dueMs) override
    {
        ++m_shared->generation;
        m_timer->startAt(dueMs);
    }

    void stop() override
    {
        // A firing may already wait in the context thread's queue, where stopping the radio timer
        // cannot reach it; the new number voids it.
        ++m_shared->generation;
        m_timer->stop();
    }

    bool isActive() const override { return m_timer->isActive(); }

private:
    struct Shared
    {
        std::function<void()> callback; // context's thread
        // Number of the current run, raised by each start, stop and drop.
        std::atomic<quint64> generation{0};
        std::mutex mutex;
        QObject* receiver = nullptr; // under mutex; lives on the context's thread

        // On the clock's timer thread: hands the firing on, without waiting.
        static void post(const std::shared_ptr<Shared>& shared)
        {
            const quint64 firing = shared->generation.load();
            std::lock_guard<std::mutex> lock(shared->mutex);
            if (!shared->receiver)
                return;
            // Posted under the lock: the receiver cannot be scheduled for
            // deletion meanwhile, and its deletion comes after this event.
            QMetaObject::invokeMethod(
                shared->receiver,
                [shared, firing] {
                    // Compared on delivery, not on posting, since a stop may come between the two.
                    if (shared->generation.load() == firing)
                        shared->callback();
                },
                Qt::QueuedConnection);
        }

        void drop()
        {
            ++generation;
            std::lock_guard<std::mutex> lock(mutex);
            // The receiver belongs to the context's thread, so that thread has to delete it. Runs
            // once, from the destructor: the pointer is null afterwards.
            receiver->deleteLater();
            receiver = nullptr;
        }
    };

    const std::shared_ptr<KivoBluetooth::ManualClock> m_clock; // outlives m_timer
    const std::shared_ptr<Shared> m_shared;
    std::unique_ptr<KivoBluetooth::ClockTimer> m_timer;
};

} // namespace

std::unique_ptr<KivoBluetooth::ClockTimer> RadioLinkClock::createTimer(QObject* context,
                                                                       KivoBluetooth::Clock::TimerKind kind,
                                                                       std::function<void()> callback)
{
    return std::make_unique<RadioTimer>(m_radio, m_timerHub, context, kind, std::move(callback));
}

void RadioLinkClock::setStepHook(std::function<void(int)> hook)
{
    std::lock_guard<std::mutex> lock(m_hookMutex);
    m_hook = std::move(hook);
}

KivoComms::KivoWheelchairConnection::StateCallback StateLog::callback()
{
    // Holds a bare pointer to the log, so the log must outlive every connection that was given the
    // callback.
    return [this](State state) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_states.push_back(state);
    };
}

std::vector<StateLog::State> StateLog::states() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_states;
}

StateLog::State StateLog::last() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // An empty log reads as Constructed, so this alone cannot tell "nothing reported" from a
    // reported Constructed.
    return m_states.empty() ? KivoComms::KivoWheelchairConnection::Constructed : m_states.back();
}

const QBluetoothAddress RadioRig::RadioAddress(QStringLiteral("02:1A:7D:0A:11:01"));

RadioRig::RadioRig(bool withRadio)
    : clock(std::make_shared<KivoBluetooth::ManualClock>())
    , linkClock(std::make_shared<RadioLinkClock>(clock))
    , kit(std::make_shared<KivoBluetooth::SimBtKit>(clock))
{
    if (withRadio)
        kit->addRadio({RadioAddress, QStringLiteral("Test radio"), KivoBluetooth::BtStackKind::Microsoft, true});
    // Made after the radio was added, so the stack meets a kit that already has it.
    m_stack = std::make_unique<QtWCLThread>(
        KivoBluetooth::BtStackSetup{kit, clock, std::make_shared<KivoBluetooth::KeepAwake>(nullptr)});
    serveStack();
}

RadioRig::~RadioRig()
{
    // The stack goes first, while the kit, the clock and the log capture it works with still
    // exist.
    m_stack.reset();
}

void RadioRig::serveStack()
{
    // One marker only proves that events queued before it were handled, and those may queue more.
    // If A posts B and B posts C, the first round covers A, the second B and the third C; four
    // rounds follow a chain of four.
    for (int round = 0; round < 4; ++round) {
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        QMetaObject::invokeMethod(
            task(), [&ran] { ran.set_value(); }, Qt::QueuedConnection);
        done.wait();
    }
    // Delivers what the stack posted back to the calling thread during the rounds.
    QCoreApplication::processEvents();
}

void RadioRig::settle(QThread* linkThread)
{
    // Done twice because the link thread may answer a report with new work for the stack, whose
    // result must then reach the link thread again. With a null thread only the stack is served.
    for (int round = 0; round < 2; ++round) {
        serveStack();
        flushThread(linkThread);
    }
    QCoreApplication::processEvents();
}

void RadioRig::advance(int ms)
{
    clock->advance(ms);
    serveStack();
}

bool RadioRig::waitUntil(const std::function<bool()>& condition, int boundMs)
{
    return KivoTest::waitUntil(condition, boundMs);
}

bool RadioRig::waitForListeningService()
{
    // Gives up with false once waitUntil's default bound has passed.
    if (!waitUntil([&] { return !kit->listeningServices().isEmpty(); }))
        return false;
    serveStack();
    return true;
}

void RadioRig::addKey(const QBluetoothAddress& address, const QString& name, bool paired, bool withService)
{
    KivoBluetooth::SimDeviceSpec device;
    device.address = address;
    device.name = name;
    device.classOfDevice = 0x093C;
    device.paired = paired;
    if (withService)
        device.services.append({KivoComms::KivoBluetoothConnection::serviceUuid(), 4, QStringLiteral("KSK serial link")});
    kit->addDevice(device);
}

void flushThread(QThread* thread, int boundMs)
{
    if (!thread)
        return;
    // A queued call runs on the thread its context object lives on, so an object moved there
    // carries the marker.
    auto* context = new QObject;
    context->moveToThread(thread);
    // Shared: with a bound, the marker may run after the wait gave up.
    auto ran = std::make_shared<std::promise<void>>();
    std::future<void> done = ran->get_future();
    QMetaObject::invokeMethod(
        context,
        [ran, context] {
            ran->set_value();
            context->deleteLater();
        },
        Qt::QueuedConnection);
    // Without a bound the thread must be another one that runs an event loop, or this never
    // returns. With a bound the caller is not told whether the marker was reached.
    if (boundMs < 0)
        done.wait();
    else
        done.wait_for(std::chrono::milliseconds(boundMs));
}
