#pragma once

#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/socket/LinearBuffer.h"

#include <QBluetoothServiceInfo>
#include <QObject>
#include <QPointer>

#include <mutex>

class BluetoothServiceDiscoveryAgent;
class QtBluetoothWCLTask;

// The back end of a BluetoothSocket: the handle, the receive and transmit
// buffers, the state and the error, and the exchanges with the task.
//
// Lives on its socket's thread (it is the socket's child). The transmit and
// receive buffers each have their own lock, and the state, the error and the
// last task error share a third, because the chair link's worker reads bytes
// and the state while the socket's thread fills the receive buffer and drains
// the transmit buffer. No lock is held while the task is invoked.
class BluetoothSocketPrivate : public QObject
{
    Q_OBJECT

public:
    BluetoothSocketPrivate(BluetoothSocket* socket, QtBluetoothWCLTask* task, uint handle, int registrationKind);
    ~BluetoothSocketPrivate() override;

    // Connects the task's handle to address and channel; only an RFCOMM socket can.
    void connectToService(const QBluetoothAddress& address, quint16 channel);

    qint64 readData(char* data, qint64 maxSize);
    qint64 writeData(const char* data, qint64 size);

    // State and errors (any thread).
    BluetoothSocket::SocketState state() const;
    void setSocketState(BluetoothSocket::SocketState state);
    // Stores and reports an error with its text.
    void raise(BluetoothSocket::SocketError error, const QString& text);
    BluetoothSocket::SocketError socketError() const;
    QString errorString() const;
    void resetTaskError();
    void setTaskError(const QtBluetoothWCLError& error);
    QtBluetoothWCLError taskError() const;

    // Buffers (any thread).
    qint64 bytesAvailable() const;
    qint64 bytesToWrite() const;
    bool receivedLineFeed() const;

    // A send the task refused: the chain stops and what was not sent is
    // dropped, so that the next write starts a fresh chain. Socket thread.
    void sendFailed();

    const uint handle;
    const int registrationKind;
    QtBluetoothWCLTask* const task;

    // Socket thread only.
    int socketType = BluetoothSocket::UnknownProtocol;
    QPointer<BluetoothServiceDiscoveryAgent> agent; // the running service lookup
    QIODevice::OpenMode lookupOpenMode = QIODevice::ReadWrite;
    QBluetoothServiceInfo service; // peer device and channel of the link

public slots:
    void _q_readNotify(QByteArray data);
    void _q_writeNotify();

private:
    static uint registerClient(QtBluetoothWCLTask* task);

    BluetoothSocket* const q;

    mutable std::mutex m_txMutex;
    KivoBluetooth::LinearBuffer m_tx;
    bool m_sending = false; // a chain runs: a chunk is with the task or a kick is queued
    int m_inFlight = 0;     // the size of the chunk with the task

    mutable std::mutex m_rxMutex;
    KivoBluetooth::LinearBuffer m_rx;

    mutable std::mutex m_stateMutex;
    BluetoothSocket::SocketState m_state = BluetoothSocket::UnconnectedState;
    BluetoothSocket::SocketError m_error = BluetoothSocket::NoSocketError;
    QString m_errorString;
    QtBluetoothWCLError m_taskError;
};
