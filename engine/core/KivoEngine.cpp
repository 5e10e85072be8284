#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/core/InvokeByName.h"
#include "engine/core/NullTracing.h"
#include "engine/core/ReportFileTracing.h"
#include "engine/devices/RecentDevicesModel.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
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

namespace {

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
    m_updateManager.reset();
    m_recentDevices.reset();
    if (m_transportManager)
        m_transportManager->shutdown();
}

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
    qRegisterMetaType<KivoComms::HeartbeatStateInfo>("KivoComms::HeartbeatStateInfo");
    qRegisterMetaType<std::function<void(int)>>("std::function<void(int)>");
    qRegisterMetaType<std::function<void()>>("std::function<void()>");
    qRegisterMetaType<std::function<void(QString)>>("std::function<void(QString)>");
    qRegisterMetaType<KivoComms::TypeOfLog>("KivoComms::TypeOfLog");
    qRegisterMetaType<std::vector<KivoComms::LDValue>>("std::vector<KivoComms::LDValue>");
    qRegisterMetaType<std::vector<KivoComms::LDStartSessionEntry>>("std::vector<KivoComms::LDStartSessionEntry>");
}

void KivoEngine::setTransportFactory(TransportFactory factory)
{
    m_transportFactory = std::move(factory);
}

void KivoEngine::setTracing(std::shared_ptr<Tracing> tracing)
{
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
    if (m_transportManager)
        m_transportManager->shutdown();
    m_transportManager = m_transportFactory ? m_transportFactory() : KivoComms::KivoTransportManager::create();
    m_recentDevices = std::make_unique<RecentDevicesModel>(m_transportManager);
    startEngineLoop();
}

void KivoEngine::startEngineLoop()
{
    if (m_running)
        return;
    m_connectionState = 0;
    {
        std::lock_guard<std::mutex> lock(m_documentsMutex);
        m_documents.assign(1, nullptr);
    }
    invokeMethodByName(this, QStringLiteral("run"), Qt::QueuedConnection);
}

void KivoEngine::run()
{
    KivoFirmwareEngine::instance();
    m_pendingReplies.reopen();
    m_running = true;
    if (!m_queueLoop) {
        m_queueLoop = std::make_unique<QEventLoop>();
        connect(this, &KivoEngine::notifyQueueLoop, m_queueLoop.get(), &QEventLoop::quit);
    }
    if (m_showDisclaimerOnStart)
        ENQUEUE_IN_ENGINE(this, "KivoEngine::run", 412, (QueueOptions{QueuePriority::DEFAULT, QueueNotify::NOTIFY}),
                          showDisclaimer);
    m_engineStarted.set();
    m_startGate.wait();

    for (;;) {
        if (!m_running)
            return;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            while (m_queue.empty()) {
                lock.unlock();
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 441) << "queue exec";
                m_queueLoop->exec();
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 443) << "queue exec quit";
                lock.lock();
                if (!m_running)
                    return;
            }
            m_currentItem = popQueueItem();
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 449) << "new current queue item"
                                           << m_currentItem.name();
        }
        runCurrentItem();
    }
}

void KivoEngine::runCurrentItem()
{
    const bool wasMuted = m_muted;
    if (m_currentItem.notify() == QueueNotify::MUTE)
        m_muted = true;
    clearTaskError();
    emitTaskStarted(m_currentItem.priority() != QueuePriority::DEFAULT);
    try {
        invokeCurrentItem();
    } catch (const EngineException& e) {
        e.saveTo(this);
    } catch (const std::exception& e) {
        // Not an engine failure report, but the loop and the program go on.
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::run", 468) << m_currentItem.name()
                                         << "ended by an exception:" << e.what();
        setTaskErrorCode(EngineError::Unknown)->setTaskErrorString(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::run", 472) << m_currentItem.name()
                                         << "ended by an unknown exception";
        setTaskErrorCode(EngineError::Unknown)->setTaskErrorString(QStringLiteral("unknown exception"));
    }
    const bool silent = m_taskErrorCode == EngineError::SilentAbort;
    if (!silent) {
        finishProgress();
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::run", 479) << "queue item done";
    }
    // Released on every path, SilentAbort too, so an idle engine never reports busy.
    QueueItem done;
    QString name;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        name = m_currentItem.name();
        done = std::move(m_currentItem);
    }
    if (!silent)
        emitTaskFinished(name);
    if (!wasMuted)
        m_muted = false;
}

