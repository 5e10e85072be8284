/*
 * Runs a KivoEngine on its own thread over a simulated radio and records its signals as text lines
 * that tests count and wait for. The calling thread queues work with runTask or runSteps and pumps
 * Qt events while it waits, since dialog handlers may be queued to it. The link clock calls a hook
 * at each step, which runs the test's action and then lets the threads catch up before time goes
 * on. One mutex guards the log, the step action, the dialog answers and the kept questions, and it
 * is released before foreign callbacks are called.
 */
#include "EngineRig.h"

#include "engine/core/EngineException.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/KivoTransportManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <memory>

// Everything is wired up before the thread starts, so no signal of the engine is missed. With
// startNow false the caller can plug in a chair first and call start afterwards.
EngineRig::EngineRig(bool startNow)
    : m_tracing(std::make_shared<RecordingTracing>())
    , m_engine(new KivoEngine)
{
    m_thread.setObjectName(QStringLiteral("thread_engine"));
    m_engine->setTracing(m_tracing);
    m_engine->setShowDisclaimerOnStart(false);
    // The transport gets the rig's own radio task and link clock, the clock whose step hook is set
    // below.
    m_engine->setTransportFactory(
        [this] { return KivoComms::KivoTransportManager::create(m_radio.task(), m_radio.linkClock); });
    // The action is copied under the lock and called without it, because it may call setStepAction
    // or cause a signal to be recorded, and both take this mutex. Settling comes last so that the
    // effects of the action are handled within the same step.
    m_radio.linkClock->setStepHook([this](int) {
        std::function<void()> action;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            action = m_stepAction;
        }
        if (action)
            action();
        settleStep();
    });
    // The engine is moved before the thread starts, so setup, connected to the thread's started
    // signal, runs on the engine thread.
    m_engine->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, m_engine, &KivoEngine::setup);

    KivoEngine* e = m_engine;
    // Direct connections write each line on the emitting thread during the emit, so the log
    // follows the order of the signals and does not depend on this thread pumping events.
    const auto direct = Qt::DirectConnection;
    QObject::connect(e, &KivoEngine::taskStarted, e, [this](TaskType type) { record(QStringLiteral("started %1").arg(type)); }, direct);
    QObject::connect(e, &KivoEngine::taskFinished, e,
                     [this](bool ok, QVariant data, int code, QString, QVariant, QString name) {
                         // A functor task that went well with code 0 reads "finished functor ok
                         // 0"; a line with its result follows if there is one.
                         record(QStringLiteral("finished %1 %2 %3").arg(name, ok ? "ok" : "failed").arg(code));
                         if (data.isValid())
                             record(QStringLiteral("result %1").arg(data.toString()));
                     },
                     direct);
    QObject::connect(e, &KivoEngine::progressStart, e, [this](QString title, int type) { record(QStringLiteral("progressStart %1 %2").arg(title).arg(type)); }, direct);
    QObject::connect(e, &KivoEngine::progressUpdate, e, [this](int p, int, QString) { record(QStringLiteral("progressUpdate %1").arg(p)); }, direct);
    QObject::connect(e, &KivoEngine::progressFinish, e, [this] { record(QStringLiteral("progressFinish")); }, direct);
    QObject::connect(e, &KivoEngine::multipleProgressStart, e, [this] { record(QStringLiteral("multipleProgressStart")); }, direct);
    QObject::connect(e, &KivoEngine::enqueuedButBusy, e, [this] { record(QStringLiteral("busy")); }, direct);
    QObject::connect(e, &KivoEngine::readyForApplicationClose, e, [this](int r) { record(QStringLiteral("ready %1").arg(r)); }, direct);
    QObject::connect(e, &KivoEngine::documentClosed, e, [this](uint h) { record(QStringLiteral("closed %1").arg(h)); }, direct);
    QObject::connect(e, &KivoEngine::connectionStateChanged, e, [this] { record(QStringLiteral("connectionStateChanged")); }, direct);
    QObject::connect(e, &KivoEngine::kskDisconnected, e, [this] { record(QStringLiteral("kskDisconnected")); }, direct);
    QObject::connect(e, &KivoEngine::kskConnectedFromListen, e, [this] { record(QStringLiteral("kskConnectedFromListen")); }, direct);
    QObject::connect(e, &KivoEngine::documentOpened, e, [this](uint h) { record(QStringLiteral("opened %1").arg(h)); }, direct);
    QObject::connect(e, &KivoEngine::documentRead, e, [this](uint h) { record(QStringLiteral("read %1").arg(h)); }, direct);
    QObject::connect(e, &KivoEngine::cliTaskMessage, e, [this](QVariant m) { record(QStringLiteral("message %1").arg(m.toString())); }, direct);
    if (startNow)
        start();
}

// The thread is stopped first, so that the engine can be deleted from this thread. Kept replies
// came from the engine and go before it; the rig lets go of the radio device last.
EngineRig::~EngineRig()
{
    stop();
    m_keptQuestions.clear();
    delete m_engine;
    m_device.reset();
}

