#pragma once

#include "bluetooth/sim/SimPeer.h"

#include <memory>
#include <mutex>

namespace KivoChairSim {

class ChairRadioDevice;
class SimulatedChair;

// The simulated chair behind one simulated radio link: bytes the program
// writes go to the chair, and the chair's outputs go to its device, which
// plays them at their times. The chair hears when the link opens and closes.
// Calls come on the Bluetooth-stack thread; thread-safe.
class ChairRadioPeer : public KivoBluetooth::SimPeer
{
public:
    ChairRadioPeer(std::shared_ptr<SimulatedChair> chair, std::weak_ptr<ChairRadioDevice> device);

    void opened(const std::shared_ptr<KivoBluetooth::SimPeerLink>& link) override;
    void received(const QByteArray& bytes) override;
    void closed() override;

private:
    const std::shared_ptr<SimulatedChair> m_chair;
    const std::weak_ptr<ChairRadioDevice> m_device;
    std::mutex m_mutex;
    std::shared_ptr<KivoBluetooth::SimPeerLink> m_link;
};

} // namespace KivoChairSim
