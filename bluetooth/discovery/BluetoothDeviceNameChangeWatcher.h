#pragma once

#include <QBluetoothAddress>
#include <QObject>
#include <QString>

class QtBluetoothWCLTask;

// Passes on the Bluetooth-stack task's reports that a known access key changed
// its Bluetooth name. Lives on the thread that made it, which must run an event
// loop; built without a parent.
class BluetoothDeviceNameChangeWatcher : public QObject
{
    Q_OBJECT

public:
    // A null task means the process-wide one.
    explicit BluetoothDeviceNameChangeWatcher(QtBluetoothWCLTask* task = nullptr);

signals:
    void remoteKSKNameChanged(QBluetoothAddress address, QString name);
};
