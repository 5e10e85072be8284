#pragma once

#include "bluetooth/Clock.h"
#include "bluetooth/sim/SimPeer.h"
#include "bluetooth/sim/SimSpecs.h"

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace KivoBluetooth {

class SimLink;
class SimManager;
class SimRfcommServer;

// The state shared by the simulated kit's objects and its scripting facade:
// the machine's radios and the devices in reach. Every field is guarded by
// mutex; the objects take it for each call and never hold it while raising
// an event. Internal to the simulated kit.
class SimWorld
{
public:
    struct Device
    {
        SimDeviceSpec spec;
        bool nameHidden = false; // the stack stops returning the name
        std::deque<SimConnectPlan> connectPlans;
        std::map<quint8, SimPeerFactory> peers; // by RFCOMM channel
        std::map<QString, int> enumerationFailures; // by UUID text; "" = every enumeration
        std::deque<int> writeFailures;
        int pairFailure = 0;
    };

    explicit SimWorld(std::shared_ptr<Clock> clock);

    Device* device(const QBluetoothAddress& address); // null when not in reach
    bool radioAvailable(int index) const;              // the manager must be open too
    // The lowest RFCOMM channel no listening server uses (0 when all are taken).
    quint8 freeChannel() const;
    // Keeps a link so that dropLinks can reach it; forgets links that ended.
    void addLink(const std::shared_ptr<SimLink>& link);

    std::mutex mutex;
    const std::shared_ptr<Clock> clock;

    std::vector<SimRadioSpec> radios;
    int managerOpenFailure = 0;
    bool managerOpen = false;
    SimManager* openManager = nullptr; // the manager that has the stack open
    std::vector<Device> devices;
    std::deque<SimInquiryPlan> inquiries;
    int discoverFailure = 0;
    std::set<int> discoveringRadios;
    int listenFailure = 0;
    bool listenStall = false;
    std::vector<SimRfcommServer*> servers; // those that listen or start to
    std::vector<std::weak_ptr<SimLink>> links;
    SimKitStats stats;
};

} // namespace KivoBluetooth