void EngineRig::setStepAction(std::function<void()> action)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stepAction = std::move(action);
}

bool EngineRig::isEngineThread() const
{
    return QThread::currentThread() == &m_thread;
}

// Holds link time still while real threads catch up. Each wait has a bound, and running into it is
// not reported: the step simply goes on.
void EngineRig::settleStep()
{
    // Only the engine's own waits (the reboot wait): the links' steps settle
    // their threads themselves, and must not wait for what they do.
    if (!isEngineThread())
        return;
    const auto realWait = [](const std::function<bool()>& done) {
        QElapsedTimer elapsed;
        elapsed.start();
        while (!done() && elapsed.elapsed() < SettleBoundMs)
            QThread::msleep(1);
    };
    // A service being set up is listed first; the stack takes calls on it
    // once it has handled what it was sent before.
    const auto manager = m_engine->transportManager();
    if (manager && manager->isListening(KivoComms::KivoWheelchair::Bluetooth))
        realWait([this] { return !m_radio.kit->listeningServices().isEmpty(); });
    // Several rounds, because handling one event on the radio's thread can post the next.
    for (int round = 0; round < StackRoundsPerStep; ++round)
        flushThread(m_radio.task()->thread());
    // A chair that left is seen to leave before time moves on: the link's
    // thread has handled the socket's report, and with it the worker has
    // ended its exchange. A slow thread would otherwise let the steps run
    // the wait out while the old link still counts as up.
    if (const auto* link = dynamic_cast<const KivoComms::KivoBluetoothConnection*>(m_engine->connection().get()))
        flushThread(link->linkThread(), SettleBoundMs);
    // More calls than counted so far means that someone has just connected in. The count is
    // updated even if the wait ran out, so that one call does not hold up each later step again.
    if (m_device && m_device->callsIn() > m_callsTaken) {
        realWait([this] { return m_engine->connectionState() == KivoComms::KivoWheelchairConnection::Connected; });
        m_callsTaken = m_device->callsIn();
    }
}

std::shared_ptr<KivoChairSim::ChairRadioDevice> EngineRig::plugInChair(
    std::shared_ptr<KivoChairSim::SimulatedChair> chair)
{
    m_device = KivoChairSim::ChairRadioDevice::plugIn(m_radio.kit, std::move(chair));
    return m_device;
}

KivoComms::KivoWheelchair EngineRig::chairRecord() const
{
    // Without a plugged-in chair this is an empty record.
    if (!m_device)
        return {};
    return {m_device->name().toStdString(), m_device->address().toString().toStdString(),
            KivoComms::KivoWheelchair::Bluetooth, 0};
}

bool EngineRig::connectChair()
{
    bool ok = false;
    // Read here, on the caller's thread, and passed to the task as a copy.
    const KivoComms::KivoWheelchair chair = chairRecord();
    runTask([&ok, chair](KivoEngine* engine) { ok = engine->connectWithoutOpening(chair); });
    return ok;
}

// The order matters: chairRecord needs the plugged-in device, and the connecting task needs a
// running engine.
bool EngineRig::startWith(std::shared_ptr<KivoChairSim::SimulatedChair> chair)
{
    plugInChair(std::move(chair));
    start();
    return connectChair();
}

// Waits up to ten seconds for the engine to report that it has started. With openGate false the
// start gate stays shut until the caller opens it.
void EngineRig::start(bool openGate)
{
    m_thread.start();
    m_engine->engineStarted().wait(std::chrono::seconds(10));
    if (openGate)
        m_engine->startGate().set();
}

// Returns true at once if the thread is not running, so the destructor may call it after a test
// already has. Otherwise it asks the engine to quit, pumps events until the engine's loop has
// ended, then ends the thread; false means ten seconds were not enough.
bool EngineRig::stop()
{
    if (!m_thread.isRunning())
        return true;
    m_engine->quit();
    // The engine thread may wait for this thread (a queued receiver).
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (!m_engine->isRunning()) {
            m_thread.quit();
            if (m_thread.wait(50))
                return true;
        }
    }
    return false;
}

