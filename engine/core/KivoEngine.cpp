/*
 * Runs queued tasks one after another on the thread the engine lives on. setup makes the transport
 * manager and queues run, which prepares the event loop, waits for the start gate and then serves
 * the queue until running turns false. Items are popped under the queue mutex but run without it;
 * whatever a task throws or records ends in the task error state, which is cleared before each
 * task and read when taskFinished is emitted. quit stops all this in two passes when called from
 * another thread: one there to unblock the engine, one on the engine thread for what belongs to
 * it.
 */
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/core/InvokeByName.h"
#include "engine/core/NullTracing.h"
#include "engine/core/ReportFileTracing.h"
#include "engine/devices/RecentDevicesModel.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/update/UpdateManager.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <QEventLoop>
#include <QThread>
#include <QVector>

// Held by the slots' arguments only; declared where they are registered.
Q_DECLARE_METATYPE(std::shared_ptr<Kivo::Firmware>)
Q_DECLARE_METATYPE(std::shared_ptr<const Kivo::Parameter>)

namespace {

// Evaluated in the constructor, so report files are used only when the core is published before
// the engine is made; setTracing can still replace the choice.
std::shared_ptr<Tracing> defaultTracing()
{
    if (const KivoCoreAPI* core = kivoCoreApi())
        return std::make_shared<ReportFileTracing>(core->dataDirectory());
    return std::make_shared<NullTracing>();
}

} // namespace

KivoEngine::KivoEngine(QObject* parent)
    : QObject(parent)
    , m_tracing(defaultTracing())
{
    registerMetaTypes();
}

KivoEngine::~KivoEngine()
{
    // The recent devices model was built on the transport manager, so it goes before the manager
    // is shut down.
    m_updateManager.reset();
    m_recentDevices.reset();
    if (m_link.transportManager)
        m_link.transportManager->shutdown();
}

// The strings are type names as signatures spell them: calls by name and queued deliveries find a
// type by this text, so PBType needs its entry as "ProgressType". Registering a type again is
// harmless, which lets both the constructor and setup call this.
void KivoEngine::registerMetaTypes()
{
    qRegisterMetaType<QVector<int>>("QVector<int>");
    qRegisterMetaType<KivoComms::KivoWheelchairConnection::State>("KivoComms::KivoWheelchairConnection::State");
    qRegisterMetaType<PBType>("ProgressType");
    qRegisterMetaType<TaskType>("TaskType");
    qRegisterMetaType<size_t>("size_t");
    qRegisterMetaType<uint8_t>("uint8_t");
    qRegisterMetaType<Kivo::ParameterProperties>("ParameterProperties");
    qRegisterMetaType<std::shared_ptr<Kivo::Node>>("std::shared_ptr<Kivo::Node>");
    qRegisterMetaType<std::shared_ptr<QObject>>("std::shared_ptr<QObject>");
    qRegisterMetaType<TraceHeaders>("TraceHeaders");
    qRegisterMetaType<KivoEngine::ReadOptions>("KivoEngine::ReadOptions");
    qRegisterMetaType<CommonDefs::DialogType>("CommonDefs::DialogType");
    qRegisterMetaType<KivoComms::KivoWheelchair>("KivoComms::KivoWheelchair");
    qRegisterMetaType<KivoEngine::ShowOptions>("KivoEngine::ShowOptions");
    qRegisterMetaType<KivoComms::HeartbeatStateInfo>("KivoComms::HeartbeatStateInfo");
    qRegisterMetaType<std::function<void(int)>>("std::function<void(int)>");
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    qRegisterMetaType<std::function<void(QString)>>("std::function<void(QString)>");
    qRegisterMetaType<KivoComms::TypeOfLog>("KivoComms::TypeOfLog");
    qRegisterMetaType<std::vector<KivoComms::LDValue>>("std::vector<KivoComms::LDValue>");
    qRegisterMetaType<std::vector<KivoComms::LDStartSessionEntry>>("std::vector<KivoComms::LDStartSessionEntry>");
    qRegisterMetaType<TraceSpan::Status>("Status");
    qRegisterMetaType<KivoEngine*>("KivoEngine");
    qRegisterMetaType<Kivo::System*>("Kivo::System");
    qRegisterMetaType<KivoEngine::WriteOptions>("KivoEngine::WriteOptions");
    qRegisterMetaType<std::vector<QObject*>>("std::vector<QObject *>");
    qRegisterMetaType<std::shared_ptr<Kivo::Firmware>>("std::shared_ptr<Kivo::Firmware>");
    qRegisterMetaType<std::shared_ptr<const Kivo::Parameter>>("std::shared_ptr<const Kivo::Parameter>");
    KivoComms::ChairTuning::registerStatusMetaTypes();
}

