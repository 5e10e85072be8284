/*
 * Simulates a listening service and the connections made to it. listen() takes a channel and adds
 * the server to the world's list; connectIn() then passes a peer to the server's queue, where
 * accept() wraps it in a link and a connection that the server owns. A connection ends through
 * connectionLeft() or close(), and both take it out of m_connections before they report it. The
 * service's settings are written under the world's mutex because service() is read with that mutex
 * held.
 */
#include "bluetooth/sim/SimRfcommServer.h"

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/sim/SimLink.h"
#include "bluetooth/sim/SimWorld.h"

#include <algorithm>
#include <utility>

namespace KivoBluetooth {

SimServerConnection::SimServerConnection(std::shared_ptr<SimWorld> world, std::shared_ptr<SimLink> link)
    : m_world(std::move(world))
    , m_link(std::move(link))
{
}

// The link's callbacks hold a raw pointer to this connection, so the link is detached whichever
// way the connection ends.
SimServerConnection::~SimServerConnection()
{
    m_link->detachProgram();
}

QBluetoothAddress SimServerConnection::address() const
{
    return m_link->remoteAddress();
}

int SimServerConnection::write(const QByteArray& bytes)
{
    // Depends on the link, not on the server's state. A write refused here is not counted.
    if (!m_link->isOpen())
        return BtNotConnected;
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        ++m_world->stats.writes;
        SimWorld::Device* device = m_world->device(m_link->remoteAddress());
        // The failures belong to the device, so incoming connections and outgoing links to one
        // address draw on the same queue. A failed write sends nothing.
        if (device && !device->writeFailures.empty()) {
            const int code = device->writeFailures.front();
            device->writeFailures.pop_front();
            return code;
        }
    }
    m_link->toPeer(bytes);
    return BtOk;
}

SimRfcommServer::SimRfcommServer(std::shared_ptr<SimWorld> world)
    : m_world(std::move(world))
    , m_queue(m_world->clock)
{
}

SimRfcommServer::~SimRfcommServer()
{
    // The world's list holds a raw pointer to this server, so it must be gone before the object
    // is.
    unpublish();
    m_connections.clear(); // each tells its peer the link is gone
}

int SimRfcommServer::setServiceUuid(const QBluetoothUuid& uuid)
{
    if (m_state != BtServerState::Closed)
        return BtLinkOpen;
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_uuid = uuid;
    return BtOk;
}

int SimRfcommServer::setServiceName(const QString& name)
{
    if (m_state != BtServerState::Closed)
        return BtLinkOpen;
    // The limit is inclusive and counts UTF-16 units, as QString::size() does.
    if (name.size() > MaxServiceNameLength)
        return BtInvalidArgument;
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_name = name;
    return BtOk;
}

int SimRfcommServer::setAuthentication(bool on)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_settings.setAuthentication(on, m_state != BtServerState::Closed);
}

int SimRfcommServer::setEncryption(bool on)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_settings.setEncryption(on, m_state != BtServerState::Closed);
}

int SimRfcommServer::listen(BtRadio* radio)
{
    if (!radio || !radio->isAvailable())
        return BtRadioUnavailable;
    if (m_state != BtServerState::Closed)
        return BtLinkBusy;
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        // A scripted failure or stall is used up by one listen(). The failure leaves the server
        // Closed; the stall leaves it Starting, without a channel, an entry in the world's list or
        // an onListen event.
        if (m_world->listenFailure != 0)
            return std::exchange(m_world->listenFailure, 0);
        if (std::exchange(m_world->listenStall, false)) {
            m_state = BtServerState::Starting;
            return BtOk;
        }
        // The channel is chosen and the server listed under one lock, so no other server's
        // listen() can come between the two steps.
        m_channel = m_world->freeChannel();
        m_world->servers.push_back(this);
    }
    m_state = BtServerState::Starting;
    // The server is already in the world's list here, but accept() turns peers away until this
    // task sets Listening.
    m_queue.post([this] {
        if (m_state != BtServerState::Starting)
            return;
        m_state = BtServerState::Listening;
        if (m_events)
            m_events->onListen(this);
    });
    return BtOk;
}

