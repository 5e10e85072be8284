#include "bluetooth/stack/QtWCLThread.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/TaskCall.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/ReadyFlag.h"

#include <QBluetoothDeviceInfo>
#include <QThread>

#include <memory>
#include <mutex>

namespace {

std::mutex& instanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

QtWCLThread*& processInstance()
{
    static QtWCLThread* instance = nullptr;
    return instance;
}

KivoBluetooth::BtStackSetup& processSetup()
{
    static KivoBluetooth::BtStackSetup setup;
    return setup;
}

} // namespace

QtWCLThread::QtWCLThread(KivoBluetooth::BtStackSetup setup,
                         const std::function<void(QtBluetoothWCLTask*)>& connectListeners)
{
    qCDebug(logWcl()).noquote() << "QtWCLThread::QtWCLThread" << "creating QtWCLThread instance";
    qRegisterMetaType<QBluetoothDeviceInfo>("QBluetoothDeviceInfo");

    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("thread_QtWCL"));
    m_task = new QtBluetoothWCLTask(std::move(setup));
    m_task->moveToThread(m_thread);

    // Connected before the thread starts, so the readiness report cannot be missed.
    auto ready = std::make_shared<ReadyFlag>();
    QObject::connect(m_task, &QtBluetoothWCLTask::WCLTaskReady, m_task, [ready] { ready->set(); },
                     Qt::DirectConnection);
    if (connectListeners)
        connectListeners(m_task);
    QObject::connect(m_thread, &QThread::started, m_task, &QtBluetoothWCLTask::run);
    m_thread->start(QThread::InheritPriority);
    // run reports readiness on every path, a failed manager open included.
    ready->wait();
}

QtWCLThread::~QtWCLThread()
{
    qCDebug(logWcl()).noquote() << "QtWCLThread::~QtWCLThread" << "destroying QtWCLThread instance";
    KivoBluetooth::callTask(m_task, "stop", Qt::BlockingQueuedConnection);
    // Deleted on its own thread as that thread finishes.
    m_task->deleteLater();
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

QtWCLThread* QtWCLThread::instance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!processInstance())
        processInstance() = new QtWCLThread(processSetup().completed());
    return processInstance();
}

QtBluetoothWCLTask* QtWCLThread::processTask()
{
    return instance()->task();
}

QtBluetoothWCLTask* QtWCLThread::taskOr(QtBluetoothWCLTask* task)
{
    return task ? task : processTask();
}

bool QtWCLThread::setProcessSetup(KivoBluetooth::BtStackSetup setup)
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (processInstance())
        return false;
    processSetup() = std::move(setup);
    return true;
}
