#pragma once

#include "bluetooth/stack/QtBluetoothWCLError.h"

#include <QBluetoothAddress>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QList>
#include <QObject>

class QtBluetoothWCLTask;

// Runs a service discovery (SDP) on one remote device through the
// Bluetooth-stack task and collects the services it reports. The socket's
// service lookup uses it, and so does the chair link's check whether a device
// offers the chair service.
//
// The task reports services to every agent; an agent keeps only those of its
// remote device found while it runs, and its run ends with the end of its own
// request (also when the task refused it: no radio, another local radio), so
// that concurrent discoveries of other devices cannot feed or end it.
//
// Lives on the thread that made it, which must run an event loop and must not
// be the Bluetooth-stack thread. It must be destroyed before the task it uses.
class BluetoothServiceDiscoveryAgent : public QObject
{
    Q_OBJECT

public:
    enum Error { NoError = 0, UnknownError = 100 };
    Q_ENUM(Error)
    enum DiscoveryMode { MinimalDiscovery = 0, FullDiscovery = 1 }; // the mode is not used
    Q_ENUM(DiscoveryMode)

    // A null task means the process-wide one.
    explicit BluetoothServiceDiscoveryAgent(QObject* parent = nullptr, QtBluetoothWCLTask* task = nullptr);

    // False while a run is active.
    bool setRemoteAddress(const QBluetoothAddress& address);
    QBluetoothAddress remoteAddress() const { return m_remoteAddress; }
    void setUuidFilter(const QBluetoothUuid& uuid);
    void setUuidFilter(const QList<QBluetoothUuid>& uuids);
    QList<QBluetoothUuid> uuidFilter() const { return m_uuidFilter; }

    // The services of every run since the last clear(), in arrival order.
    QList<QBluetoothServiceInfo> discoveredServices() const { return m_services; }
    bool isActive() const { return m_active; }
    Error error() const;
    QString errorString() const { return QString(); }
    int wclErrorCode() const { return m_taskError.code; }
    int wclErrorOperation() const { return m_taskError.operation; }
    uint handle() const { return m_handle; }

signals:
    void error(BluetoothServiceDiscoveryAgent::Error error);
    void finished();
    void serviceDiscovered(QBluetoothServiceInfo info);

public slots:
    void clear();
    void start(BluetoothServiceDiscoveryAgent::DiscoveryMode mode);
    void start();
    void stop();
    void threadError(uint handle, QtBluetoothWCLError error);
    void addService(QBluetoothServiceInfo info);

private:
    void discoveryEnded(uint handle);

    bool m_active = false;
    uint m_handle = 0;
    QBluetoothAddress m_remoteAddress;
    QList<QBluetoothUuid> m_uuidFilter;
    QList<QBluetoothServiceInfo> m_services;
    QtBluetoothWCLError m_taskError;
    QtBluetoothWCLTask* m_task = nullptr;
};
