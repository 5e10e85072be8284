#pragma once

#include "comms/link/IncomingLinkBroker.h"
#include "comms/link/KivoWheelchair.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/LinkClock.h"

#include <QBluetoothAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class BluetoothDeviceDiscoveryAgent;
class QBluetoothDeviceInfo;
class BluetoothDeviceNameChangeWatcher;
class QtBluetoothWCLTask;

namespace KivoComms {

class KivoBluetoothConnection;

// The one place where chair links are made and found. It hands out the
// connection of a chair (the live one when there is one: same address and
// transport, whatever the name), runs Bluetooth inquiries that turn found
// keys into chairs, and while listening owns the connection through which a
// chair's key calls back after a reboot. Chairs that called in wait in a list
// until a connection of that chair takes the link over; listeners hear of
// each one. Only keys paired with the local radio, and only chairs this
// manager has a connection for, may call in; others are dropped at once.
// After shutdown it refuses everything (null, false, -1, empty).
//
// Thread affinity: lives on the engine's thread and is called there; the
// incoming handler, the listeners and the take-overs they make run on the
// listening connection's link thread. The manager mutex guards the
// listeners, the incoming chairs and the connections list and is never held
// while a callback or a connection operation runs. Owned by std::shared_ptr
// (create), so connections can hold it weakly.
class KivoTransportManager : public QObject,
                             public IncomingLinkBroker,
                             public std::enable_shared_from_this<KivoTransportManager>
{
    Q_OBJECT

public:
    static constexpr int ShortInquiryLength = 2;
    static constexpr int FullInquiryLength = 15;

    // A null task means the process-wide Bluetooth-stack task; a null clock
    // the steady clock (tests move one by hand). Both go to every connection.
    static std::shared_ptr<KivoTransportManager> create(QtBluetoothWCLTask* task = nullptr,
                                                        std::shared_ptr<LinkClock> clock = nullptr);
    ~KivoTransportManager() override;

    // The chair's connection (its worker started), or null for another
    // transport than Bluetooth or when its worker cannot start.
    std::shared_ptr<KivoWheelchairConnection> getConnection(const KivoWheelchair& chair);

    // IncomingLinkBroker
    std::shared_ptr<KivoWheelchairConnection>
    takeIncomingConnection(const KivoWheelchair& chair, KivoWheelchairConnection::StateCallback stateCallback) override;
    int addListener(Listener listener) override;
    void removeListener(int key) override;
    bool isListening(int transport) override;

    // Starts accepting chairs that call in; false when already listening.
    bool listen(int transport, std::function<void(const KivoWheelchair&)> callback);
    bool stopListening(int transport);

    // Blocks (in a local event loop) until the inquiry ends: length 15 for a
    // full inquiry, else 2. Every key found, as a chair of transport 2.
    QList<KivoWheelchair> discoverDevices(int transport, bool fullInquiry);
    // onFinished(success) runs once when the inquiry ends; a later call
    // replaces the running one, whose callback then never runs.
    void startDiscovery(int transport, std::function<void(bool)> onFinished);
    QList<KivoWheelchair> discoveredDevices() const;
    std::vector<KivoWheelchair> incomingDevices() const;

    // Tears every live connection down and refuses all further work.
    void shutdown();

signals:
    void remoteKSKNameChanged(QBluetoothAddress address, QString name);

private:
    struct Entry
    {
        KivoWheelchair chair;
        std::weak_ptr<KivoWheelchairConnection> connection;
    };

    KivoTransportManager(QtBluetoothWCLTask* task, std::shared_ptr<LinkClock> clock);

    bool listen_bluetooth(std::function<void(const KivoWheelchair&)> callback);
    bool stop_listen_bluetooth();
    void incoming(const KivoWheelchair& chair, bool connectedIn);
    // Whether a connection of the chair at address exists (an incoming link
    // from it is expected). Any thread.
    bool expectsIncoming(const QBluetoothAddress& address);
    // With the manager mutex held.
    void dropExpired();
    static KivoWheelchair chairOf(const QBluetoothDeviceInfo& device);

    QtBluetoothWCLTask* const m_task;
    const std::shared_ptr<LinkClock> m_clock;
    // Shared only so that a take-over running on its link thread keeps it
    // alive while stopListening lets it go.
    std::shared_ptr<KivoBluetoothConnection> m_listening;
    std::function<void(const KivoWheelchair&)> m_listenCallback;
    std::vector<KivoWheelchair> m_incoming;
    std::unordered_map<int, Listener> m_listeners;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_connections;
    BluetoothDeviceDiscoveryAgent* m_discoveryAgent = nullptr;
    std::atomic<bool> m_enabled{true};
    BluetoothDeviceNameChangeWatcher* m_nameWatcher = nullptr;
};

} // namespace KivoComms
