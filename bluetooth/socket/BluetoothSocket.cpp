/*
 * Runs the socket's connection states and passes its input and output to the back end d. A connect
 * goes straight to ConnectingState when the channel is known, or through ServiceLookupState while
 * a discovery agent searches for one. The task's connected, disconnected and error signals then
 * move the state on, after a check that they carry d->handle. The blocking waits are built on the
 * socket's own signals, so they need those task signals to keep arriving while they run.
 */
#include "bluetooth/socket/BluetoothSocket.h"

#include "bluetooth/BoundedWait.h"
#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"
#include "bluetooth/socket/BluetoothSocketPrivate.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"
#include "bluetooth/stack/TaskCall.h"

#include "KivoCommon/LogCategories.h"

#include <QDebug>

using KivoBluetooth::callTask;

namespace {
const char* const InProgressText = "Trying to connect while connection is in progress";
} // namespace

BluetoothSocket::BluetoothSocket(QObject* parent, QtBluetoothWCLTask* task)
    : QIODevice(parent)
    , d(new BluetoothSocketPrivate(this, QtWCLThread::taskOr(task), 0, ClientRegistration))
{
    plumbing();
}

BluetoothSocket::BluetoothSocket(int socketType, QObject* parent, QtBluetoothWCLTask* task)
    : QIODevice(parent)
    , d(new BluetoothSocketPrivate(this, QtWCLThread::taskOr(task), 0, ClientRegistration))
{
    d->socketType = socketType;
    plumbing();
}

// The back end takes a non-zero handle as it is, together with registrationKind. With handle 0 it
// registers a client of its own and the given kind is not used.
BluetoothSocket::BluetoothSocket(int socketType, QObject* parent, uint handle, int registrationKind,
                                 QtBluetoothWCLTask* task)
    : QIODevice(parent)
    , d(new BluetoothSocketPrivate(this, QtWCLThread::taskOr(task), handle, registrationKind))
{
    d->socketType = socketType;
    plumbing();
}

BluetoothSocket::~BluetoothSocket()
{
    qCDebug(logBluetooth()).noquote() << "BluetoothSocket::~BluetoothSocket" << "BluetoothSocket dtor" << d->handle;
    // The back end is also a QObject child of this socket. Deleting it here takes it off the child
    // list, so it is not deleted twice, and it goes while the socket's own members still exist.
    delete d;
}

void BluetoothSocket::plumbing()
{
    // The device is open from construction on, before there is any link, because QIODevice refuses
    // reads and writes on a device that is not open. Whether a link exists is checked later, in
    // the back end's readData and writeData.
    QIODevice::open(ReadWrite);
    // Settles the base class's lazily cached access mode here, so that the
    // first read on another thread does not write it.
    QIODevice::bytesAvailable();
    qCDebug(logBluetooth()).noquote() << "BluetoothSocket::plumbing" << "new BluetoothSocket object" << d->handle;
    QtBluetoothWCLTask* task = d->task;
    // The task announces the links of all its sockets, hence the handle test in each handler. The
    // state changes before the signal goes out, so a slot on connected() already reads
    // ConnectedState.
    connect(task, &QtBluetoothWCLTask::connected, this, [this](uint handle, QBluetoothDeviceInfo) {
        if (handle != d->handle)
            return;
        d->setSocketState(ConnectedState);
        emit connected();
    });
    connect(task, &QtBluetoothWCLTask::disconnected, this, [this](uint handle) {
        if (handle != d->handle)
            return;
        d->setSocketState(UnconnectedState);
        emit disconnected();
    });
    connect(task, &QtBluetoothWCLTask::error, this, &BluetoothSocket::threadError);
}

// Connecting ----------------------------------------------------------------------

void BluetoothSocket::connectToService(const QBluetoothServiceInfo& service, OpenMode mode)
{
    d->resetTaskError();
    const SocketState current = d->state();
    // ServiceLookupState is let through because serviceDiscovered calls this overload while the
    // state is still that of the lookup. The overloads that take an address accept
    // UnconnectedState only.
    if (current != UnconnectedState && current != ServiceLookupState) {
        d->raise(OperationError, QLatin1String(InProgressText));
        return;
    }
    setOpenMode(mode);
    // Zero and negative channels both lead to a lookup. The result of a lookup cannot end up here
    // again, since serviceDiscovered passes on only services with a positive channel.
    if (service.serverChannel() <= 0) {
        qCDebug(logBluetooth()).noquote() << "BluetoothSocket::connectToService" << "no channel number, doing SDP"
                                          << d->handle;
        doDeviceDiscovery(service, mode);
        return;
    }
    // A lookup still running is superseded: its end must not undo this connect.
    dropAgent();
    // This copy is what peerAddress(), peerName() and peerPort() answer from until close()
    // replaces it with an empty one.
    d->service = service;
    d->connectToService(service.device().address(), static_cast<quint16>(service.serverChannel()));
}

