#pragma once

#include "bluetooth/stack/QtBluetoothWCLError.h"

#include <QBluetoothAddress>
#include <QBluetoothServiceInfo>
#include <QBluetoothUuid>
#include <QIODevice>

class BluetoothSocketPrivate;
class BluetoothServer;
class BluetoothServerPrivate;
class QtBluetoothWCLTask;

// The program's RFCOMM stream socket: a QIODevice with a Qt-style connect,
// close, state and error interface, built on the Bluetooth-stack task instead
// of an operating-system socket. It never calls the Bluetooth kit: every
// action is an invocation of a task slot carrying the socket's handle, and it
// acts only on the task signals that bear that handle.
//
// Threads: the socket lives on the thread that made it, which must run an event
// loop and must not be the Bluetooth-stack thread; connecting, closing, writing
// and waiting belong to it. Another thread (the chair link's worker) may read
// received bytes and ask state(), error(), bytesAvailable() and bytesToWrite()
// meanwhile: the state and both buffers live in the back end under locks. Send
// is paced by the task: at most one chunk of at most 1024 bytes is with it at a
// time. The socket must be destroyed before the task it uses.
class BluetoothSocket : public QIODevice
{
    Q_OBJECT

public:
    enum SocketState {
        UnconnectedState = 0,
        ServiceLookupState = 1,
        ConnectingState = 2,
        ConnectedState = 3,
        BoundState = 4, // never entered
        ListeningState = 5, // the server's listening socket only
        ClosingState = 6,
    };
    Q_ENUM(SocketState)

    enum SocketError {
        NoSocketError = -2,
        UnknownSocketError = -1, // not RFCOMM at connect; every task error signal
        HostNotFoundError = 2,   // never raised
        NetworkError = 7,        // the link refused bytes: what was not sent is dropped
        ServiceNotFoundError = 9, // a service lookup found no usable service
        OperationError = 19,     // connect while busy; read, write or wait while not connected
    };
    Q_ENUM(SocketError)

    // Socket types, as QBluetoothServiceInfo::Protocol numbers them.
    static constexpr int UnknownProtocol = 0;
    static constexpr int L2capProtocol = 1;
    static constexpr int RfcommProtocol = 2;
    // Registration of the handle: none, a client of its own, or a server's.
    static constexpr int NoRegistration = 0;
    static constexpr int ClientRegistration = 1;
    static constexpr int ServerRegistration = 2;

    static constexpr int MaxChunkSize = 1024;

    // A null task means the process-wide one.
    // Without a socket type every connect fails with UnknownSocketError.
    explicit BluetoothSocket(QObject* parent = nullptr, QtBluetoothWCLTask* task = nullptr);
    // The usual client socket (RfcommProtocol).
    explicit BluetoothSocket(int socketType, QObject* parent = nullptr, QtBluetoothWCLTask* task = nullptr);
    // For the server: the handle is used as it is, and released as registered.
    BluetoothSocket(int socketType, QObject* parent, uint handle, int registrationKind,
                    QtBluetoothWCLTask* task = nullptr);
    ~BluetoothSocket() override;

    // By service description: a lookup first when it has no positive channel.
    void connectToService(const QBluetoothServiceInfo& service, OpenMode mode = ReadWrite);
    // By service UUID: a lookup on the device first.
    void connectToService(const QBluetoothAddress& address, const QBluetoothUuid& uuid, OpenMode mode = ReadWrite);
    // To a known RFCOMM channel; the peer address and name stay empty.
    void connectToService(const QBluetoothAddress& address, quint16 channel, OpenMode mode = ReadWrite);
    void disconnectFromService();
    // Starts taking the link down; UnconnectedState and disconnected() follow.
    // Buffered bytes and the open mode stay.
    void close() override;

    SocketState state() const;
    SocketError error() const;
    QString errorString() const;
    int socketType() const;

    // Socket thread only.
    QBluetoothAddress peerAddress() const;
    QString peerName() const;
    int peerPort() const;
    QBluetoothAddress localAddress() const;
    QString localName() const;
    int localPort() const { return 0; }
    int socketDescriptor() const { return 0; }
    // Adopting a descriptor is not supported.
    bool setSocketDescriptor(int descriptor, int socketType, SocketState state = ConnectedState,
                             OpenMode mode = ReadWrite);

    // The last task error for this socket's handle (0 and -1 when none).
    int wclErrorCode() const;
    int wclErrorOperation() const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    qint64 bytesToWrite() const override;
    bool canReadLine() const override;
    // Both waits also end, with false, when the link goes down; a negative
    // time-out waits until then.
    bool waitForReadyRead(int msecs) override;
    bool waitForBytesWritten(int msecs) override;

signals:
    void connected();
    void disconnected();
    void error(BluetoothSocket::SocketError error);
    void stateChanged(BluetoothSocket::SocketState state);

public slots:
    void threadError(uint handle, QtBluetoothWCLError error);
    void serviceDiscovered(QBluetoothServiceInfo service);
    void discoveryFinished();

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    friend class BluetoothSocketPrivate;
    friend class BluetoothServer;
    friend class BluetoothServerPrivate;

    void plumbing();
    void doDeviceDiscovery(const QBluetoothServiceInfo& service, OpenMode mode);
    // Forgets the running lookup; what it still reports is ignored.
    void dropAgent();
    // The server accepted the link on this socket: the peer becomes device.
    void serverConnected(const QBluetoothDeviceInfo& device);

    BluetoothSocketPrivate* d;
};

// The debug texts of states and errors ("BluetoothSocket::ConnectedState").
QString socketStateToDebug(BluetoothSocket::SocketState state);
QString socketErrorToDebug(BluetoothSocket::SocketError error);
QDebug operator<<(QDebug debug, BluetoothSocket::SocketState state);
QDebug operator<<(QDebug debug, BluetoothSocket::SocketError error);
