#pragma once

#include "bluetooth/stack/QtBluetoothWCLError.h"

#include <QBluetoothAddress>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QtBluetooth/qbluetooth.h>

class BluetoothServerPrivate;
class BluetoothSocket;
class QtBluetoothWCLTask;

// Accepts incoming RFCOMM connections from a chair's access key. The task owns
// the kit's server; this object knows it by a server handle, carried by one
// listening socket. When a peer connects, that socket becomes the accepted
// connection (it keeps the handle) and waits in the pending queue; the server
// registers a fresh handle and listens again on it.
//
// Lives on the thread that made it (the chair link's Bluetooth thread), which
// must run an event loop and must not be the Bluetooth-stack thread; its
// sockets live there too. listen waits in a local event loop, at most
// ListenTimeoutMs. It must be destroyed before the task it uses.
class BluetoothServer : public QObject
{
    Q_OBJECT

public:
    enum Error { NoError = 0, UnknownError = 1 };
    Q_ENUM(Error)

    // How long listen waits for the stack to publish the service.
    static constexpr int ListenTimeoutMs = 10000;

    // The type is not used. A null task means the process-wide one.
    explicit BluetoothServer(int serverType, QObject* parent = nullptr, QtBluetoothWCLTask* task = nullptr);
    ~BluetoothServer() override;

    // Publishes the program's service and waits for the outcome; address and
    // port are not used. False while already listening.
    bool listen(const QBluetoothAddress& address = QBluetoothAddress(), quint16 port = 0);
    // Not supported: an empty description.
    QBluetoothServiceInfo listen(const QBluetoothUuid& uuid, const QString& serviceName);
    bool isListening() const;
    // Stops listening: the service is withdrawn at once; accepted sockets stay.
    void close();

    bool hasPendingConnections() const;
    // The first accepted socket, now owned by the caller (until then it is a
    // child of the server); null when none waits.
    BluetoothSocket* nextPendingConnection();

    Error error() const;
    QBluetoothAddress serverAddress() const;
    quint16 serverPort() const;
    int maxPendingConnections() const;
    void setMaxPendingConnections(int) {}
    QBluetooth::SecurityFlags securityFlags() const;
    void setSecurityFlags(QBluetooth::SecurityFlags) {}
    int wclErrorCode() const { return m_taskError.code; }
    int wclErrorOperation() const { return m_taskError.operation; }

signals:
    void error(BluetoothServer::Error error);
    void newConnection();

public slots:
    void threadError(uint handle, QtBluetoothWCLError error);

private:
    friend class BluetoothServerPrivate;

    void accept(uint handle, const QBluetoothDeviceInfo& device);
    void dropPending();
    // The current handle was not answered or is closed: a fresh one replaces it.
    void retireHandle();

    QHash<BluetoothSocket*, QMetaObject::Connection> m_watches;
    BluetoothServerPrivate* d;
    QtBluetoothWCLError m_taskError;
    bool m_relistening = false; // listening again after an accepted connection
};
