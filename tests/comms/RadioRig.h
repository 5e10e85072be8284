#pragma once

#include "LinkLogCapture.h"

#include "bluetooth/ManualClock.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/stack/QtWCLThread.h"

#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/LinkClock.h"

#include <QBluetoothAddress>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QObject;
class QThread;

// Returns once the thread has handled every event queued for it before, or
// once boundMs of real time have passed (a negative bound: no bound).
void flushThread(QThread* thread, int boundMs = -1);

// A link clock that is the radio's hand-moved clock: the link's waits move
// the Bluetooth layer's time, whose timers (the simulated chair's delays, the
// stack's time-outs) then run. Before and after each poll step moves time the
// Bluetooth threads deliver what they have queued, so a reply that is due is
// seen at its step and a test runs a 30-second time-out in milliseconds
// without any real sleep. Its timers run on the radio clock, so a wait that
// runs an event loop (a synchronous request's link check, the engine's
// retries) takes virtual time too: a timer fires when a wait or the test
// moves time past it. The thread that moves time only hands the firing to
// the timer's thread and goes on: that thread may itself be waiting for the
// mover (the engine closing a link whose worker is in a poll step).
// Thread-safe.
class RadioLinkClock : public KivoComms::LinkClock
{
public:
    explicit RadioLinkClock(std::shared_ptr<KivoBluetooth::ManualClock> radio);
    ~RadioLinkClock() override;

    TimePoint now() const override;
    void sleepFor(std::chrono::milliseconds duration) override;
    void waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                 std::chrono::milliseconds duration) override;
    void pollStep(std::chrono::milliseconds step, const std::function<void()>& settle) override;
    // The radio clock's timers: they run when a wait or the test moves time.
    std::unique_ptr<KivoBluetooth::ClockTimer> createTimer(QObject* context, KivoBluetooth::Clock::TimerKind kind,
                                                           std::function<void()> callback) override;

    // Runs at the start of each poll step (numbered from 1), before the
    // threads settle and time moves; tests act at an exact step with it.
    void setStepHook(std::function<void(int step)> hook);
    int steps() const { return m_steps.load(); }
    int64_t ms(TimePoint t) const;

private:
    const std::shared_ptr<KivoBluetooth::ManualClock> m_radio;
    // Where the radio clock runs the timers' firings: a thread that always
    // answers, whatever the timers' own threads are waiting for.
    QThread* m_timerThread;
    QObject* m_timerHub; // lives on m_timerThread
    std::mutex m_hookMutex;
    std::function<void(int)> m_hook;
    std::atomic<int> m_steps{0};
};

// Every state a connection reported, in order. Thread-safe.
class StateLog
{
public:
    using State = KivoComms::KivoWheelchairConnection::State;

    KivoComms::KivoWheelchairConnection::StateCallback callback();
    std::vector<State> states() const;
    State last() const;

private:
    mutable std::mutex m_mutex;
    std::vector<State> m_states;
};

// A Bluetooth-stack thread of its own over a simulated kit with one radio,
// on a hand-moved clock that the links share (RadioLinkClock); the link's and
// the Bluetooth layer's log captured.
class RadioRig
{
public:
    static const QBluetoothAddress RadioAddress;

    explicit RadioRig(bool withRadio = true);
    ~RadioRig();

    QtBluetoothWCLTask* task() const { return m_stack->task(); }
    // Moves time on (the due timers run) and lets the stack deliver.
    void advance(int ms);
    // Lets the Bluetooth-stack thread deliver what it has queued, a few rounds.
    void serveStack();
    // The stack's reports have reached a link thread, and what that thread
    // sent on to the calling thread is delivered.
    void settle(QThread* linkThread);
    // Runs the calling thread's events until condition holds; the real-time
    // bound only ends a failing wait.
    static bool waitUntil(const std::function<bool()>& condition, int boundMs = 30000);
    // Until a service listens for keys that call in (the simulated stack
    // lists it a moment before it takes calls).
    bool waitForListeningService();
    // A device in reach: a key of the chair class.
    void addKey(const QBluetoothAddress& address, const QString& name, bool paired,
                bool withService = true);

    LinkLogCapture logs{{QStringLiteral("log.transport.bt"), QStringLiteral("log.transport"),
                         QStringLiteral("log.comms"), QStringLiteral("log.bluetooth"), QStringLiteral("log.wcl"),
                         QStringLiteral("kivo.chairsim")}};
    const std::shared_ptr<KivoBluetooth::ManualClock> clock;
    const std::shared_ptr<RadioLinkClock> linkClock;
    const std::shared_ptr<KivoBluetooth::SimBtKit> kit;

private:
    std::unique_ptr<QtWCLThread> m_stack;
};
