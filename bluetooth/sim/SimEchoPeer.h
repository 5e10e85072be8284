#pragma once

#include "bluetooth/sim/SimPeer.h"

namespace KivoBluetooth {

// Sends back every byte it receives. Runs on the Bluetooth-stack thread.
class SimEchoPeer : public SimPeer
{
public:
    void opened(const std::shared_ptr<SimPeerLink>& link) override;
    void received(const QByteArray& bytes) override;
    void closed() override;

    static SimPeerFactory factory();

private:
    std::shared_ptr<SimPeerLink> m_link;
};

} // namespace KivoBluetooth