int SimRfcommServer::close()
{
    if (m_state != BtServerState::Listening)
        return BtNotListening;
    // Stays Closing through the loop, so a handler that calls close() gets BtNotListening and one
    // that calls listen() gets BtLinkBusy.
    m_state = BtServerState::Closing;
    unpublish();
    // Each connection is reported while the close runs, as the stack does.
    std::vector<std::unique_ptr<SimServerConnection>> dropped;
    // Emptying the list first makes connectionCount() 0 inside the handlers, and a
    // connectionLeft() for one of these connections finds nothing to report a second time.
    dropped.swap(m_connections);
    for (auto& connection : dropped) {
        connection->link().closeFromProgram();
        if (m_events)
            m_events->onDisconnect(this, connection.get(), BtLocalDisconnect);
    }
    // The pointers passed to onDisconnect are valid up to here; a handler must not keep them.
    dropped.clear();
    m_state = BtServerState::Closed;
    m_queue.post([this] {
        if (m_events)
            m_events->onClosed(this, BtLocalDisconnect);
    });
    return BtOk;
}

// Has no effect on the list when the server isn't in it, so the destructor can run it after
// close() or without any listen().
void SimRfcommServer::unpublish()
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    auto& servers = m_world->servers;
    servers.erase(std::remove(servers.begin(), servers.end(), this), servers.end());
    m_channel = 0;
}

BtServerState SimRfcommServer::state() const
{
    return m_state;
}

int SimRfcommServer::connectionCount() const
{
    return static_cast<int>(m_connections.size());
}

BtServerConnection* SimRfcommServer::connection(int index)
{
    // Indexes follow the order of acceptance and shift when an earlier connection leaves: of
    // three, losing index 0 moves the last from 2 to 1.
    if (index < 0 || index >= connectionCount())
        return nullptr;
    return m_connections[index].get();
}

int SimRfcommServer::getChannel(quint8& channel) const
{
    // Gives 0, still with BtOk, before a channel is assigned and after the server is unpublished.
    channel = m_channel;
    return BtOk;
}

void SimRfcommServer::setEvents(BtRfcommServerEvents* events)
{
    m_events = events;
}

SimListeningService SimRfcommServer::service() const
{
    return {m_uuid, m_name, m_channel, m_settings.authentication(), m_settings.encryption()};
}

void SimRfcommServer::connectIn(const QBluetoothAddress& address, std::shared_ptr<SimPeer> peer)
{
    // The task shares ownership of the peer while it waits. Whether the server is listening is
    // checked when the task runs, so a close() in between turns the peer away.
    m_queue.post([this, address, peer] { accept(address, peer); });
}

void SimRfcommServer::accept(const QBluetoothAddress& address, std::shared_ptr<SimPeer> peer)
{
    if (m_state != BtServerState::Listening) {
        // The peer is told through closed() although no link was made for it, and the program gets
        // no event.
        if (peer)
            peer->closed();
        return;
    }
    auto link = std::make_shared<SimLink>(address, std::move(peer));
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        m_world->addLink(link);
    }
    m_connections.push_back(std::make_unique<SimServerConnection>(m_world, link));
    // Stays valid when the vector grows or shifts, because that moves the unique_ptrs and not the
    // connections they own.
    SimServerConnection* connection = m_connections.back().get();
    link->attach(&m_queue, {[this, connection](const QByteArray& bytes) {
                                if (m_events)
                                    m_events->onData(this, connection, bytes);
                            },
                            [this, connection](int reason) { connectionLeft(connection, reason); }});
    if (m_events)
        m_events->onConnect(this, connection);
}

void SimRfcommServer::connectionLeft(SimServerConnection* connection, int reason)
{
    auto found = std::find_if(m_connections.begin(), m_connections.end(),
                              [connection](const auto& c) { return c.get() == connection; });
    // Not found when close() has already taken the connection out.
    if (found == m_connections.end())
        return;
    // Out of the list first, so a close raised by this event does not report it again.
    std::unique_ptr<SimServerConnection> leaving = std::move(*found);
    m_connections.erase(found);
    // leaving keeps the connection alive during the event and destroys it on return, so the
    // handler must not store the pointer.
    if (m_events)
        m_events->onDisconnect(this, leaving.get(), reason);
}

} // namespace KivoBluetooth
