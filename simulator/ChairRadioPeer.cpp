#include "simulator/ChairRadioPeer.h"

#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

namespace KivoChairSim {

ChairRadioPeer::ChairRadioPeer(std::shared_ptr<SimulatedChair> chair, std::weak_ptr<ChairRadioDevice> device)
    : m_chair(std::move(chair))
    , m_device(std::move(device))
{
}

void ChairRadioPeer::opened(const std::shared_ptr<KivoBluetooth::SimPeerLink>& link)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_link = link;
    }
    m_chair->linkOpened();
    if (const std::shared_ptr<ChairRadioDevice> device = m_device.lock())
        device->linkOpened();
}

void ChairRadioPeer::received(const QByteArray& bytes)
{
    std::shared_ptr<KivoBluetooth::SimPeerLink> link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        link = m_link;
    }
    const std::shared_ptr<ChairRadioDevice> device = m_device.lock();
    if (device && device->hasLeft(link.get()))
        return;
    const ChairOutputs outputs
        = m_chair->receive(KivoComms::ByteVector(bytes.constData(), bytes.constData() + bytes.size()));
    if (link && device && !outputs.empty())
        device->play(link, outputs);
}

void ChairRadioPeer::closed()
{
    std::shared_ptr<KivoBluetooth::SimPeerLink> link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        link = std::move(m_link);
    }
    bool left = false;
    if (const std::shared_ptr<ChairRadioDevice> device = m_device.lock()) {
        left = device->hasLeft(link.get());
        device->forget(link.get());
    }
    // The chair went down on that link already: its state is the new link's.
    if (!left)
        m_chair->linkClosed();
}

} // namespace KivoChairSim
