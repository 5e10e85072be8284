#include "bluetooth/sim/SimEchoPeer.h"

namespace KivoBluetooth {

void SimEchoPeer::opened(const std::shared_ptr<SimPeerLink>& link)
{
    m_link = link;
}

void SimEchoPeer::received(const QByteArray& bytes)
{
    if (m_link)
        m_link->send(bytes);
}

void SimEchoPeer::closed()
{
    m_link.reset(); // the link holds this peer too; let both go
}

SimPeerFactory SimEchoPeer::factory()
{
    return [] { return std::make_shared<SimEchoPeer>(); };
}

} // namespace KivoBluetooth
