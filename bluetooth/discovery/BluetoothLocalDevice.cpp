#include "bluetooth/discovery/BluetoothLocalDevice.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "bluetooth/stack/TaskCall.h"

BluetoothLocalDevice::BluetoothLocalDevice(QObject* parent, QtBluetoothWCLTask* task)
    : QObject(parent)
    , m_task(QtWCLThread::taskOr(task))
{
    m_valid = m_task->getLocalRadio(m_address, m_name);
    connect(m_task, &QtBluetoothWCLTask::error, this, &BluetoothLocalDevice::threadError);
    connect(m_task, &QtBluetoothWCLTask::pairingFinished, this,
            [this](QBluetoothAddress address) { emit pairingFinished(address, Paired); });
    m_handle = m_task->reserveCallerHandle();
}

BluetoothLocalDevice::Pairing BluetoothLocalDevice::pairingStatus(const QBluetoothAddress& remote) const
{
    bool paired = false;
    KivoBluetooth::callTask(m_task, "getPaired", Qt::BlockingQueuedConnection, Q_ARG(uint, m_handle),
                            Q_ARG(QString, m_address.toString()), Q_ARG(QString, remote.toString()),
                            Q_ARG(bool*, &paired));
    return paired ? Paired : Unpaired;
}

void BluetoothLocalDevice::requestPairing(const QBluetoothAddress& remote, Pairing pairing)
{
    m_taskError = QtBluetoothWCLError{};
    KivoBluetooth::callTask(m_task, pairing != Unpaired ? "pair" : "unpair", Qt::QueuedConnection,
                            Q_ARG(uint, m_handle), Q_ARG(QString, m_address.toString()),
                            Q_ARG(QString, remote.toString()));
}

void BluetoothLocalDevice::threadError(uint handle, QtBluetoothWCLError taskError)
{
    if (handle != m_handle)
        return;
    m_taskError = taskError;
    emit error(PairingError);
}

BluetoothLocalDevice::Error BluetoothLocalDevice::error() const
{
    if (m_taskError.isReportedFailure())
        return UnknownError;
    return NoError;
}

QString BluetoothLocalDevice::bluetoothDriverName(QtBluetoothWCLTask* task)
{
    return QtWCLThread::taskOr(task)->getBluetoothDriverName();
}
