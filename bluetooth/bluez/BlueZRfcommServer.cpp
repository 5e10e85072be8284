/*
 * Publishes an RFCOMM service and keeps the connections that devices open to it. listen claims a
 * channel, registers a server profile on it and announces itself on a later turn of the event
 * loop. From then on accept turns each offered socket into a connection, which leaves through
 * connectionLeft, radioLost or close. m_connections owns the connections, and these three take one
 * out of the list before reporting it, so a handler sees the list without it. unpublish gives back
 * profile, watch and channel together.
 */
#include "bluetooth/bluez/BlueZRfcommServer.h"

#include "bluetooth/bluez/BlueZBus.h"
#include "bluetooth/bluez/BlueZProfile.h"
#include "bluetooth/bluez/BlueZServerConnection.h"
#include "bluetooth/bluez/BlueZSocketLink.h"
#include "bluetooth/bluez/BlueZWatch.h"
#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtRadio.h"

#include <algorithm>

namespace KivoBluetooth {

namespace {
// Channels another service of the machine holds are skipped; a few tries are enough.
constexpr int ChannelTries = 5;
} // namespace

BlueZRfcommServer::BlueZRfcommServer(std::shared_ptr<BlueZBus> bus)
    : m_bus(std::move(bus))
    , m_context(std::make_unique<QObject>())
{
}

BlueZRfcommServer::~BlueZRfcommServer()
{
    // The profile goes first, so no new link is offered while the connections are dropped. No
    // events are raised.
    unpublish();
    m_connections.clear();
}

int BlueZRfcommServer::setServiceUuid(const QBluetoothUuid& uuid)
{
    // listen hands UUID and name to BlueZ at registration, so they are fixed until the service is
    // closed.
    if (m_state != BtServerState::Closed)
        return BtLinkOpen;
    m_uuid = uuid;
    return BtOk;
}

int BlueZRfcommServer::setServiceName(const QString& name)
{
    if (m_state != BtServerState::Closed)
        return BtLinkOpen;
    // A name of exactly MaxServiceNameLength characters still passes.
    if (name.size() > MaxServiceNameLength)
        return BtInvalidArgument;
    m_name = name;
    return BtOk;
}

int BlueZRfcommServer::setAuthentication(bool on)
{
    return m_settings.setAuthentication(on, m_state != BtServerState::Closed);
}

int BlueZRfcommServer::setEncryption(bool on)
{
    return m_settings.setEncryption(on, m_state != BtServerState::Closed);
}

int BlueZRfcommServer::listen(BtRadio* radio)
{
    if (!radio || !radio->isAvailable())
        return BtRadioUnavailable;
    if (m_state != BtServerState::Closed)
        return BtLinkBusy;
    m_profile = new BlueZProfile(m_bus,
                                 {[this](const QString& path, int fd) { return accept(path, fd); },
                                  [this](const QString& path) {
                                      // BlueZ names only the device, so the connection is found by
                                      // its address. The return is needed: connectionLeft erases
                                      // from the vector this loop is walking.
                                      const QBluetoothAddress from = BlueZBus::addressOfPath(path);
                                      for (const auto& c : m_connections)
                                          if (c->address() == from) {
                                              c->close();
                                              connectionLeft(c.get(), BtRemoteLeft);
                                              return;
                                          }
                                  }},
                                 m_context.get());
    // Returned as it stands when not even the first claim finds a channel.
    int code = BtInvalidArgument;
    quint8 channel = 0;
    // Each failed try moves on: the first asks from channel 1, and if BlueZ turns down 3, then 3
    // is released and the next asks from 4. A lost radio ends the search early, since another
    // channel would not help.
    for (int tries = 0; tries < ChannelTries && code != BtOk && code != BtRadioUnavailable; ++tries) {
        if (channel)
            m_bus->releaseChannel(channel);
        channel = m_bus->claimChannel(static_cast<quint8>(channel + 1));
        // No channel left; code still holds the last registration's failure.
        if (channel == 0)
            break;
        // BlueZ reads Channel as a 16-bit unsigned D-Bus value. A bare quint8 would be sent as a
        // byte, hence the explicit quint16.
        const QVariantMap options{{QStringLiteral("Role"), QStringLiteral("server")},
                                  {QStringLiteral("Name"), m_name},
                                  {QStringLiteral("Channel"), QVariant::fromValue<quint16>(channel)},
                                  {QStringLiteral("RequireAuthentication"), m_settings.authentication()},
                                  {QStringLiteral("RequireAuthorization"), false},
                                  {QStringLiteral("AutoConnect"), false}};
        code = m_profile->registerProfile(m_uuid, options);
    }
    if (code != BtOk) {
        // channel is 0 here if the search ran out of channels.
        m_bus->releaseChannel(channel);
        delete m_profile;
        m_profile = nullptr;
        return code;
    }
    // Published only after success; until then getChannel gives 0.
    m_channel = channel;
    m_watch = new BlueZWatch(m_bus, m_context.get());
    QObject::connect(m_watch, &BlueZWatch::radioLost, m_context.get(), [this] { radioLost(); });
    m_state = BtServerState::Starting;
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            // The radio may have been lost before this turn and the service closed with it; then
            // onListen is not raised.
            if (m_state != BtServerState::Starting)
                return;
            m_state = BtServerState::Listening;
            if (m_events)
                m_events->onListen(this);
        },
        Qt::QueuedConnection);
    return BtOk;
}