// Connects handlers that answer the engine's dialogs. Each call adds a further set of connections
// and starts the scripted answers from the first again.
void EngineRig::answerDialogs(DialogAnswers answers, Receiver receiver)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_answers = std::move(answers);
        m_nextAnswer = 0;
    }
    // The context and the connection type decide the thread: direct handlers run where the engine
    // emits, queued ones on the receiver context's thread once its events are processed.
    QObject* context = receiver == Receiver::Direct ? static_cast<QObject*>(m_engine) : &m_receiverContext;
    const auto type = receiver == Receiver::Direct ? Qt::DirectConnection : Qt::QueuedConnection;
    const QString how = receiver == Receiver::Direct ? QStringLiteral("direct") : QStringLiteral("queued");
    QObject::connect(m_engine, &KivoEngine::question, context,
                     [this](QString title, QString, QStringList, uint def, std::function<void(int)> reply,
                            CommonDefs::DialogType) {
                         record(QStringLiteral("question %1").arg(title));
                         std::unique_lock<std::mutex> lock(m_mutex);
                         // With answering switched off the reply is stored and not called, so the
                         // question stays open until dropKeptReplies or the destructor lets it go.
                         if (!m_answers.answer) {
                             m_keptQuestions.push_back(reply);
                             return;
                         }
                         // Scripted answers are used up in order, then each question gets its own
                         // default. With answers 2 and 0, the third question is answered with its
                         // default.
                         const int answer = m_nextAnswer < m_answers.questions.size()
                                                ? m_answers.questions[m_nextAnswer++]
                                                : static_cast<int>(def);
                         // Released before replying: the reply may make the engine emit a signal
                         // that is recorded, and record takes the same mutex.
                         lock.unlock();
                         reply(answer);
                     },
                     type);
    QObject::connect(m_engine, &KivoEngine::notification, context,
                     [this](CommonDefs::DialogType, QString title, QString, std::function<void()> ack) {
                         record(QStringLiteral("notification %1").arg(title));
                         ack();
                     },
                     type);
    QObject::connect(m_engine, &KivoEngine::saveFileNameRequest, context,
                     [this](std::function<void(QString)> reply) {
                         record(QStringLiteral("saveFileNameRequest"));
                         std::unique_lock<std::mutex> lock(m_mutex);
                         const QString name = m_answers.fileName;
                         lock.unlock();
                         reply(name);
                     },
                     type);
    Q_UNUSED(how);
}

void EngineRig::dropKeptReplies()
{
    // Declared outside the locked block, so the replies are destroyed after the mutex is free;
    // what their destruction sets off may be recorded.
    std::vector<std::function<void(int)>> kept;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        kept.swap(m_keptQuestions);
    }
}

std::vector<QString> EngineRig::log() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_log;
}

void EngineRig::record(const QString& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_log.push_back(line);
}

int EngineRig::count(const QString& line) const
{
    // Works on a copy of the log and compares whole lines, so "ready 1" does not match "ready 10".
    const auto lines = log();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool EngineRig::waitFor(const QString& line, int boundMs)
{
    return waitForCount(line, 1, boundMs);
}

// Counts lines from the start of the log, not from this call: to wait for a second disconnect, ask
// for 2. Events are pumped between looks, so queued handlers can run. A bound of 0 returns false
// without looking.
bool EngineRig::waitForCount(const QString& line, int wanted, int boundMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < boundMs) {
        if (count(line) >= wanted)
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return false;
}

void EngineRig::runTask(std::function<void(KivoEngine*)> task, int notify)
{
    // The running number makes the marker unique, so the wait below cannot be ended by the line of
    // an earlier task.
    const QString marker = QStringLiteral("task done %1").arg(++m_tasksRun);
    m_engine->enqueue(QueueItem::function(
        [this, task = std::move(task), marker](KivoEngine* engine) {
            // The marker is written by a destructor, so it is logged even when the task throws,
            // and the caller does not wait for the full bound.
            struct Done
            {
                EngineRig* rig;
                QString marker;
                ~Done() { rig->record(marker); }
            } done{this, marker};
            task(engine);
        },
        QueuePriority::DEFAULT, notify));
    // Callers' tasks write into the callers' frames: wait until it is done
    // (a sanitized build is many times slower), bounded only against a hang.
    waitFor(marker, 120000);
    // The marker comes from inside the task; an idle engine has also let the
    // item go (so the next enqueue does not find it busy). Engines kept busy
    // by other tasks end the wait at the bound.
    QElapsedTimer timer;
    timer.start();
    while (!m_engine->currentTaskName().isEmpty() && timer.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

EngineRig::TaskOutcome EngineRig::runSteps(const std::function<void(KivoEngine*)>& steps, int notify)
{
    // Shared with the task, which may outlive a wait that ran out (a slow,
    // sanitized build): it must not write into this frame afterwards.
    auto outcome = std::make_shared<TaskOutcome>();
    runTask(
        [steps, outcome](KivoEngine* e) {
            // A thrown EngineException is stored in the engine as the task error first, so the
            // outcome read afterwards contains it. Any other exception leaves the lambda, and the
            // outcome keeps its initial values.
            try {
                steps(e);
            } catch (const EngineException& failure) {
                failure.saveTo(e);
            }
            *outcome = {e->taskFailed(), e->taskErrorCode(), e->taskErrorString(), e->taskErrorData(),
                        e->taskResult()};
        },
        notify);
    return *outcome;
}

// The start index refers to the list of all requests, not to those of this type. With 40 requests
// noted before an action, passing 40 returns just the matching ones that came later; an index past
// the end gives an empty list.
std::vector<KivoChairSim::SimulatedChair::Request> requestsOf(const KivoChairSim::SimulatedChair& chair,
                                                              uint8_t type, size_t from)
{
    std::vector<KivoChairSim::SimulatedChair::Request> found;
    const auto all = chair.requests();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].type == type)
            found.push_back(all[i]);
    return found;
}
