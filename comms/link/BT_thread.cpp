#include "comms/link/BT_thread.h"

#include "comms/link/AvailabilityWait.h"
#include "comms/link/KivoBluetoothConnection.h"

#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/server/BluetoothServer.h"
#include "bluetooth/socket/BluetoothSocket.h"

#include "KivoCommon/LogCategories.h"

#include <QMetaType>
#include <QThread>

#include <algorithm>
#include <future>

namespace KivoComms {

BT_thread::BT_thread(KivoBluetoothConnection* owner, QtBluetoothWCLTask* task)
    : m_owner(owner)
    , m_task(task)
    , m_availability(new AvailabilityWait(task, this))
{
    qRegisterMetaType<BluetoothSocket*>("BluetoothSocket*");
    qRegisterMetaType<KivoWheelchair>("KivoComms::KivoWheelchair");
    qRegisterMetaType<QBluetoothAddress>("QBluetoothAddress");
    connect(m_availability, &AvailabilityWait::found, this, [this] {
        if (!isAborted())
            emit device_available();
    });
    qCDebug(logTransportBt()).noquote() << kivoTag("KivoComms::BT_thread::BT_thread", 78);
}

BT_thread::~BT_thread()
{
    qCDebug(logTransportBt()).noquote() << kivoTag("KivoComms::BT_thread::~BT_thread", 82);
    for (BluetoothSocket* socket : m_incoming.takeAll())
        delete socket;
    delete m_socket.exchange(nullptr);
    delete m_server;
}

bool BT_thread::isWaiting() const
{
    return m_availability->isWaiting();
}

void BT_thread::setIncomingFilter(IncomingFilter filter)
{
    std::lock_guard<std::mutex> lock(m_filterMutex);
    m_filter = std::move(filter);
}

qint64 BT_thread::unsentBytes() const
{
    BluetoothSocket* current = m_socket.load();
    return m_unsent.load() + (current ? current->bytesToWrite() : 0);
}

// Stopping --------------------------------------------------------------------------

bool BT_thread::stopFromOutside(int waitMs)
{
    m_aborted.store(true);
    if (KivoBluetoothConnection* current = owner()) {
        current->setQuit(true);
        // A transfer in progress ends at its next look at the quit flag.
        std::lock_guard<std::mutex> io(current->ioLock());
    }
    if (QThread::currentThread() == thread()) {
        stopOnLinkThread();
        return true;
    }
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> stopped = done->get_future();
    QMetaObject::invokeMethod(
        this,
        [this, done] {
            stopOnLinkThread();
            done->set_value();
        },
        Qt::QueuedConnection);
    return stopped.wait_for(std::chrono::milliseconds(waitMs)) == std::future_status::ready;
}

void BT_thread::stop()
{
    m_aborted.store(true);
    stopOnLinkThread();
}

void BT_thread::stopOnLinkThread()
{
    m_aborted.store(true);
    blockSignals(true);
    KivoBluetoothConnection* current = owner();
    if (current) {
        current->setQuit(true);
        std::lock_guard<std::mutex> io(current->ioLock());
    }
    closeLink();
    cancelListening();
    m_availability->cancel();
}

// Connecting -----------------------------------------------------------------------

void BT_thread::do_connect(QBluetoothAddress address)
{
    if (isAborted())
        return;
    KivoBluetoothConnection* current = owner();
    // A transfer in progress ends before its socket is replaced.
    std::lock_guard<std::mutex> io(current->ioLock());
    qCDebug(logTransportBt()).noquote() << kivoTag("KivoComms::BT_thread::do_connect", 127) << "connecting to device";
    if (BluetoothSocket* previous = m_socket.exchange(nullptr))
        dropSocket(previous);
    m_connected.store(false);
    auto* socket = new BluetoothSocket(BluetoothSocket::RfcommProtocol, nullptr, m_task);
    m_socket.store(socket);
    m_socketLinks.push_back(connect(socket, &BluetoothSocket::connected, this, &BT_thread::slot_connected));
    m_socketLinks.push_back(connect(socket, QOverload<BluetoothSocket::SocketError>::of(&BluetoothSocket::error), this,
                                    &BT_thread::slot_connected));
    watchDisconnect(socket);
    watchMedium(socket);
    m_target = address;
    if (m_retry)
        socket->connectToService(address, KivoBluetoothConnection::FallbackChannel, QIODevice::ReadWrite);
    else
        socket->connectToService(address, KivoBluetoothConnection::serviceUuid(), QIODevice::ReadWrite);
}

void BT_thread::slot_connected()
{
    if (isAborted()) {
        closeLink();
        return;
    }
    BluetoothSocket* current = m_socket.load();
    auto* from = qobject_cast<BluetoothSocket*>(sender());
    // A report of a socket given up already.
    if (!current || (from && from != current))
        return;
    connectFinished(current);
}

void BT_thread::connectFinished(BluetoothSocket* socket)
{
    const BluetoothSocket::SocketError error = socket->error();
    const bool up = socket->state() == BluetoothSocket::ConnectedState;
    qCDebug(logTransportBt()).noquote() << kivoTag("KivoComms::BT_thread::slot_connected", 158)
                                        << socketErrorToDebug(up ? BluetoothSocket::NoSocketError : error);
    if (!up && !m_retry && error == BluetoothSocket::ServiceNotFoundError) {
        m_retry = true;
        qCDebug(logTransportBt()).noquote() << kivoTag("KivoComms::BT_thread::slot_connected", 163)
                                            << "service not found, try connecting with hard-coded channel";
        QMetaObject::invokeMethod(this, "do_connect", Qt::QueuedConnection, Q_ARG(QBluetoothAddress, m_target));
        m_socket.store(nullptr);
        dropSocket(socket);
        return;
    }
    m_retry = false;
    m_target = QBluetoothAddress();
    for (const QMetaObject::Connection& link : m_socketLinks)
        QObject::disconnect(link);
    m_socketLinks.clear();
    m_connected.store(up);
    if (!up) {
        m_socket.store(nullptr);
        dropSocket(socket);
    }
    emit connected(up, true);
}

void BT_thread::watchDisconnect(BluetoothSocket* socket)
{
    QObject::disconnect(m_disconnectWatch);
    m_disconnectWatch = connect(socket, &BluetoothSocket::disconnected, this, [this] {
        // The chair went away: the connection winds down in order.
        if (KivoBluetoothConnection* current = owner())
            current->disconnect();
    });
}

void BT_thread::watchMedium(BluetoothSocket* socket)
{
    // Direct: the waiting transfer wakes as the bytes come, on whichever thread.
    auto wake = [this] { m_medium.notify(); };
    connect(socket, &QIODevice::readyRead, this, wake, Qt::DirectConnection);
    connect(socket, &QIODevice::bytesWritten, this, wake, Qt::DirectConnection);
}

void BT_thread::dropSocket(BluetoothSocket* socket)
{
    socket->disconnect(this);
    // Deleting it releases its handle, which closes the link.
    socket->deleteLater();
}

// Taking the link down ----------------------------------------------------------------

void BT_thread::do_disconnect()
{
    if (isAborted())
        return;
    disconnect_callback();
}

void BT_thread::disconnect_callback()
{
    closeLink();
    emit disconnected();
}

void BT_thread::closeLink()
{
    KivoBluetoothConnection* current = owner();
    if (current)
        current->setQuit(true);
    std::unique_lock<std::mutex> io;
    if (current)
        io = std::unique_lock<std::mutex>(current->ioLock());
    for (const QMetaObject::Connection& link : m_socketLinks)
        QObject::disconnect(link);
    m_socketLinks.clear();
    m_retry = false;
    if (BluetoothSocket* socket = m_socket.exchange(nullptr))
        dropSocket(socket);
    m_connected.store(false);
}

// Writing -------------------------------------------------------------------------------

void BT_thread::write(QByteArray data)
{
    if (isAborted())
        return;
    m_unsent.fetch_add(data.size());
    QMetaObject::invokeMethod(this, "write_data", Qt::QueuedConnection, Q_ARG(QByteArray, data));
}

void BT_thread::write_data(QByteArray data)
{
    BluetoothSocket* current = m_socket.load();
    if (!isAborted() && current)
        current->write(data);
    // Counted down only once the socket holds the bytes, so they are never
    // out of sight of unsentBytes().
    m_unsent.fetch_sub(data.size());
}

// Listening -----------------------------------------------------------------------------

void BT_thread::do_listen()
{
    if (isAborted())
        return;
    if (m_server)
        retireServer(m_server);
    auto* server = new BluetoothServer(BluetoothSocket::RfcommProtocol, this, m_task);
    m_server = server;
    connect(server, &BluetoothServer::newConnection, this, &BT_thread::acceptPending);
    // The wait runs a local event loop: a cancel or stop may come meanwhile,
    // and the server is then deleted here, not under the wait.
    BluetoothServer* const outer = m_serverInListen;
    m_serverInListen = server;
    const bool listening = server->listen(QBluetoothAddress(), 0);
    m_serverInListen = outer;
    if (m_server != server) {
        server->deleteLater();
        return;
    }
    emit this->listening(listening);
}

void BT_thread::acceptPending()
{
    auto* server = qobject_cast<BluetoothServer*>(sender());
    if (!server || server != m_server)
        return;
    BluetoothSocket* socket = server->nextPendingConnection();
    if (!socket)
        return;
    if (socket->error() != BluetoothSocket::NoSocketError) {
        socket->deleteLater();
        return;
    }
    QString reason;
    const QBluetoothAddress address = socket->peerAddress();
    if (!isAborted() && !mayStay(address, reason)) {
        qCWarning(logTransportBt()).noquote() << "KivoComms::BT_thread::do_incoming_connection"
                                              << "incoming link from" << address.toString() << "refused:" << reason;
        socket->deleteLater();
        return;
    }
    do_incoming_connection(socket);
}

bool BT_thread::mayStay(const QBluetoothAddress& address, QString& reason)
{
    // Only a key the user paired with holds the link key the link was made with.
    const BluetoothLocalDevice local(nullptr, m_task);
    if (!local.isValid() || local.pairingStatus(address) != BluetoothLocalDevice::Paired) {
        reason = QStringLiteral("the device is not paired");
        return false;
    }
    IncomingFilter filter;
    {
        std::lock_guard<std::mutex> lock(m_filterMutex);
        filter = m_filter;
    }
    if (filter && !filter(address)) {
        reason = QStringLiteral("no connection expects this chair");
        return false;
    }
    return true;
}

void BT_thread::do_incoming_connection(BluetoothSocket* con)
{
    if (!con)
        return;
    if (isAborted()) {
        delete con;
        return;
    }
    const QString address = con->peerAddress().toString();
    const KivoWheelchair chair{con->peerName().toStdString(), address.toStdString(), KivoWheelchair::Bluetooth, 0};
    m_incoming.add(con, chair,
                   connect(con, &BluetoothSocket::disconnected, this, [this, con] { incomingLost(con); }));
    emit new_connection(chair);
}

void BT_thread::incomingLost(BluetoothSocket* socket)
{
    const std::optional<KivoWheelchair> chair = m_incoming.remove(socket);
    if (!chair)
        return;
    socket->deleteLater(); // it is still emitting the signal that brought us here
    emit connection_lost(*chair);
}

BluetoothSocket* BT_thread::takeIncoming(const QString& address)
{
    return m_incoming.take(address);
}

void BT_thread::adoptIncoming(BluetoothSocket* socket)
{
    if (BluetoothSocket* previous = m_socket.exchange(socket))
        QMetaObject::invokeMethod(previous, "deleteLater", Qt::QueuedConnection);
    m_gate.arm();
    m_connected.store(true);
    watchDisconnect(socket);
    watchMedium(socket);
}

void BT_thread::do_cancel_listen()
{
    if (isAborted())
        return;
    cancelListening();
}

void BT_thread::cancelListening()
{
    if (m_server)
        retireServer(m_server);
    for (BluetoothSocket* socket : m_incoming.takeAll())
        socket->deleteLater();
    emit listening(false);
}

void BT_thread::retireServer(BluetoothServer* server)
{
    if (server == m_server)
        m_server = nullptr;
    server->disconnect(this);
    // A listen still waiting for this server ends now and deletes it itself.
    server->close();
    if (server != m_serverInListen)
        server->deleteLater();
}

bool BT_thread::cancelListen(int waitMs)
{
    if (QThread::currentThread() == thread()) {
        do_cancel_listen();
        return true;
    }
    auto cancelled = std::make_shared<ReadyFlag>();
    QMetaObject::invokeMethod(
        this,
        [this, cancelled] {
            do_cancel_listen();
            cancelled->set();
        },
        Qt::QueuedConnection);
    return cancelled->wait(std::chrono::milliseconds(waitMs));
}

bool BT_thread::handOver(BluetoothSocket* socket, QThread* target, int waitMs)
{
    if (socket->thread() == QThread::currentThread()) {
        move_to_thread(socket, target);
        return socket->thread() == target;
    }
    if (socket->thread() != thread()) {
        QMetaObject::invokeMethod(socket, "deleteLater", Qt::QueuedConnection);
        return false;
    }
    // A bounded wait in place of a blocking call: if the link thread is stuck,
    // the move it makes later must not hand a socket to a connection that is
    // gone, so it deletes the socket instead.
    struct Move
    {
        std::mutex mutex;
        bool abandoned = false;
        bool moved = false;
        ReadyFlag done;
    };
    auto move = std::make_shared<Move>();
    QMetaObject::invokeMethod(
        this,
        [this, move, socket, target] {
            std::lock_guard<std::mutex> lock(move->mutex);
            if (move->abandoned) {
                delete socket;
                return;
            }
            move_to_thread(socket, target);
            move->moved = socket->thread() == target;
            move->done.set();
        },
        Qt::QueuedConnection);
    move->done.wait(std::chrono::milliseconds(waitMs));
    std::lock_guard<std::mutex> lock(move->mutex);
    if (!move->done.isSet()) {
        move->abandoned = true;
        return false;
    }
    if (!move->moved)
        QMetaObject::invokeMethod(socket, "deleteLater", Qt::QueuedConnection);
    return move->moved;
}

bool BT_thread::flush(int waitMs)
{
    auto done = std::make_shared<ReadyFlag>();
    QMetaObject::invokeMethod(
        this, [done] { done->set(); }, Qt::QueuedConnection);
    return done->wait(std::chrono::milliseconds(waitMs));
}

// The rest ---------------------------------------------------------------------------------

void BT_thread::move_to_thread(BluetoothSocket* socket, QThread* target)
{
    if (socket && target)
        socket->moveToThread(target);
}

void BT_thread::start()
{
    m_started.set();
}

void BT_thread::create_connection(int descriptor)
{
    if (isAborted())
        return;
    auto* socket = new BluetoothSocket(BluetoothSocket::RfcommProtocol, nullptr, m_task);
    // Adopting a descriptor is not supported by the program's sockets.
    if (!socket->setSocketDescriptor(descriptor, BluetoothSocket::RfcommProtocol))
        socket->deleteLater();
}

void BT_thread::await_availability_in_thread()
{
    if (isAborted())
        return;
    if (isConnected()) {
        emit device_available();
        return;
    }
    KivoBluetoothConnection* current = owner();
    if (!current)
        return;
    m_availability->start(QBluetoothAddress(QString::fromStdString(current->chair().address)));
}

void BT_thread::cancelAvailabilityWait()
{
    QMetaObject::invokeMethod(
        this, [this] { m_availability->cancel(); }, Qt::QueuedConnection);
}

} // namespace KivoComms
