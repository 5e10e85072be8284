/*
 * Holds the socket's state, errors and both byte buffers, and exchanges data with the Bluetooth
 * task. Received bytes are appended to m_rx and announced with readyRead; written bytes queue in
 * m_tx and leave in a chain of chunks, where each dataSent from the task triggers the next. State
 * and errors share one mutex and each buffer has its own. The state mutex may be taken while a
 * buffer mutex is held, so the reverse order must not be introduced. Signals are emitted with the
 * mutexes released, because slots may call straight back into these methods.
 */
#include "bluetooth/socket/BluetoothSocketPrivate.h"

#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/TaskCall.h"

#include "KivoCommon/LogCategories.h"

#include <QBluetoothAddress>

#include <algorithm>

using KivoBluetooth::callTask;

// A given handle of 0 means that a client is registered here. If that yields 0 as well, the kind
// becomes NoRegistration and the destructor releases nothing. The kind is worked out from the
// member handle, so handle must stay declared before registrationKind in the class.
BluetoothSocketPrivate::BluetoothSocketPrivate(BluetoothSocket* socket, QtBluetoothWCLTask* task, uint givenHandle,
                                               int givenKind)
    : QObject(socket)
    , handle(givenHandle != 0 ? givenHandle : registerClient(task))
    , registrationKind(givenHandle != 0 ? givenKind
                                        : (handle != 0 ? BluetoothSocket::ClientRegistration
                                                       : BluetoothSocket::NoRegistration))
    , task(task)
    , q(socket)
{
    // Every socket hears every link's signals; the handle is the only filter.
    QObject::connect(task, &QtBluetoothWCLTask::dataReceived, this, [this](uint h, QByteArray data) {
        if (h == handle)
            _q_readNotify(data);
    });
    QObject::connect(task, &QtBluetoothWCLTask::dataSent, this, [this](uint h, int) {
        if (h == handle)
            _q_writeNotify();
    });
}

BluetoothSocketPrivate::~BluetoothSocketPrivate()
{
    // The link is not closed first: releasing the handle closes it without events.
    if (registrationKind == BluetoothSocket::ClientRegistration)
        callTask(task, "unregisterClient", Qt::QueuedConnection, Q_ARG(uint, handle));
    else if (registrationKind == BluetoothSocket::ServerRegistration)
        callTask(task, "unregisterServer", Qt::QueuedConnection, Q_ARG(uint, handle));
}

uint BluetoothSocketPrivate::registerClient(QtBluetoothWCLTask* task)
{
    // The call has to block because the task writes the result through a pointer to this local
    // variable. Made from the task's own thread, a blocking queued call would deadlock.
    uint handle = 0;
    callTask(task, "registerClient", Qt::BlockingQueuedConnection, Q_ARG(uint*, &handle));
    return handle;
}

void BluetoothSocketPrivate::connectToService(const QBluetoothAddress& address, quint16 channel)
{
    // The type is checked before the state changes, so a refused connect never shows
    // ConnectingState.
    if (socketType != BluetoothSocket::RfcommProtocol) {
        raise(BluetoothSocket::UnknownSocketError,
              QStringLiteral("Unknown socket error, (note: only RFCOMM is currently supported)"));
        return;
    }
    qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::connectToService" << "connecting to"
                                      << address.toString() << channel << handle;
    // The state is set before the request is posted, so the answer finds the socket connecting.
    // threadError relies on that to return a failed connect to UnconnectedState.
    setSocketState(BluetoothSocket::ConnectingState);
    callTask(task, "connect", Qt::QueuedConnection, Q_ARG(uint, handle), Q_ARG(QBluetoothAddress, address),
             Q_ARG(ushort, channel));
}

// State and errors ---------------------------------------------------------------

BluetoothSocket::SocketState BluetoothSocketPrivate::state() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_state;
}

void BluetoothSocketPrivate::setSocketState(BluetoothSocket::SocketState state)
{
    BluetoothSocket::SocketState previous;
    {
        // Old and new state are exchanged under one lock, and the signal follows after it.
        // std::mutex is not recursive, so a slot that called state() while the lock was held would
        // deadlock. Setting the same state again emits nothing.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        previous = m_state;
        m_state = state;
    }
    qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::setSocketState" << "socket now in state"
                                      << socketStateToDebug(state) << handle;
    if (previous != state)
        emit q->stateChanged(state);
}

void BluetoothSocketPrivate::raise(BluetoothSocket::SocketError error, const QString& text)
{
    {
        // Code and text are stored before the signal, so a slot on error() can already read both.
        // The task error is kept apart and is not touched here.
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_error = error;
        m_errorString = text;
    }
    qCWarning(logBluetooth()).noquote() << "BluetoothSocket::setSocketError" << socketErrorToDebug(error) << text
                                        << handle;
    emit q->error(error);
}

BluetoothSocket::SocketError BluetoothSocketPrivate::socketError() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_error;
}

QString BluetoothSocketPrivate::errorString() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_errorString;
}

void BluetoothSocketPrivate::resetTaskError()
{
    setTaskError(QtBluetoothWCLError{});
}

void BluetoothSocketPrivate::setTaskError(const QtBluetoothWCLError& error)
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_taskError = error;
}

QtBluetoothWCLError BluetoothSocketPrivate::taskError() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_taskError;
}

// Receiving ------------------------------------------------------------------------

void BluetoothSocketPrivate::_q_readNotify(QByteArray data)
{
    // An empty packet is dropped, so readyRead is emitted only after bytes were added.
    if (data.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_rxMutex);
        m_rx.append(data.constData(), static_cast<std::size_t>(data.size()));
    }
    emit q->readyRead();
}

