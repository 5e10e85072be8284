#pragma once

#include "bluetooth/Clock.h"
#include "bluetooth/kit/BtKit.h"
#include "bluetooth/sim/SimPeer.h"
#include "bluetooth/sim/SimSpecs.h"

#include <QList>

#include <memory>
#include <optional>

namespace KivoBluetooth {

class SimWorld;

// The simulated Bluetooth kit: a machine with scripted radios and remote
// devices within their reach, used by the tests, CI and the tool. Each RFCOMM
// link is a byte pipe to a peer (an echo, a scripted peer or the simulated
// chair). Delays run on the injected clock.
//
// The kit objects it makes live on the thread that makes them (the
// Bluetooth-stack thread). The scripting calls below are thread-safe and take
// effect for the next kit call that reads them; a test scripts from its own
// thread while the stack runs.
class SimBtKit : public BtKit
{
public:
    explicit SimBtKit(std::shared_ptr<Clock> clock = systemClock());
    ~SimBtKit() override;

    // A kit with one available radio and no devices.
    static std::shared_ptr<SimBtKit> withDefaultRadio(std::shared_ptr<Clock> clock = systemClock());

    std::unique_ptr<BtManager> createManager() override;
    std::unique_ptr<BtRfcommClient> createRfcommClient() override;
    std::unique_ptr<BtRfcommServer> createRfcommServer() override;

    // Radios, in the kit's stack order; returns the index.
    int addRadio(const SimRadioSpec& radio);
    void setRadioAvailable(int index, bool available);
    // Every manager open fails with code until set back to 0.
    void setManagerOpenFailure(int code);

    // Remote devices in reach of every radio.
    void addDevice(const SimDeviceSpec& device);
    void removeDevice(const QBluetoothAddress& device);
    void setDeviceName(const QBluetoothAddress& device, const QString& name);
    // While hidden the stack's name query fails.
    void setDeviceNameHidden(const QBluetoothAddress& device, bool hidden);
    void setDevicePaired(const QBluetoothAddress& device, bool paired);
    bool isDevicePaired(const QBluetoothAddress& device) const;
    void setDevicePairing(const QBluetoothAddress& device, SimPairingMethod method, const QString& pin = QString());
    // Every pair call for the device fails at once with code (0: pairs again).
    void setPairFailure(const QBluetoothAddress& device, int code);
    // The device itself asks to pair (with the first radio of the open
    // manager); false when no manager is open.
    bool remotePairingRequest(const QBluetoothAddress& device);
    void addServiceRecord(const QBluetoothAddress& device, const BtServiceRecord& record);
    // Service enumerations of the device fail with code: those filtered by
    // uuid, or every one without it (0 clears).
    void setServiceEnumerationFailure(const QBluetoothAddress& device, int code,
                                      const std::optional<QBluetoothUuid>& uuid = std::nullopt);

    // The next inquiries, in order; without a plan an inquiry finds every
    // discoverable device once and completes at once.
    void queueInquiry(const SimInquiryPlan& plan);
    // The next discover call fails at once with code.
    void failNextDiscover(int code);

    // The next connects to the device, in order; without a plan a connect
    // succeeds at once when the channel has a peer or a service record.
    void queueConnect(const QBluetoothAddress& device, const SimConnectPlan& plan);
    // The peer behind every link to the device's channel (outgoing connects).
    void setPeer(const QBluetoothAddress& device, quint8 channel, SimPeerFactory factory);

    // The next count writes on links to the device fail with code.
    void failNextWrites(const QBluetoothAddress& device, int code, int count = 1);
    // Every open link to the device is dropped from the remote side with reason.
    void dropLinks(const QBluetoothAddress& device, int reason = BtLinkLost);
    // The next listen call fails at once with code.
    void failNextListen(int code);
    // The next listen is taken but the service is never published: the server
    // stays starting and raises no listen event.
    void stallNextListen();

    // A peer at address connects in to the listening service with uuid (the
    // one published last when several are); false when no server publishes it.
    bool connectIn(const QBluetoothAddress& from, const QBluetoothUuid& service, std::shared_ptr<SimPeer> peer);
    QList<SimListeningService> listeningServices() const;

    SimKitStats stats() const;
    std::shared_ptr<Clock> clock() const;

private:
    std::shared_ptr<SimWorld> m_world;
};

} // namespace KivoBluetooth
