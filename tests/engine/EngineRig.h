#pragma once

#include "tests/comms/RadioRig.h"

#include "engine/core/KivoEngine.h"
#include "engine/core/RecordingTracing.h"

#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

#include <QThread>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The chair's requests of one message type, from the index on.
std::vector<KivoChairSim::SimulatedChair::Request> requestsOf(const KivoChairSim::SimulatedChair& chair,
                                                              uint8_t type, size_t from = 0);

// What a receiver answers to the engine's blocking requests: a list of
// question answers taken in order (then the default), a file name, and
// whether to answer at all (never: the function objects are kept unanswered).
struct DialogAnswers
{
    std::vector<int> questions;
    QString fileName{};
    bool answer = true;
};

// The engine on its own thread over the simulated radio, in command-line
// mode without the disclaimer unless a test says otherwise, with a
// recording tracing. Every engine signal the tests look at is written to
// one ordered log ("started 0", "finished name ok code", "progressStart
// title", ...), from a direct connection on the emitting thread.
class EngineRig
{
public:
    enum class Receiver { Direct, Queued };

    explicit EngineRig(bool start = true);
    ~EngineRig();

    KivoEngine& engine() { return *m_engine; }
    RadioRig& radio() { return m_radio; }

    // The simulated chair as a key in reach of the radio (before start, the
    // start-up inquiry finds it); its chair record for the connect tasks.
    std::shared_ptr<KivoChairSim::ChairRadioDevice> plugInChair(
        std::shared_ptr<KivoChairSim::SimulatedChair> chair = std::make_shared<KivoChairSim::SimulatedChair>());
    KivoComms::KivoWheelchair chairRecord() const;
    // connectWithoutOpening with the chair record, as a task; its result.
    bool connectChair();
    // Plugs the chair in, starts (gate open) and connects; connectChair's result.
    bool startWith(std::shared_ptr<KivoChairSim::SimulatedChair> chair);
    RecordingTracing& tracing() { return *m_tracing; }
    // Runs at the start of every step of the link clock, on the thread that
    // waits (engine or link worker), before time moves: a test acts at an
    // exact point of the chair's conversation with it. Empty: nothing.
    void setStepAction(std::function<void()> action);
    // The calling thread is the engine's.
    bool isEngineThread() const;

    // Starts the thread and setup, waits until the loop has started; opens
    // the start gate unless told not to.
    void start(bool openGate = true);
    // quit and the end of the thread (true when run returned in time).
    bool stop();

    // An auto-answering receiver of question, notification and
    // saveFileNameRequest, connected directly or queued to this thread.
    void answerDialogs(DialogAnswers answers, Receiver receiver = Receiver::Direct);
    // The function objects a never-answering receiver kept.
    void dropKeptReplies();

    // The log so far, and waits (bounded) until it holds a line.
    std::vector<QString> log() const;
    bool waitFor(const QString& line, int boundMs = 10000);
    bool waitForCount(const QString& line, int count, int boundMs = 10000);
    int count(const QString& line) const;
    void record(const QString& line);

    // Runs on the engine thread as a task and waits for its end.
    void runTask(std::function<void(KivoEngine*)> task, int notify = QueueNotify::NOTIFY);

    // What a task left, taken on the engine thread at its end.
    struct TaskOutcome
    {
        bool failed = false;
        int code = 0;
        QString text;
        QVariant data;
        QVariant result;
    };
    // The steps as one task; a thrown failure is stored as the task loop would.
    TaskOutcome runSteps(const std::function<void(KivoEngine*)>& steps, int notify = QueueNotify::NOTIFY);

private:
    static constexpr int StackRoundsPerStep = 2;
    static constexpr int SettleBoundMs = 2000;

    // Before each step of the link clock taken on the engine thread: virtual
    // time moves only as fast as the Bluetooth stack delivers, and it waits
    // (in real time, bounded) for the listening service to be up and for a
    // chair that called in to be taken over. Otherwise a wait of the
    // engine's own on the link clock would run past a chair's return.
    void settleStep();

    RadioRig m_radio;
    std::shared_ptr<KivoChairSim::ChairRadioDevice> m_device;
    std::shared_ptr<RecordingTracing> m_tracing;
    QThread m_thread;
    KivoEngine* m_engine;
    QObject m_receiverContext;
    mutable std::mutex m_mutex;
    std::vector<QString> m_log;
    DialogAnswers m_answers;
    size_t m_nextAnswer = 0;
    std::vector<std::function<void(int)>> m_keptQuestions;
    int m_tasksRun = 0;
    int m_callsTaken = 0; // engine thread
    std::function<void()> m_stepAction; // under m_mutex
};
