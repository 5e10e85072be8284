#include "bluetooth/server/BluetoothServer.h"

#include "bluetooth/BoundedWait.h"
#include "bluetooth/server/BluetoothServerPrivate.h"
#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/socket/BluetoothSocketPrivate.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "bluetooth/stack/TaskCall.h"

#include "KivoCommon/LogCategories.h"

#include <utility>

using KivoBluetooth::callTask;

BluetoothServer::BluetoothServer(int, QObject* parent, QtBluetoothWCLTask* task)
    : QObject(parent)
    , d(new BluetoothServerPrivate(this, QtWCLThread::taskOr(task)))
{
    QtBluetoothWCLTask* stack = d->task;
    // These connections exist before any listen is asked of the task, so they
    // hear every outcome; a wait that began after its outcome was signalled
    // is ended by them (connections made for the wait would miss it).
    connect(stack, &QtBluetoothWCLTask::connected, this,
            [this](uint handle, QBluetoothDeviceInfo device) { accept(handle, device); });
    connect(stack, &QtBluetoothWCLTask::listening, this, [this](uint handle) {
        if (handle != d->handle || !d->listeningSocket)
            return;
        m_relistening = false;
        d->listeningSocket->d->setSocketState(BluetoothSocket::ListeningState);
        if (d->listenWait)
            d->listenWait->succeed();
    });
    connect(stack, &QtBluetoothWCLTask::error, this, &BluetoothServer::threadError);
    // The wait also ends when the handle is reported down or the task goes away.
    connect(stack, &QtBluetoothWCLTask::disconnected, this, [this](uint handle) {
        if (handle == d->handle && d->listenWait)
            d->listenWait->fail();
    });
    connect(stack, &QObject::destroyed, this, [this] {
        if (d->listenWait)
            d->listenWait->fail();
    });
}

BluetoothServer::~BluetoothServer()
{
    qCDebug(logBluetooth()).noquote() << "BluetoothServer::~BluetoothServer" << "BluetoothServer dtor" << d->handle;
    for (const QMetaObject::Connection& watch : qAsConst(m_watches))
        disconnect(watch);
    m_watches.clear();
    // The back end deletes the listening and the pending sockets and releases the handle.
    delete d;
}

// Listening ----------------------------------------------------------------------

bool BluetoothServer::listen(const QBluetoothAddress&, quint16)
{
    m_taskError = QtBluetoothWCLError{};
    if (isListening()) {
        qCWarning(logBluetooth()).noquote() << "BluetoothServer::listen"
                                            << "Server already in listen mode, close server first";
        return false;
    }
    if (d->listenWait) {
        qCWarning(logBluetooth()).noquote() << "BluetoothServer::listen" << "a listen is waiting already";
        return false;
    }
    const uint handle = d->handle;
    KivoBluetooth::BoundedWait wait(d->task->clock());
    d->listenWait = &wait; // the outcome ends it through the server's own connections
    // Listening again after a connection is under way already: its outcome is
    // awaited, and may have been signalled before this call.
    if (!std::exchange(m_relistening, false))
        callTask(d->task, "listen", Qt::QueuedConnection, Q_ARG(uint, handle));
    wait.run(ListenTimeoutMs);
    d->listenWait = nullptr;
    if (wait.timedOut()) {
        qCWarning(logBluetooth()).noquote() << "BluetoothServer::listen" << "no answer to listen within"
                                            << ListenTimeoutMs << "ms" << handle;
        // A late answer then concerns a released handle.
        retireHandle();
        d->lastError = UnknownError;
        emit error(UnknownError);
    }
    return isListening();
}

QBluetoothServiceInfo BluetoothServer::listen(const QBluetoothUuid&, const QString&)
{
    qCWarning(logBluetooth()).noquote() << "BluetoothServer::listen" << "This listen function doesn't work yet!";
    m_taskError.operation = QtBluetoothWCLError::NoSuchHandle;
    return QBluetoothServiceInfo();
}

