#include "bluetooth/sim/SimBtKit.h"

#include "bluetooth/sim/SimLink.h"
#include "bluetooth/sim/SimManager.h"
#include "bluetooth/sim/SimRfcommClient.h"
#include "bluetooth/sim/SimRfcommServer.h"
#include "bluetooth/sim/SimWorld.h"

namespace KivoBluetooth {

namespace {
// Edits the device when it is in reach; scripting an absent device is a test's mistake.
template <typename Edit>
void editDevice(SimWorld& world, const QBluetoothAddress& address, Edit edit)
{
    std::lock_guard<std::mutex> lock(world.mutex);
    SimWorld::Device* device = world.device(address);
    Q_ASSERT_X(device, "SimBtKit", "the device was not added");
    if (device)
        edit(*device);
}
} // namespace

SimBtKit::SimBtKit(std::shared_ptr<Clock> clock)
    : m_world(std::make_shared<SimWorld>(std::move(clock)))
{
}

SimBtKit::~SimBtKit() = default;

std::shared_ptr<SimBtKit> SimBtKit::withDefaultRadio(std::shared_ptr<Clock> clock)
{
    auto kit = std::make_shared<SimBtKit>(std::move(clock));
    kit->addRadio({QBluetoothAddress(QStringLiteral("02:1A:7D:0A:11:01")), QStringLiteral("Simulated radio"),
                   BtStackKind::Simulated, true});
    return kit;
}

std::unique_ptr<BtManager> SimBtKit::createManager()
{
    return std::make_unique<SimManager>(m_world);
}

std::unique_ptr<BtRfcommClient> SimBtKit::createRfcommClient()
{
    return std::make_unique<SimRfcommClient>(m_world);
}

std::unique_ptr<BtRfcommServer> SimBtKit::createRfcommServer()
{
    return std::make_unique<SimRfcommServer>(m_world);
}

int SimBtKit::addRadio(const SimRadioSpec& radio)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_world->radios.push_back(radio);
    return static_cast<int>(m_world->radios.size()) - 1;
}

void SimBtKit::setRadioAvailable(int index, bool available)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    if (index >= 0 && index < static_cast<int>(m_world->radios.size()))
        m_world->radios[index].available = available;
}

void SimBtKit::setManagerOpenFailure(int code)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_world->managerOpenFailure = code;
}

void SimBtKit::addDevice(const SimDeviceSpec& device)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    if (SimWorld::Device* existing = m_world->device(device.address)) {
        existing->spec = device;
        return;
    }
    SimWorld::Device added;
    added.spec = device;
    m_world->devices.push_back(std::move(added));
}

void SimBtKit::removeDevice(const QBluetoothAddress& device)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    auto& devices = m_world->devices;
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](const SimWorld::Device& d) { return d.spec.address == device; }),
                  devices.end());
}

void SimBtKit::setDeviceName(const QBluetoothAddress& device, const QString& name)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.spec.name = name; });
}

void SimBtKit::setDeviceNameHidden(const QBluetoothAddress& device, bool hidden)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.nameHidden = hidden; });
}

void SimBtKit::setDevicePaired(const QBluetoothAddress& device, bool paired)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.spec.paired = paired; });
}

bool SimBtKit::isDevicePaired(const QBluetoothAddress& device) const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    const SimWorld::Device* d = m_world->device(device);
    return d && d->spec.paired;
}

void SimBtKit::setDevicePairing(const QBluetoothAddress& device, SimPairingMethod method, const QString& pin)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) {
        d.spec.pairing = method;
        d.spec.pin = pin;
    });
}

void SimBtKit::setPairFailure(const QBluetoothAddress& device, int code)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.pairFailure = code; });
}

bool SimBtKit::remotePairingRequest(const QBluetoothAddress& device)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    if (!m_world->openManager)
        return false;
    m_world->openManager->remotePairingRequest(device);
    return true;
}

void SimBtKit::addServiceRecord(const QBluetoothAddress& device, const BtServiceRecord& record)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.spec.services.append(record); });
}

void SimBtKit::setServiceEnumerationFailure(const QBluetoothAddress& device, int code,
                                            const std::optional<QBluetoothUuid>& uuid)
{
    const QString key = uuid ? uuid->toString() : QString();
    editDevice(*m_world, device, [&](SimWorld::Device& d) {
        if (code == 0)
            d.enumerationFailures.erase(key);
        else
            d.enumerationFailures[key] = code;
    });
}

void SimBtKit::queueInquiry(const SimInquiryPlan& plan)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_world->inquiries.push_back(plan);
}

void SimBtKit::failNextDiscover(int code)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_world->discoverFailure = code;
}

void SimBtKit::queueConnect(const QBluetoothAddress& device, const SimConnectPlan& plan)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.connectPlans.push_back(plan); });
}

void SimBtKit::setPeer(const QBluetoothAddress& device, quint8 channel, SimPeerFactory factory)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) { d.peers[channel] = std::move(factory); });
}

void SimBtKit::failNextWrites(const QBluetoothAddress& device, int code, int count)
{
    editDevice(*m_world, device, [&](SimWorld::Device& d) {
        for (int i = 0; i < count; ++i)
            d.writeFailures.push_back(code);
    });
}

void SimBtKit::dropLinks(const QBluetoothAddress& device, int reason)
{
    std::vector<std::shared_ptr<SimLink>> open;
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        for (const auto& weak : m_world->links)
            if (auto link = weak.lock(); link && link->remoteAddress() == device)
                open.push_back(link);
    }
    for (const auto& link : open)
        link->close(reason);
}

void SimBtKit::failNextListen(int code)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_world->listenFailure = code;
}

void SimBtKit::stallNextListen()
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    m_world->listenStall = true;
}

bool SimBtKit::connectIn(const QBluetoothAddress& from, const QBluetoothUuid& service, std::shared_ptr<SimPeer> peer)
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    // The service published last under the UUID takes the call, as a newer
    // record shadows an older one (a server that has accepted a link keeps its
    // record while the program listens again on a fresh server).
    for (auto it = m_world->servers.rbegin(); it != m_world->servers.rend(); ++it) {
        SimRfcommServer* server = *it;
        if (server->service().uuid == service) {
            // Posted under the world's lock: the server cannot go away meanwhile.
            server->connectIn(from, std::move(peer));
            return true;
        }
    }
    return false;
}

QList<SimListeningService> SimBtKit::listeningServices() const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    QList<SimListeningService> services;
    for (const SimRfcommServer* server : m_world->servers)
        services.append(server->service());
    return services;
}

SimKitStats SimBtKit::stats() const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_world->stats;
}

std::shared_ptr<Clock> SimBtKit::clock() const
{
    return m_world->clock;
}

} // namespace KivoBluetooth