qint64 BluetoothSocketPrivate::readData(char* data, qint64 maxSize)
{
    resetTaskError();
    if (handle == 0)
        return -1;
    if (maxSize <= 0)
        return 0; // the base class's probe after reading from its own buffer
    // The lock covers the emptiness test and the read together, so bytes arriving between them
    // cannot be missed.
    std::unique_lock<std::mutex> lock(m_rxMutex);
    qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::readData" << "readData" << m_rx.size() << handle;
    // Bytes that arrived before the link went down can still be read.
    if (m_rx.isEmpty() && state() != BluetoothSocket::ConnectedState) {
        // The lock is released before raise(), whose slots may ask for bytesAvailable() and would
        // otherwise block on the same mutex.
        lock.unlock();
        raise(BluetoothSocket::OperationError, QStringLiteral("Cannot read while not connected"));
        return -1;
    }
    return static_cast<qint64>(m_rx.read(data, static_cast<std::size_t>(maxSize)));
}

qint64 BluetoothSocketPrivate::bytesAvailable() const
{
    std::lock_guard<std::mutex> lock(m_rxMutex);
    return static_cast<qint64>(m_rx.size());
}

bool BluetoothSocketPrivate::receivedLineFeed() const
{
    std::lock_guard<std::mutex> lock(m_rxMutex);
    return m_rx.contains('\n');
}

// Sending --------------------------------------------------------------------------

qint64 BluetoothSocketPrivate::writeData(const char* data, qint64 size)
{
    resetTaskError();
    qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::writeData" << "writing data of size" << size
                                      << handle;
    if (state() != BluetoothSocket::ConnectedState) {
        raise(BluetoothSocket::OperationError, QStringLiteral("Cannot write while not connected"));
        return -1;
    }
    // Unbuffered writes bypass m_tx and the chunk limit. The whole block goes to the task in one
    // blocking call, and bytesWritten is emitted before write() returns.
    if (q->openMode() & QIODevice::Unbuffered) {
        callTask(task, "sendData", Qt::BlockingQueuedConnection, Q_ARG(uint, handle),
                 Q_ARG(QByteArray, QByteArray(data, static_cast<int>(size))));
        emit q->bytesWritten(size);
        return size;
    }
    bool startChain = false;
    {
        std::lock_guard<std::mutex> lock(m_txMutex);
        m_tx.append(data, static_cast<std::size_t>(size));
        qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::writeData" << "tx buffer has size" << m_tx.size()
                                          << handle;
        // A write that finds a chain running joins it.
        if (!m_sending) {
            m_sending = true;
            startChain = true;
        }
    }
    if (startChain) {
        qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::writeData" << "invoking _q_writeNotify" << handle;
        // Queued, so the first chunk leaves from the event loop of this object's thread and
        // bytesWritten is not emitted inside the write.
        QMetaObject::invokeMethod(this, "_q_writeNotify", Qt::QueuedConnection);
    }
    return size;
}

// Runs once to start a chain and then once per dataSent. For 2500 queued bytes it sends 1024, 1024
// and 452; the call after the third finds the queue empty and ends the chain.
void BluetoothSocketPrivate::_q_writeNotify()
{
    QByteArray chunk;
    {
        std::lock_guard<std::mutex> lock(m_txMutex);
        m_inFlight = 0;
        qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::_q_writeNotify" << "writeNotify, buffer size"
                                          << m_tx.size() << handle;
        // Nothing left, or the link is no longer up: the chain pauses and the
        // next write on a connected link starts it again.
        if (m_tx.isEmpty() || state() != BluetoothSocket::ConnectedState) {
            m_sending = false;
            return;
        }
        chunk.resize(static_cast<int>(std::min<std::size_t>(m_tx.size(), BluetoothSocket::MaxChunkSize)));
        m_tx.read(chunk.data(), static_cast<std::size_t>(chunk.size()));
        // Recorded under the lock before the chunk is sent, because the chunk has left m_tx and
        // sendFailed could not count it otherwise.
        m_inFlight = chunk.size();
    }
    qCDebug(logBluetooth()).noquote() << "BluetoothSocketPrivate::_q_writeNotify" << "invoking sendData" << handle;
    // The next chunk leaves on this one's dataSent.
    callTask(task, "sendData", Qt::BlockingQueuedConnection, Q_ARG(uint, handle), Q_ARG(QByteArray, chunk));
    // Emitted once the task has taken the chunk, without waiting for dataSent.
    emit q->bytesWritten(chunk.size());
}

void BluetoothSocketPrivate::sendFailed()
{
    std::size_t lost = 0;
    {
        std::lock_guard<std::mutex> lock(m_txMutex);
        // The chunk with the task counts as lost too. If the first chunk of 2500 bytes fails, 1024
        // in flight and 1476 queued give "Write failed, 2500 bytes not sent".
        lost = static_cast<std::size_t>(m_inFlight) + m_tx.size();
        m_tx.clear();
        m_inFlight = 0;
        // With the flag cleared, the next write on a connected link starts a new chain instead of
        // joining one that has ended.
        m_sending = false;
    }
    raise(BluetoothSocket::NetworkError, QStringLiteral("Write failed, %1 bytes not sent").arg(lost));
}

qint64 BluetoothSocketPrivate::bytesToWrite() const
{
    std::lock_guard<std::mutex> lock(m_txMutex);
    // The chunk in flight is not included, so 0 can be returned while the last chunk is still with
    // the task.
    return static_cast<qint64>(m_tx.size());
}