bool BluetoothServer::isListening() const
{
    return d->listeningSocket && d->listeningSocket->state() == BluetoothSocket::ListeningState;
}

void BluetoothServer::close()
{
    const bool waiting = d->listenWait != nullptr;
    if (waiting)
        d->listenWait->fail();
    if (!waiting && !isListening() && !m_relistening)
        return;
    m_relistening = false;
    retireHandle();
}

void BluetoothServer::retireHandle()
{
    // Releasing the handle destroys the kit's server, which withdraws the
    // service; the task would answer a disconnect of a listening server
    // without closing it.
    qCDebug(logBluetooth()).noquote() << "BluetoothServer::retireHandle" << "closing server" << d->handle;
    d->registerHandle();
}

// Accepted connections -----------------------------------------------------------

void BluetoothServer::accept(uint handle, const QBluetoothDeviceInfo& device)
{
    qCDebug(logBluetooth()).noquote() << "BluetoothServer::accept" << "connected" << handle << d->handle;
    if (handle != d->handle || !d->listeningSocket)
        return;
    BluetoothSocket* socket = d->takeListeningSocket();
    socket->serverConnected(device);
    socket->setParent(this); // until it is taken
    d->pending.append(socket);
    m_watches.insert(socket, connect(socket, &BluetoothSocket::disconnected, this, &BluetoothServer::dropPending));

    // Listen again on a fresh handle without waiting here: the outcome arrives
    // as the task's listening or error for it.
    d->registerHandle();
    m_relistening = true;
    callTask(d->task, "listen", Qt::QueuedConnection, Q_ARG(uint, d->handle));
    emit newConnection();
}

bool BluetoothServer::hasPendingConnections() const
{
    return !d->pending.isEmpty();
}

BluetoothSocket* BluetoothServer::nextPendingConnection()
{
    if (d->pending.isEmpty())
        return nullptr;
    BluetoothSocket* socket = d->pending.takeFirst();
    disconnect(m_watches.take(socket));
    socket->setParent(nullptr);
    return socket;
}

void BluetoothServer::dropPending()
{
    auto* socket = qobject_cast<BluetoothSocket*>(sender());
    if (!socket || !d->pending.removeOne(socket))
        return;
    disconnect(m_watches.take(socket));
    socket->deleteLater(); // it is still emitting the signal that brought us here
}

// Errors and queries ----------------------------------------------------------------

void BluetoothServer::threadError(uint handle, QtBluetoothWCLError taskError)
{
    if (handle != d->handle)
        return;
    m_taskError = taskError;
    if (d->listenWait) {
        d->lastError = UnknownError;
        emit error(UnknownError);
        d->listenWait->fail();
    } else if (m_relistening) {
        // Listening again after a connection failed: nobody waits in listen to hear it.
        m_relistening = false;
        d->lastError = UnknownError;
        emit error(UnknownError);
    }
}

BluetoothServer::Error BluetoothServer::error() const
{
    if (d->lastError != NoError)
        return d->lastError;
    if (m_taskError.isReportedFailure())
        return UnknownError;
    return NoError;
}

QBluetoothAddress BluetoothServer::serverAddress() const
{
    QString text;
    callTask(d->task, "serverAddress", Qt::BlockingQueuedConnection, Q_ARG(uint, d->handle), Q_ARG(QString*, &text));
    return text.isEmpty() ? QBluetoothAddress() : QBluetoothAddress(text);
}

quint16 BluetoothServer::serverPort() const
{
    int port = 0;
    callTask(d->task, "serverPort", Qt::BlockingQueuedConnection, Q_ARG(uint, d->handle), Q_ARG(int*, &port));
    return static_cast<quint16>(port);
}

int BluetoothServer::maxPendingConnections() const
{
    return d->maxPendingConnections;
}

QBluetooth::SecurityFlags BluetoothServer::securityFlags() const
{
    return QBluetooth::SecurityFlags(d->securityFlags);
}