void KivoEngine::setTransportFactory(TransportFactory factory)
{
    m_link.transportFactory = std::move(factory);
}

void KivoEngine::setTracing(std::shared_ptr<Tracing> tracing)
{
    // Null becomes a NullTracing because tracing() dereferences the pointer unchecked.
    m_tracing = tracing ? std::move(tracing) : std::make_shared<NullTracing>();
}

// ---- start and stop

void KivoEngine::setup()
{
    if (QThread::currentThread() != thread()) {
        invokeMethodByName(this, QStringLiteral("setup"), Qt::QueuedConnection);
        return;
    }
    registerMetaTypes();
    if (m_link.transportManager)
        m_link.transportManager->shutdown();
    m_link.transportManager = m_link.transportFactory ? m_link.transportFactory() : KivoComms::KivoTransportManager::create();
    m_recentDevices = std::make_unique<RecentDevicesModel>(m_link.transportManager);
    startEngineLoop();
}

void KivoEngine::startEngineLoop()
{
    // A loop already running keeps its link state and documents; a repeated setup must not reset
    // them under a task.
    if (m_loop.running)
        return;
    m_link.state = 0;
    {
        std::lock_guard<std::mutex> lock(m_documents.mutex);
        // One null entry: index 0 is the connected chair's place even while there is no chair.
        m_documents.systems.assign(1, nullptr);
    }
    // run does not return until the engine quits, so it is queued and setup can return first.
    invokeMethodByName(this, QStringLiteral("run"), Qt::QueuedConnection);
}

void KivoEngine::run()
{
    KivoFirmwareEngine::instance();
    // quit's cancelAll also ends requests made later, so a loop started again has to accept them
    // anew.
    m_pendingReplies.reopen();
    m_loop.running = true;
    // Made here so that the event loop belongs to the engine thread, and kept for a later run so
    // that the signal is connected only once.
    if (!m_loop.eventLoop) {
        m_loop.eventLoop = std::make_unique<QEventLoop>();
        connect(this, &KivoEngine::notifyQueueLoop, m_loop.eventLoop.get(), &QEventLoop::quit);
    }
    // Queued before engineStarted is set, so the disclaimer is already in the queue when main goes
    // on.
    if (m_modes.showDisclaimerOnStart)
        ENQUEUE_IN_ENGINE(this, "KivoEngine::run", 412, (QueueOptions{QueuePriority::DEFAULT, QueueNotify::NOTIFY}),
                          showDisclaimer);
    m_modes.engineStarted.set();
    // Blocks the thread without serving events, so a quit queued to it could not run here; quit
    // sets the gate from its caller's thread for this reason.
    m_modes.startGate.wait();
    serveQueue();
    // A retry still pending is a timer of this thread, which may end before
    // the queued quit gets its turn: it goes here, where it can be stopped.
    m_ladder.angleSensorRetry.reset();
}

void KivoEngine::serveQueue()
{
    for (;;) {
        if (!m_loop.running)
            return;
        {
            std::unique_lock<std::mutex> lock(m_loop.mutex);
            // The mutex is free during the wait so that others can enqueue. A wake-up sent from
            // another thread between unlock and exec is not lost: it is posted to the event loop
            // and delivered once exec runs. A wake-up posted during an earlier task can end exec
            // with nothing queued, hence the repeated test.
            while (m_loop.queue.empty()) {
                lock.unlock();
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 441) << "queue exec";
                m_loop.eventLoop->exec();
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 443) << "queue exec quit";
                lock.lock();
                // After quit the queue is empty as well, so without this test the loop would go
                // back to waiting.
                if (!m_loop.running)
                    return;
            }
            m_loop.current = popQueueItem();
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 449) << "new current queue item"
                                           << m_loop.current.name();
        }
        // Called with the mutex released: the task may run long, and tasks themselves enqueue
        // others.
        runCurrentItem();
    }
}

