#pragma once

#include "bluetooth/stack/QtBluetoothWCLError.h"

#include <QBluetoothAddress>
#include <QObject>
#include <QString>

class QtBluetoothWCLTask;

// The local radio as the Bluetooth-stack task selected it (address and name,
// read once at construction), the pairing with a remote device, and the name
// of the active Bluetooth stack. The chair link pairs and unpairs through a
// temporary one; the socket reads the local address and name through one.
//
// Lives on the thread that made it, which must run an event loop for the
// pairing signals and must not be the Bluetooth-stack thread. pairingStatus
// blocks until the task has answered.
class BluetoothLocalDevice : public QObject
{
    Q_OBJECT

public:
    enum Error { NoError = 0, PairingError = 1, UnknownError = 2 };
    Q_ENUM(Error)
    enum Pairing { Unpaired = 0, Paired = 1 };
    Q_ENUM(Pairing)

    // A null task means the process-wide one.
    explicit BluetoothLocalDevice(QObject* parent = nullptr, QtBluetoothWCLTask* task = nullptr);

    QBluetoothAddress address() const { return m_address; }
    QString name() const { return m_name; }
    bool isValid() const { return m_valid; }
    Pairing pairingStatus(const QBluetoothAddress& remote) const;
    // The answer comes as pairingFinished or error. pairingFinished carries no
    // outcome (it says Paired after an unpair too): read pairingStatus.
    void requestPairing(const QBluetoothAddress& remote, Pairing pairing);
    Error error() const;
    int wclErrorCode() const { return m_taskError.code; }
    int wclErrorOperation() const { return m_taskError.operation; }

    // The name of the selected radio's stack ("Microsoft", "Unknown", ...).
    static QString bluetoothDriverName(QtBluetoothWCLTask* task = nullptr);

signals:
    void error(BluetoothLocalDevice::Error error);
    void pairingFinished(QBluetoothAddress address, BluetoothLocalDevice::Pairing pairing);

public slots:
    void threadError(uint handle, QtBluetoothWCLError error);

private:
    QtBluetoothWCLTask* m_task = nullptr;
    bool m_valid = false;
    QString m_name;
    QBluetoothAddress m_address;
    QtBluetoothWCLError m_taskError;
    uint m_handle = 0;
};