void BluetoothSocket::dropAgent()
{
    if (!d->agent)
        return;
    // The member is cleared first, so that a late call of the agent's slots fails their sender
    // test. The agent is deleted later rather than now because this can run inside a slot that the
    // agent's own signal called, where an immediate delete would destroy the object still
    // emitting.
    BluetoothServiceDiscoveryAgent* agent = d->agent;
    d->agent = nullptr;
    agent->disconnect(this);
    agent->deleteLater();
}

void BluetoothSocket::connectToService(const QBluetoothAddress& address, const QBluetoothUuid& uuid, OpenMode mode)
{
    d->resetTaskError();
    if (d->state() != UnconnectedState) {
        d->raise(OperationError, QLatin1String(InProgressText));
        return;
    }
    // The lookup needs no more than the address and the UUID. The open mode is not set here: it
    // travels through d->lookupOpenMode and is applied when the service found comes back to
    // connectToService.
    QBluetoothServiceInfo service;
    service.setDevice(QBluetoothDeviceInfo(address, QString(), 0));
    service.setServiceUuid(uuid);
    doDeviceDiscovery(service, mode);
}

void BluetoothSocket::connectToService(const QBluetoothAddress& address, quint16 channel, OpenMode mode)
{
    d->resetTaskError();
    if (d->state() != UnconnectedState) {
        d->raise(OperationError, QLatin1String(InProgressText));
        return;
    }
    setOpenMode(mode);
    d->connectToService(address, channel);
}

void BluetoothSocket::doDeviceDiscovery(const QBluetoothServiceInfo& service, OpenMode mode)
{
    // The state changes before the agent exists, because serviceDiscovered ignores services
    // reported in any other state.
    d->setSocketState(ServiceLookupState);
    dropAgent();
    qCDebug(logBluetooth()).noquote() << "BluetoothSocket::doDeviceDiscovery" << "doing SDP" << d->handle;
    auto* agent = new BluetoothServiceDiscoveryAgent(this, d->task);
    agent->setRemoteAddress(service.device().address());
    connect(agent, &BluetoothServiceDiscoveryAgent::serviceDiscovered, this, &BluetoothSocket::serviceDiscovered);
    connect(agent, &BluetoothServiceDiscoveryAgent::finished, this, &BluetoothSocket::discoveryFinished);
    // Both members must be set before start(). The slots compare sender() with d->agent, so
    // anything reported earlier would be ignored, and the mode is needed as soon as a service is
    // found.
    d->agent = agent;
    d->lookupOpenMode = mode;
    if (!service.serviceUuid().isNull()) {
        qCDebug(logBluetooth()).noquote() << "BluetoothSocket::doDeviceDiscovery" << "with UUID"
                                          << service.serviceUuid().toString() << d->handle;
        agent->setUuidFilter(service.serviceUuid());
    }
    if (!service.serviceClassUuids().isEmpty())
        agent->setUuidFilter(service.serviceClassUuids());
    agent->start(BluetoothServiceDiscoveryAgent::FullDiscovery);
}

void BluetoothSocket::serviceDiscovered(QBluetoothServiceInfo service)
{
    // Only the running lookup's services count; one without a channel cannot
    // be connected (and would only start another lookup).
    if (sender() != d->agent || d->state() != ServiceLookupState || service.serverChannel() <= 0)
        return;
    qCDebug(logBluetooth()).noquote() << "BluetoothSocket::serviceDiscovered" << "service discovered"
                                      << service.serviceName() << service.serviceUuid().toString()
                                      << service.serverChannel() << d->handle;
    // The lookup ends at the first usable service. Dropping the agent also cuts its finished
    // signal, which would otherwise report ServiceNotFoundError for a connect that is already
    // under way.
    dropAgent();
    connectToService(service, d->lookupOpenMode);
}

void BluetoothSocket::discoveryFinished()
{
    qCDebug(logBluetooth()).noquote() << "BluetoothSocket::discoveryFinished" << "SDP done" << d->handle;
    // The null test covers a direct call of this slot: sender() is then null and would match an
    // agent pointer that is null too.
    if (sender() != d->agent || !d->agent)
        return;
    // Why the lookup found nothing (no radio, say) stays readable.
    if (d->agent->wclErrorOperation() != 0)
        d->setTaskError(QtBluetoothWCLError{d->agent->wclErrorCode(), d->agent->wclErrorOperation()});
    // The agent's error has to be copied before this call, which clears d->agent.
    dropAgent();
    d->raise(ServiceNotFoundError, QStringLiteral("Service not found"));
    d->setSocketState(UnconnectedState);
}

