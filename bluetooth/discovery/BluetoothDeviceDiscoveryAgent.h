#pragma once

#include "bluetooth/stack/QtBluetoothWCLError.h"

#include <QBluetoothAddress>
#include <QBluetoothDeviceInfo>
#include <QList>
#include <QObject>

class QtBluetoothWCLTask;

// Runs an inquiry for nearby access keys through the Bluetooth-stack task and
// collects the devices it reports. The transport manager's device search uses
// it. An inquiry's results go to every agent that exists; an agent is active
// from start until the inquiry finishes or the task reports an error for it.
//
// Lives on the thread that made it, which must run an event loop and must not
// be the Bluetooth-stack thread. It must be destroyed before the task it uses.
class BluetoothDeviceDiscoveryAgent : public QObject
{
    Q_OBJECT

public:
    enum Error { NoError = 0, UnknownError = 100 };
    Q_ENUM(Error)

    // The stack's inquiry length unless set (units of 1.28 s on a Microsoft-stack radio).
    static constexpr int DefaultInquiryLength = 15;

    // A null task means the process-wide one.
    explicit BluetoothDeviceDiscoveryAgent(QObject* parent = nullptr, QtBluetoothWCLTask* task = nullptr);

    void setInquiryLength(int length) { m_inquiryLength = length; }
    int inquiryLength() const { return m_inquiryLength; }
    QList<QBluetoothDeviceInfo> discoveredDevices() const { return m_devices; }
    bool isActive() const { return m_active; }
    Error error() const;
    QString errorString() const { return QString(); }
    int wclErrorCode() const { return m_taskError.code; }
    int wclErrorOperation() const { return m_taskError.operation; }

signals:
    void error(BluetoothDeviceDiscoveryAgent::Error error);
    void finished();

public slots:
    void start();
    void addRemoteKSK(QBluetoothAddress address, QString name, uint classOfDevice);
    void threadError(uint handle, QtBluetoothWCLError error);
    void inquiryDone();

private:
    QList<QBluetoothDeviceInfo> m_devices;
    int m_inquiryLength = DefaultInquiryLength;
    QtBluetoothWCLTask* m_task = nullptr;
    bool m_active = false;
    QtBluetoothWCLError m_taskError;
    uint m_handle = 0;
};
