#include "bluetooth/discovery/BluetoothDeviceNameChangeWatcher.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

BluetoothDeviceNameChangeWatcher::BluetoothDeviceNameChangeWatcher(QtBluetoothWCLTask* task)
{
    qRegisterMetaType<QBluetoothAddress>("QBluetoothAddress");
    connect(QtWCLThread::taskOr(task), &QtBluetoothWCLTask::remoteKSKNameChanged, this,
            &BluetoothDeviceNameChangeWatcher::remoteKSKNameChanged, Qt::QueuedConnection);
}