void KivoEngine::runCurrentItem()
{
    // Muting nests: a MUTE item on an unmuted engine hides its own start, progress and finish and
    // is unmuted at the end, while an engine muted beforehand is not unmuted here.
    const bool wasMuted = m_progress.muted;
    if (m_loop.current.notify() == QueueNotify::MUTE)
        m_progress.muted = true;
    clearTaskError();
    // Any priority other than DEFAULT is announced as an automatic task.
    emitTaskStarted(m_loop.current.priority() != QueuePriority::DEFAULT);
    try {
        invokeCurrentItem();
    } catch (const EngineException& e) {
        // This handler has to stay ahead of the std::exception one, which would match too and
        // reduce the code to Unknown and lose the data.
        e.saveTo(this);
    } catch (const std::exception& e) {
        // Not an engine failure report, but the loop and the program go on.
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::run", 468) << m_loop.current.name()
                                         << "ended by an exception:" << e.what();
        setTaskErrorCode(EngineError::Unknown)->setTaskErrorString(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::run", 472) << m_loop.current.name()
                                         << "ended by an unknown exception";
        setTaskErrorCode(EngineError::Unknown)->setTaskErrorString(QStringLiteral("unknown exception"));
    }
    // A SilentAbort task sends neither progressFinish nor taskFinished, but its item is still
    // released below.
    const bool silent = m_taskError.code == EngineError::SilentAbort;
    if (!silent) {
        finishProgress();
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 479) << "queue item done";
    }
    // Released on every path, SilentAbort too, so an idle engine never reports busy.
    QueueItem done;
    QString name;
    {
        std::lock_guard<std::mutex> lock(m_loop.mutex);
        // The name is copied before the move, for taskFinished. The moved item dies at the end of
        // the function, so its arguments are destroyed with the mutex free.
        name = m_loop.current.name();
        done = std::move(m_loop.current);
    }
    if (!silent)
        emitTaskFinished(name);
    if (!wasMuted)
        m_progress.muted = false;
}

void KivoEngine::invokeCurrentItem()
{
    if (m_loop.current.hasFunction()) {
        m_loop.current.callable()(this);
        return;
    }
    const auto a = m_loop.current.genericArguments();
    const QByteArray name = m_loop.current.name().toLocal8Bit();
    // A direct call keeps the slot inside runCurrentItem's try block. The overload is chosen by
    // the argument type names, and the slot's return value is dropped: returning false does not
    // fail the task, only the task error state does.
    if (!QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4],
                                   a[5], a[6], a[7], a[8], a[9])) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::run", 504) << "no engine slot" << name
                                         << "takes these arguments";
        setTaskErrorCode(EngineError::Unknown)
            ->setTaskErrorString(QStringLiteral("no engine slot %1 takes these arguments").arg(m_loop.current.name()));
    }
}