void KivoEngine::invokeCurrentItem()
{
    if (m_currentItem.hasFunction()) {
        m_currentItem.callable()(this);
        return;
    }
    const auto a = m_currentItem.genericArguments();
    const QByteArray name = m_currentItem.name().toLocal8Bit();
    if (!QMetaObject::invokeMethod(this, name.constData(), Qt::DirectConnection, a[0], a[1], a[2], a[3], a[4],
                                   a[5], a[6], a[7], a[8], a[9])) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::run", 504) << "no engine slot" << name
                                         << "takes these arguments";
        setTaskErrorCode(EngineError::Unknown)
            ->setTaskErrorString(QStringLiteral("no engine slot %1 takes these arguments").arg(m_currentItem.name()));
    }
}

void KivoEngine::quit()
{
    std::deque<QueueItem> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        dropped = m_queue.takeAll();
        m_running = false;
        emit notifyQueueLoop();
    }
    dropped.clear();
    // A task blocked on the user (now or by a later request), or a loop not
    // yet past its start gate, would keep the engine thread from ever seeing
    // the quit.
    m_pendingReplies.cancelAll();
    m_startGate.set();
    if (QThread::currentThread() != thread()) {
        invokeMethodByName(this, QStringLiteral("quit"), Qt::QueuedConnection);
        return;
    }
    if (m_transportManager)
        m_transportManager->shutdown();
    if (const auto record = connectionRecord()) {
        const auto heartbeat = record->lockedHeartbeatTransaction();
        if (*heartbeat)
            (*heartbeat)->setOnFinished({});
    }
}

// ---- task error state

KivoEngine* KivoEngine::setTaskFailed()
{
    m_taskFailed = true;
    return this;
}

KivoEngine* KivoEngine::setTaskErrorCode(int code)
{
    m_taskErrorCode = code;
    return setTaskFailed();
}

KivoEngine* KivoEngine::setTaskErrorString(const QString& text)
{
    m_taskErrorString = text;
    return setTaskFailed();
}

KivoEngine* KivoEngine::setTaskErrorData(const QVariant& data)
{
    m_taskErrorData = data;
    return setTaskFailed();
}

void KivoEngine::clearTaskError()
{
    m_taskFailed = false;
    m_taskErrorCode = EngineError::None;
    m_taskErrorString.clear();
    m_taskErrorData = QVariant();
}

// ---- progress

void KivoEngine::startProgress(const QString& title, int type)
{
    if (m_muted)
        return;
    if (m_progressOpen && m_progressType == type && m_progressTitle == title)
        return;
    m_progressType = type;
    m_progressTitle = title;
    m_progressOpen = true;
    emit progressStart(title, type);
}

void KivoEngine::startGenericProgress()
{
    startProgress(qtTrId("KivoEngine.status.generic_action"), Spinner);
}

void KivoEngine::updateProgress(int progress, int subprogress, const QString& title)
{
    if (!m_muted)
        emit progressUpdate(progress, subprogress, title);
}

void KivoEngine::finishProgress()
{
    if (m_muted || !m_progressOpen)
        return;
    m_progressOpen = false;
    emit progressFinish();
}

void KivoEngine::beginMultipleProgress()
{
    if (!m_muted)
        emit multipleProgressStart();
}

void KivoEngine::endMultipleProgress()
{
    if (!m_muted)
        emit multipleProgressFinish();
}

void KivoEngine::updateMultipleProgressStepCount(int count)
{
    if (!m_muted)
        emit multipleProgressStepCountChanged(count);
}

void KivoEngine::emitTaskStarted(bool automatic)
{
    if (!m_muted)
        emit taskStarted(automatic ? TaskType_Auto : TaskType_Manual);
}

void KivoEngine::emitTaskFinished(const QString& taskName)
{
    if (!m_muted)
        emit taskFinished(taskSucceeded(), m_taskResult, m_taskErrorCode, m_taskErrorString, m_taskErrorData,
                          taskName);
}
