#pragma once

#include "bluetooth/kit/BtRfcommClient.h"
#include "bluetooth/kit/BtRfcommServer.h"
#include "bluetooth/stack/ConnectAttempt.h"

#include <QHash>
#include <QList>

#include <atomic>
#include <memory>
#include <optional>

namespace KivoBluetooth {

// The task's registered links, each known by a handle. Handles come from a
// counter, never 0 and never one in use, so two live links cannot share one
// (folding object addresses could). A second map finds the handle of the kit
// object that raised an event. Registration and lookups: Bluetooth-stack
// thread only; reserveHandle: any thread.
class LinkRegistry
{
public:
    struct ClientLink
    {
        std::unique_ptr<BtRfcommClient> client;
        std::unique_ptr<ConnectAttempt> attempt;
        bool keepAwakeHeld = false; // this link has asked to keep the machine awake
    };

    struct ServerLink
    {
        std::unique_ptr<BtRfcommServer> server;
        bool keepAwakeHeld = false;
    };

    // A handle for a caller that is not a link (a discovery agent, the local
    // device), so that its error reports cannot be mistaken for a link's.
    uint reserveHandle();

    uint addClient(ClientLink link);
    uint addServer(ServerLink link);

    ClientLink* client(uint handle);
    ServerLink* server(uint handle);
    // 0 when the object is not registered.
    uint handleOf(const BtRfcommClient* client) const;
    uint handleOf(const BtRfcommServer* server) const;

    std::optional<ClientLink> takeClient(uint handle);
    std::optional<ServerLink> takeServer(uint handle);

    QList<uint> clientHandles() const;
    QList<uint> serverHandles() const;

private:
    uint nextFreeHandle();

    std::atomic<uint> m_counter{0};
    QHash<uint, std::shared_ptr<ClientLink>> m_clients;
    QHash<uint, std::shared_ptr<ServerLink>> m_servers;
    QHash<const BtRfcommClient*, uint> m_clientHandles;
    QHash<const BtRfcommServer*, uint> m_serverHandles;
};

} // namespace KivoBluetooth