void KivoEngine::quit()
{
    // A procedure running on the chair is stopped while the link is still
    // up: the interrupt first, and from another thread the polling loop's
    // own Stop is waited for before the queue and the link go.
    if (m_tuningRun.anyRunning())
        interruptChairTuning();
    // Skipped on the engine thread, which would be waiting for itself.
    if (QThread::currentThread() != thread()
        && !m_tuningRun.waitUntilNotPolling(std::chrono::milliseconds(TuningStopWaitMs)))
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::quit", 226) << "a tuning loop did not end within"
                                         << TuningStopWaitMs << "ms";
    std::deque<QueueItem> dropped;
    {
        std::lock_guard<std::mutex> lock(m_loop.mutex);
        dropped = m_loop.queue.takeAll();
        // Changed under the mutex together with the emptied queue, so the loop sees both when it
        // locks again after waking.
        m_loop.running = false;
        emit notifyQueueLoop();
    }
    // Destroyed outside the mutex, since destructors of task arguments may run arbitrary code.
    dropped.clear();
    // A task blocked on the user (now or by a later request), or a loop not
    // yet past its start gate, would keep the engine thread from ever seeing
    // the quit.
    m_pendingReplies.cancelAll();
    m_modes.startGate.set();
    // From another thread the rest waits until the engine thread serves events again. That second
    // pass repeats the steps above, which also drops tasks enqueued in the meantime.
    if (QThread::currentThread() != thread()) {
        invokeMethodByName(this, QStringLiteral("quit"), Qt::QueuedConnection);
        return;
    }
    if (m_link.transportManager)
        m_link.transportManager->shutdown();
    // A pending retry's timer belongs to this thread, which ends after the
    // quit; destroyed later from another thread it could not be stopped.
    m_ladder.angleSensorRetry.reset();
    if (const auto record = connectionRecord()) {
        const auto heartbeat = record->lockedHeartbeatTransaction();
        // With an empty finish handler, a heartbeat that ends after this no longer calls back into
        // the engine.
        if (*heartbeat)
            (*heartbeat)->setOnFinished({});
    }
}

// ---- task error state

KivoEngine* KivoEngine::setTaskFailed()
{
    m_taskError.failed = true;
    return this;
}

KivoEngine* KivoEngine::setTaskErrorCode(int code)
{
    // Even EngineError::None marks the task failed here; only clearTaskError returns it to
    // success.
    m_taskError.code = code;
    return setTaskFailed();
}

KivoEngine* KivoEngine::setTaskErrorString(const QString& text)
{
    m_taskError.text = text;
    return setTaskFailed();
}

KivoEngine* KivoEngine::setTaskErrorData(const QVariant& data)
{
    m_taskError.data = data;
    return setTaskFailed();
}

// The task result is not cleared, so a task that reports one has to set or reset it itself.
void KivoEngine::clearTaskError()
{
    m_taskError.failed = false;
    m_taskError.code = EngineError::None;
    m_taskError.text.clear();
    m_taskError.data = QVariant();
}

// ---- progress

void KivoEngine::startProgress(const QString& title, int type)
{
    if (m_progress.muted)
        return;
    // The same title and type again emits nothing. Another title or type while a display is open
    // emits a new progressStart without a progressFinish between them.
    if (m_progress.open && m_progress.type == type && m_progress.title == title)
        return;
    m_progress.type = type;
    m_progress.title = title;
    m_progress.open = true;
    emit progressStart(title, type);
}

void KivoEngine::startGenericProgress()
{
    startProgress(qtTrId("KivoEngine.status.generic_action"), Spinner);
}

void KivoEngine::updateProgress(int progress, int subprogress, const QString& title)
{
    if (!m_progress.muted)
        emit progressUpdate(progress, subprogress, title);
}

void KivoEngine::finishProgress()
{
    // One progressFinish for each open display: runCurrentItem calls this after a task too, which
    // adds nothing when the task closed its own. While muted, open keeps its value.
    if (m_progress.muted || !m_progress.open)
        return;
    m_progress.open = false;
    emit progressFinish();
}

// Unlike the single display this one is not tracked: the end of a task does not close it, so each
// begin needs its own endMultipleProgress.
void KivoEngine::beginMultipleProgress()
{
    if (!m_progress.muted)
        emit multipleProgressStart();
}

void KivoEngine::endMultipleProgress()
{
    if (!m_progress.muted)
        emit multipleProgressFinish();
}

void KivoEngine::updateMultipleProgressStepCount(int count)
{
    if (!m_progress.muted)
        emit multipleProgressStepCountChanged(count);
}

void KivoEngine::emitTaskStarted(bool automatic)
{
    if (!m_progress.muted)
        emit taskStarted(automatic ? TaskType_Auto : TaskType_Manual);
}

void KivoEngine::emitTaskFinished(const QString& taskName)
{
    // Reads the error state as it stands, so it has to come before the next task's clearTaskError.
    if (!m_progress.muted)
        emit taskFinished(taskSucceeded(), m_taskError.result, m_taskError.code, m_taskError.text, m_taskError.data,
                          taskName);
}