bool BlueZRfcommServer::accept(const QString& devicePath, int fd)
{
    if (m_state != BtServerState::Listening)
        return false;
    // The path normally carries the address; the device's properties are asked only when it yields
    // none.
    QBluetoothAddress from = BlueZBus::addressOfPath(devicePath);
    if (from.isNull())
        from = QBluetoothAddress(m_bus->deviceProperties(devicePath).value(QStringLiteral("Address")).toString());
    // The link's callbacks name the connection, which exists only once the link does.
    auto self = std::make_shared<BlueZServerConnection*>(nullptr);
    auto link = std::make_unique<BlueZSocketLink>(
        fd, BlueZSocketLink::Callbacks{[this, self](const QByteArray& bytes) {
                                           // Both callbacks do nothing while *self is still null.
                                           if (m_events && *self)
                                               m_events->onData(this, *self, bytes);
                                       },
                                       [this, self](int reason) {
                                           if (*self)
                                               connectionLeft(*self, reason);
                                       }});
    // In the list before onConnect, so the handler already finds it through connectionCount and
    // connection.
    m_connections.push_back(std::make_unique<BlueZServerConnection>(from, std::move(link)));
    *self = m_connections.back().get();
    if (m_events)
        m_events->onConnect(this, *self);
    return true;
}

void BlueZRfcommServer::connectionLeft(BlueZServerConnection* connection, int reason)
{
    auto found = std::find_if(m_connections.begin(), m_connections.end(),
                              [connection](const auto& c) { return c.get() == connection; });
    // Already taken out and reported by another path.
    if (found == m_connections.end())
        return;
    // Out of the list first, so a close raised by this event does not report it again.
    std::unique_ptr<BlueZServerConnection> leaving = std::move(*found);
    // Erases the emptied slot. leaving keeps the connection alive through the event and destroys
    // it on return.
    m_connections.erase(found);
    if (m_events)
        m_events->onDisconnect(this, leaving.get(), reason);
}

void BlueZRfcommServer::radioLost()
{
    // The list is swapped out whole, so handlers see no connections left and cannot disturb the
    // loop.
    std::vector<std::unique_ptr<BlueZServerConnection>> dropped;
    dropped.swap(m_connections);
    for (auto& connection : dropped) {
        connection->close();
        if (m_events)
            m_events->onDisconnect(this, connection.get(), BtLinkLost);
    }
    // With only the adapter off or away, BlueZ still holds the profile and the service stays as it
    // is. The state is read after the events because a handler may have closed the server.
    if (m_state == BtServerState::Closed || m_bus->hasBlueZ())
        return;
    // BlueZ has gone and with it the service record.
    unpublish();
    m_state = BtServerState::Closed;
    if (m_events)
        m_events->onClosed(this, BtLinkLost);
}

int BlueZRfcommServer::close()
{
    // Also stops a close called from an onDisconnect handler below, which finds the state at
    // Closing.
    if (m_state != BtServerState::Listening)
        return BtNotListening;
    m_state = BtServerState::Closing;
    // Withdrawn before the connections are dropped, so none can be added meanwhile.
    unpublish();
    // Each connection is reported while the close runs, as the stack does.
    std::vector<std::unique_ptr<BlueZServerConnection>> dropped;
    dropped.swap(m_connections);
    for (auto& connection : dropped) {
        // Closing raises no callback, so the event below is the connection's only report.
        connection->close();
        if (m_events)
            m_events->onDisconnect(this, connection.get(), BtLocalDisconnect);
    }
    // Destroyed before the state reads Closed; pointers a handler kept are invalid from here.
    dropped.clear();
    m_state = BtServerState::Closed;
    // Queued, so onClosed arrives after close has returned.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this] {
            if (m_events)
                m_events->onClosed(this, BtLocalDisconnect);
        },
        Qt::QueuedConnection);
    return BtOk;
}

void BlueZRfcommServer::unpublish()
{
    if (m_profile) {
        m_profile->unregisterProfile();
        m_profile->deleteLater();
        m_profile = nullptr;
    }
    if (m_watch) {
        m_watch->deleteLater();
        m_watch = nullptr;
    }
    // The exchange makes the release happen once: with channel 3, the first call passes 3 and a
    // second passes 0.
    m_bus->releaseChannel(m_channel.exchange(0));
}

BtServerState BlueZRfcommServer::state() const
{
    // State and channel are atomics and can be read from another thread; the list of connections
    // is a plain vector and cannot.
    return m_state;
}

int BlueZRfcommServer::connectionCount() const
{
    return static_cast<int>(m_connections.size());
}

BtServerConnection* BlueZRfcommServer::connection(int index)
{
    if (index < 0 || index >= connectionCount())
        return nullptr;
    // Positions shift when a connection leaves: after index 0 goes, the former index 1 takes its
    // place. The server keeps ownership, and the pointer holds until that connection's
    // onDisconnect returns.
    return m_connections[index].get();
}

int BlueZRfcommServer::getChannel(quint8& channel) const
{
    // Gives 0 with BtOk while nothing is published.
    channel = m_channel;
    return BtOk;
}

void BlueZRfcommServer::setEvents(BtRfcommServerEvents* events)
{
    m_events = events;
}

} // namespace KivoBluetooth