void BluetoothSocket::serverConnected(const QBluetoothDeviceInfo& device)
{
    // The server's link is already up, so the state jumps to ConnectedState without a connect
    // through the task. Only stateChanged is emitted here, not connected().
    d->setSocketState(ConnectedState);
    d->service.setDevice(device);
}

// Closing ---------------------------------------------------------------------------

void BluetoothSocket::disconnectFromService()
{
    close();
}

// QIODevice::close() is not called, which is why the device stays open and bytes already received
// can still be read. The method only asks for the disconnect and returns; the handler in
// plumbing() sets UnconnectedState when the task reports the link down.
void BluetoothSocket::close()
{
    d->resetTaskError();
    if (d->state() == UnconnectedState)
        return;
    qCDebug(logBluetooth()).noquote() << "BluetoothSocket::close" << "closing connection" << d->handle;
    // A lookup still running must not connect after the close.
    dropAgent();
    d->setSocketState(ClosingState);
    d->service = QBluetoothServiceInfo();
    callTask(d->task, "disconnect", Qt::QueuedConnection, Q_ARG(uint, d->handle));
}

// Errors from the task ------------------------------------------------------------

void BluetoothSocket::threadError(uint handle, QtBluetoothWCLError taskError)
{
    if (handle != d->handle)
        return;
    d->setTaskError(taskError);
    // These two kinds concern bytes handed over for sending. The back end drops its queue and
    // raises NetworkError, while the connection state stays as it is until the task reports a
    // disconnect.
    if (taskError.operation == QtBluetoothWCLError::Send || taskError.operation == QtBluetoothWCLError::NotConnected) {
        d->sendFailed();
        return;
    }
    // This error is emitted but not stored as a socket error. error() works it out from the task
    // error saved above, which is why that is saved first.
    emit error(UnknownSocketError);
    // Every other error of a connecting socket is the end of its connect.
    if (d->state() == ConnectingState)
        d->setSocketState(UnconnectedState);
}

// Queries ---------------------------------------------------------------------------

BluetoothSocket::SocketState BluetoothSocket::state() const
{
    return d->state();
}

BluetoothSocket::SocketError BluetoothSocket::error() const
{
    // An error stored by raise() takes precedence. Only without one does a task failure show, and
    // then as UnknownSocketError whatever its code; wclErrorCode() and wclErrorOperation() give
    // the details.
    const SocketError stored = d->socketError();
    if (stored != NoSocketError)
        return stored;
    if (d->taskError().isReportedFailure())
        return UnknownSocketError;
    return NoSocketError;
}

QString BluetoothSocket::errorString() const
{
    return d->errorString();
}

int BluetoothSocket::socketType() const
{
    return d->socketType;
}

QBluetoothAddress BluetoothSocket::peerAddress() const
{
    return d->service.device().address();
}

QString BluetoothSocket::peerName() const
{
    return d->service.device().name();
}

int BluetoothSocket::peerPort() const
{
    return d->service.serverChannel();
}

QBluetoothAddress BluetoothSocket::localAddress() const
{
    return BluetoothLocalDevice(nullptr, d->task).address();
}

QString BluetoothSocket::localName() const
{
    return BluetoothLocalDevice(nullptr, d->task).name();
}

bool BluetoothSocket::setSocketDescriptor(int, int, SocketState, OpenMode)
{
    return false;
}

int BluetoothSocket::wclErrorCode() const
{
    return d->taskError().code;
}

int BluetoothSocket::wclErrorOperation() const
{
    return d->taskError().operation;
}

// The device --------------------------------------------------------------------------

qint64 BluetoothSocket::bytesAvailable() const
{
    // Received bytes can sit in two places: the back end's buffer and the one QIODevice fills by
    // reading ahead. With 20 bytes in the first and 10 in the second the answer is 30.
    return d->bytesAvailable() + QIODevice::bytesAvailable();
}

qint64 BluetoothSocket::bytesToWrite() const
{
    return d->bytesToWrite();
}

bool BluetoothSocket::canReadLine() const
{
    // Both buffers are searched because a line may begin in the base class's buffer and have its
    // line feed still in the back end's.
    return d->receivedLineFeed() || QIODevice::canReadLine();
}

qint64 BluetoothSocket::readData(char* data, qint64 maxSize)
{
    return d->readData(data, maxSize);
}

qint64 BluetoothSocket::writeData(const char* data, qint64 size)
{
    return d->writeData(data, size);
}

