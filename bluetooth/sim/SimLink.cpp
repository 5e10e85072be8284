#include "bluetooth/sim/SimLink.h"

#include "bluetooth/sim/SimEventQueue.h"

namespace KivoBluetooth {

SimLink::SimLink(const QBluetoothAddress& remote, std::shared_ptr<SimPeer> peer)
    : m_remote(remote)
    , m_peer(std::move(peer))
{
}

void SimLink::attach(SimEventQueue* queue, ProgramSide side)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue = queue;
    m_side = std::move(side);
    m_open = true;
    if (m_peer) {
        std::shared_ptr<SimPeer> peer = m_peer;
        std::shared_ptr<SimLink> self = shared_from_this();
        m_queue->post([peer, self] { peer->opened(self); });
    }
}

void SimLink::toPeer(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open || !m_peer)
        return;
    std::shared_ptr<SimPeer> peer = m_peer;
    m_queue->post([peer, bytes] { peer->received(bytes); });
}

void SimLink::closeFromProgram()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_programClosed = true;
    if (!m_open)
        return;
    m_open = false;
    std::shared_ptr<SimPeer> peer = std::move(m_peer);
    if (peer)
        m_queue->post([peer] { peer->closed(); });
    m_queue = nullptr;
    m_side = {};
}

void SimLink::detachProgram()
{
    std::shared_ptr<SimPeer> peer;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool wasOpen = m_open;
        m_open = false;
        m_programClosed = true;
        m_queue = nullptr;
        m_side = {};
        peer = std::move(m_peer);
        if (!wasOpen)
            peer.reset();
    }
    if (peer)
        peer->closed();
}

void SimLink::send(const QByteArray& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return;
    auto data = m_side.data;
    std::weak_ptr<SimLink> weak = weak_from_this();
    m_queue->post([weak, data, bytes] {
        // Bytes sent before the peer left still arrive; bytes on their way when
        // the program closed the link are lost, as over a radio.
        auto self = weak.lock();
        if (self && !self->programClosed() && data)
            data(bytes);
    });
}

void SimLink::close(int reason)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_open)
        return;
    m_open = false;
    auto peerLeft = m_side.peerLeft;
    m_queue->post([peerLeft, reason] {
        if (peerLeft)
            peerLeft(reason);
    });
    m_queue = nullptr;
    m_side = {};
    m_peer.reset();
}

bool SimLink::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_open;
}

bool SimLink::programClosed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_programClosed;
}

QBluetoothAddress SimLink::remoteAddress() const
{
    return m_remote;
}

} // namespace KivoBluetooth
