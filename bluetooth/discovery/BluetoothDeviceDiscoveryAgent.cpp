#include "bluetooth/discovery/BluetoothDeviceDiscoveryAgent.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "bluetooth/stack/TaskCall.h"

BluetoothDeviceDiscoveryAgent::BluetoothDeviceDiscoveryAgent(QObject* parent, QtBluetoothWCLTask* task)
    : QObject(parent)
    , m_task(QtWCLThread::taskOr(task))
{
    qRegisterMetaType<QBluetoothAddress>("QBluetoothAddress");
    connect(m_task, &QtBluetoothWCLTask::addRemoteKSK, this, &BluetoothDeviceDiscoveryAgent::addRemoteKSK,
            Qt::QueuedConnection);
    connect(m_task, &QtBluetoothWCLTask::error, this, &BluetoothDeviceDiscoveryAgent::threadError);
    connect(m_task, &QtBluetoothWCLTask::inquiryFinished, this, &BluetoothDeviceDiscoveryAgent::inquiryDone);
    m_handle = m_task->reserveCallerHandle();
}

void BluetoothDeviceDiscoveryAgent::start()
{
    if (m_active)
        return;
    m_taskError = QtBluetoothWCLError{};
    m_devices.clear();
    m_active = true;
    KivoBluetooth::callTask(m_task, "doInquiry", Qt::QueuedConnection, Q_ARG(uint, m_handle),
                            Q_ARG(int, m_inquiryLength));
}

void BluetoothDeviceDiscoveryAgent::addRemoteKSK(QBluetoothAddress address, QString name, uint classOfDevice)
{
    m_devices.append(QBluetoothDeviceInfo(address, name, classOfDevice));
}

void BluetoothDeviceDiscoveryAgent::threadError(uint handle, QtBluetoothWCLError taskError)
{
    if (handle != m_handle)
        return;
    m_taskError = taskError;
    m_active = false;
    emit error(UnknownError);
}

void BluetoothDeviceDiscoveryAgent::inquiryDone()
{
    m_active = false;
    emit finished();
}

BluetoothDeviceDiscoveryAgent::Error BluetoothDeviceDiscoveryAgent::error() const
{
    if (m_taskError.operation != QtBluetoothWCLError::None || m_taskError.code > 0)
        return UnknownError;
    return NoError;
}