bool BluetoothSocket::waitForReadyRead(int msecs)
{
    // Only the back end's buffer counts here. Bytes that QIODevice has already read ahead do not
    // end the wait.
    if (d->bytesAvailable() > 0)
        return true;
    if (d->state() != ConnectedState) {
        d->raise(OperationError, QStringLiteral("Cannot read while not connected"));
        return false;
    }
    if (openMode() & Unbuffered)
        return true;
    // The lambdas refer to the local wait, so they are connected with its context object as
    // receiver. Qt removes the connections when that object is destroyed.
    KivoBluetooth::BoundedWait wait(d->task->clock());
    connect(this, &QIODevice::readyRead, wait.context(), [&wait] { wait.succeed(); });
    connect(this, &BluetoothSocket::disconnected, wait.context(), [&wait] { wait.fail(); });
    wait.run(msecs);
    // The buffer decides, not the way the wait ended. If a slot on readyRead has already taken the
    // bytes, the result is false.
    return d->bytesAvailable() > 0;
}

bool BluetoothSocket::waitForBytesWritten(int msecs)
{
    if (d->state() != ConnectedState) {
        d->raise(OperationError, QStringLiteral("not connected"));
        return false;
    }
    // This counts queued bytes only, not the chunk already handed to the task. After a write of
    // 3000 bytes and a first chunk of 1024 it is 1976.
    if (d->bytesToWrite() == 0)
        return true;
    KivoBluetooth::BoundedWait wait(d->task->clock());
    // One bytesWritten is enough, so true means that some bytes were handed over, not that the
    // queue is empty. A caller that wants it empty has to repeat the call until bytesToWrite() is
    // 0.
    connect(this, &QIODevice::bytesWritten, wait.context(), [&wait] { wait.succeed(); });
    connect(this, &BluetoothSocket::disconnected, wait.context(), [&wait] { wait.fail(); });
    // The name error belongs to both a getter and a signal, so the overload has to be picked by
    // its argument. Errors other than NetworkError leave the wait running.
    connect(this, QOverload<SocketError>::of(&BluetoothSocket::error), wait.context(), [&wait](SocketError e) {
        if (e == NetworkError)
            wait.fail(); // the bytes were dropped
    });
    return wait.run(msecs);
}

// Debug texts --------------------------------------------------------------------------

QString socketStateToDebug(BluetoothSocket::SocketState state)
{
    switch (state) {
    case BluetoothSocket::UnconnectedState:
        return QStringLiteral("BluetoothSocket::UnconnectedState");
    case BluetoothSocket::ServiceLookupState:
        return QStringLiteral("BluetoothSocket::ServiceLookupState");
    case BluetoothSocket::ConnectingState:
        return QStringLiteral("BluetoothSocket::ConnectingState");
    case BluetoothSocket::ConnectedState:
        return QStringLiteral("BluetoothSocket::ConnectedState");
    case BluetoothSocket::BoundState:
        return QStringLiteral("BluetoothSocket::BoundState");
    case BluetoothSocket::ListeningState:
        return QStringLiteral("BluetoothSocket::ListeningState");
    case BluetoothSocket::ClosingState:
        return QStringLiteral("BluetoothSocket::ClosingState");
    }
    // Reached by a value outside the enumeration, which is printed as its number: 9 gives
    // "BluetoothSocket::SocketState(9)".
    return QStringLiteral("BluetoothSocket::SocketState(%1)").arg(int(state));
}

QString socketErrorToDebug(BluetoothSocket::SocketError error)
{
    switch (error) {
    case BluetoothSocket::UnknownSocketError:
        return QStringLiteral("BluetoothSocket::UnknownSocketError");
    case BluetoothSocket::HostNotFoundError:
        return QStringLiteral("BluetoothSocket::HostNotFoundError");
    case BluetoothSocket::NetworkError:
        return QStringLiteral("BluetoothSocket::NetworkError");
    case BluetoothSocket::ServiceNotFoundError:
        return QStringLiteral("BluetoothSocket::ServiceNotFoundError");
    // These two have no name of their own in the output. They print as
    // "BluetoothSocket::SocketError(-2)" and "BluetoothSocket::SocketError(19)".
    case BluetoothSocket::NoSocketError:
    case BluetoothSocket::OperationError:
        break;
    }
    return QStringLiteral("BluetoothSocket::SocketError(%1)").arg(int(error));
}

QDebug operator<<(QDebug debug, BluetoothSocket::SocketState state)
{
    // The saver restores the stream's quoting and spacing on return, so the settings below do not
    // affect what the caller prints next.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << socketStateToDebug(state);
    return debug;
}

QDebug operator<<(QDebug debug, BluetoothSocket::SocketError error)
{
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << socketErrorToDebug(error);
    return debug;
}
