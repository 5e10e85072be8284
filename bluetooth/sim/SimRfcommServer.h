#pragma once

#include "bluetooth/kit/BtLinkSettings.h"
#include "bluetooth/kit/BtRfcommServer.h"
#include "bluetooth/sim/SimEventQueue.h"
#include "bluetooth/sim/SimSpecs.h"

#include <atomic>
#include <memory>
#include <vector>

namespace KivoBluetooth {

class SimLink;
class SimPeer;
class SimWorld;

// One accepted connection of a simulated server: a byte pipe to the peer that
// connected in. Belongs to its server's thread.
class SimServerConnection : public BtServerConnection
{
public:
    SimServerConnection(std::shared_ptr<SimWorld> world, std::shared_ptr<SimLink> link);
    ~SimServerConnection() override;

    QBluetoothAddress address() const override;
    int write(const QByteArray& bytes) override;

    SimLink& link() { return *m_link; }

private:
    std::shared_ptr<SimWorld> m_world;
    std::shared_ptr<SimLink> m_link;
};

// A simulated listening RFCOMM service. Lives on the thread that made it,
// which receives its events; peers connect in through the scripting facade.
class SimRfcommServer : public BtRfcommServer
{
public:
    explicit SimRfcommServer(std::shared_ptr<SimWorld> world);
    ~SimRfcommServer() override;

    int setServiceUuid(const QBluetoothUuid& uuid) override;
    int setServiceName(const QString& name) override;
    int setAuthentication(bool on) override;
    int setEncryption(bool on) override;

    int listen(BtRadio* radio) override;
    int close() override;
    BtServerState state() const override;
    int connectionCount() const override;
    BtServerConnection* connection(int index) override;
    int getChannel(quint8& channel) const override;

    void setEvents(BtRfcommServerEvents* events) override;

    // For the world (its mutex held): what the server publishes.
    SimListeningService service() const;
    quint8 assignedChannel() const { return m_channel; }
    // From any thread: a peer at address connects in (dropped unless listening).
    void connectIn(const QBluetoothAddress& address, std::shared_ptr<SimPeer> peer);

private:
    void accept(const QBluetoothAddress& address, std::shared_ptr<SimPeer> peer);
    void connectionLeft(SimServerConnection* connection, int reason);
    void unpublish();

    std::shared_ptr<SimWorld> m_world;
    SimEventQueue m_queue;
    BtRfcommServerEvents* m_events = nullptr;
    std::atomic<BtServerState> m_state{BtServerState::Closed};
    std::atomic<quint8> m_channel{0};
    QBluetoothUuid m_uuid;
    QString m_name;
    BtLinkSettings m_settings; // authentication and encryption
    std::vector<std::unique_ptr<SimServerConnection>> m_connections;
};

} // namespace KivoBluetooth
