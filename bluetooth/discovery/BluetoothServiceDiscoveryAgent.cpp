#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "bluetooth/stack/TaskCall.h"

#include "KivoCommon/LogCategories.h"

BluetoothServiceDiscoveryAgent::BluetoothServiceDiscoveryAgent(QObject* parent, QtBluetoothWCLTask* task)
    : QObject(parent)
    , m_task(QtWCLThread::taskOr(task))
{
    qRegisterMetaType<QList<QBluetoothUuid>>("QList<QBluetoothUuid>");
    qRegisterMetaType<QBluetoothServiceInfo>("QBluetoothServiceInfo");
    connect(this, &BluetoothServiceDiscoveryAgent::finished, this, [this] { m_active = false; });
    connect(m_task, &QtBluetoothWCLTask::serviceDiscoveryEnded, this, &BluetoothServiceDiscoveryAgent::discoveryEnded);
    // Queued, not blocking: the task must never wait for this thread, which
    // may itself be waiting for the task (a socket's registration or send, a
    // pairing query). Queued events keep their order, so every service comes
    // before the end of its discovery.
    connect(m_task, &QtBluetoothWCLTask::serviceDiscovered, this, &BluetoothServiceDiscoveryAgent::addService,
            Qt::QueuedConnection);
    connect(m_task, &QtBluetoothWCLTask::error, this, &BluetoothServiceDiscoveryAgent::threadError);
    m_handle = m_task->reserveCallerHandle();
}

bool BluetoothServiceDiscoveryAgent::setRemoteAddress(const QBluetoothAddress& address)
{
    if (m_active)
        return false;
    m_remoteAddress = address;
    return true;
}

void BluetoothServiceDiscoveryAgent::setUuidFilter(const QBluetoothUuid& uuid)
{
    m_uuidFilter = {uuid};
}

void BluetoothServiceDiscoveryAgent::setUuidFilter(const QList<QBluetoothUuid>& uuids)
{
    m_uuidFilter = uuids;
}

void BluetoothServiceDiscoveryAgent::clear()
{
    m_services.clear();
}

void BluetoothServiceDiscoveryAgent::start(DiscoveryMode)
{
    if (m_active)
        return;
    m_active = true;
    m_taskError = QtBluetoothWCLError{};
    KivoBluetooth::callTask(m_task, "doServiceDiscovery", Qt::QueuedConnection, Q_ARG(uint, m_handle),
                            Q_ARG(QString, QString()), Q_ARG(QString, m_remoteAddress.toString()),
                            Q_ARG(QList<QBluetoothUuid>, m_uuidFilter));
}

void BluetoothServiceDiscoveryAgent::start()
{
    start(FullDiscovery);
}

void BluetoothServiceDiscoveryAgent::stop()
{
    // A discovery runs to its end on the task; there is nothing to stop.
}

void BluetoothServiceDiscoveryAgent::addService(QBluetoothServiceInfo info)
{
    // Another device's services, or services found for nobody's run here.
    if (!m_active || info.device().address() != m_remoteAddress)
        return;
    m_services.append(info);
    emit serviceDiscovered(info);
}

void BluetoothServiceDiscoveryAgent::threadError(uint handle, QtBluetoothWCLError taskError)
{
    if (handle != m_handle)
        return;
    m_taskError = taskError;
    emit error(UnknownError);
}

void BluetoothServiceDiscoveryAgent::discoveryEnded(uint handle)
{
    if (handle != m_handle || !m_active)
        return;
    qCDebug(logBluetooth()).noquote() << "BluetoothServiceDiscoveryAgent::discoveryEnded" << "found"
                                      << m_services.size() << "service(s)" << m_handle;
    emit finished();
}

BluetoothServiceDiscoveryAgent::Error BluetoothServiceDiscoveryAgent::error() const
{
    if (m_taskError.isReportedFailure())
        return UnknownError;
    return NoError;
}
