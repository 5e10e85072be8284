/*
 * Keeps two maps each for clients and servers: handle to link, and kit object to handle. Adding
 * and taking a link update both maps together, so a lookup in either direction agrees with the
 * other. Clients and servers draw their handles from the same counter.
 */
#include "bluetooth/stack/LinkRegistry.h"

namespace KivoBluetooth {

uint LinkRegistry::reserveHandle()
{
    uint handle = 0;
    // After 4294967295 the counter wraps to 0, and the loop goes round once more and returns 1.
    while (handle == 0)
        handle = ++m_counter; // 0 is skipped when the counter wraps
    return handle;
}

uint LinkRegistry::nextFreeHandle()
{
    uint handle = reserveHandle();
    // After a wrap a long-lived link may still hold a low number. If client 1 and server 2 are
    // live, the next handle is 3.
    while (m_clients.contains(handle) || m_servers.contains(handle))
        handle = reserveHandle();
    return handle;
}

uint LinkRegistry::addClient(ClientLink link)
{
    const uint handle = nextFreeHandle();
    // Must come before the move below, which leaves link.client null.
    m_clientHandles.insert(link.client.get(), handle);
    m_clients.insert(handle, std::make_shared<ClientLink>(std::move(link)));
    return handle;
}

uint LinkRegistry::addServer(ServerLink link)
{
    const uint handle = nextFreeHandle();
    m_serverHandles.insert(link.server.get(), handle);
    m_servers.insert(handle, std::make_shared<ServerLink>(std::move(link)));
    return handle;
}

LinkRegistry::ClientLink* LinkRegistry::client(uint handle)
{
    const auto found = m_clients.constFind(handle);
    // The link sits in its own heap block, so the pointer outlives changes to other entries, but
    // not the taking of this one.
    return found == m_clients.constEnd() ? nullptr : found->get();
}

LinkRegistry::ServerLink* LinkRegistry::server(uint handle)
{
    const auto found = m_servers.constFind(handle);
    return found == m_servers.constEnd() ? nullptr : found->get();
}

uint LinkRegistry::handleOf(const BtRfcommClient* client) const
{
    return m_clientHandles.value(client, 0);
}

uint LinkRegistry::handleOf(const BtRfcommServer* server) const
{
    return m_serverHandles.value(server, 0);
}

std::optional<LinkRegistry::ClientLink> LinkRegistry::takeClient(uint handle)
{
    const auto found = m_clients.find(handle);
    if (found == m_clients.end())
        return std::nullopt;
    // Moved out before the erase, which destroys the emptied entry.
    ClientLink link = std::move(**found);
    m_clients.erase(found);
    // The move changed the owner but not the object's address, so it still serves as the key.
    m_clientHandles.remove(link.client.get());
    return link;
}

std::optional<LinkRegistry::ServerLink> LinkRegistry::takeServer(uint handle)
{
    const auto found = m_servers.find(handle);
    if (found == m_servers.end())
        return std::nullopt;
    ServerLink link = std::move(**found);
    m_servers.erase(found);
    m_serverHandles.remove(link.server.get());
    return link;
}

QList<uint> LinkRegistry::clientHandles() const
{
    return m_clients.keys();
}

QList<uint> LinkRegistry::serverHandles() const
{
    return m_servers.keys();
}

} // namespace KivoBluetooth
