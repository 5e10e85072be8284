/*
 * Plays the remote end of a link for a test and records what arrives. opened() stores the link
 * that replies and send() use, until closed() or leave() lets go of it. The reply function and the
 * link's send and close are called with m_mutex released, so they may call back into the peer.
 */
#include "bluetooth/sim/SimScriptedPeer.h"

namespace KivoBluetooth {

SimScriptedPeer::SimScriptedPeer(Reply reply)
    : m_reply(std::move(reply))
{
}

void SimScriptedPeer::opened(const std::shared_ptr<SimPeerLink>& link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_link = link;
}

void SimScriptedPeer::received(const QByteArray& bytes)
{
    Reply reply;
    std::shared_ptr<SimPeerLink> link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_received += bytes;
        // One entry per call, so an empty chunk adds a 0 and still counts in receivedChunks().
        m_chunkSizes.append(bytes.size());
        reply = m_reply;
        link = m_link;
    }
    if (reply && link) {
        const QByteArray answer = reply(bytes);
        if (!answer.isEmpty())
            link->send(answer);
    }
}

void SimScriptedPeer::closed()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closedByProgram = true;
    // Only the link is dropped; the recorded bytes and chunk sizes stay readable after the close.
    m_link.reset();
}

bool SimScriptedPeer::send(const QByteArray& bytes)
{
    std::shared_ptr<SimPeerLink> link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        link = m_link;
    }
    if (!link || !link->isOpen())
        return false;
    link->send(bytes);
    return true;
}

void SimScriptedPeer::leave(int reason)
{
    std::shared_ptr<SimPeerLink> link;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The move leaves m_link null, so a second leave() does nothing and send() returns false.
        link = std::move(m_link);
    }
    if (link)
        link->close(reason);
}

bool SimScriptedPeer::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_link && m_link->isOpen();
}

bool SimScriptedPeer::wasClosedByProgram() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_closedByProgram;
}

QByteArray SimScriptedPeer::receivedBytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

int SimScriptedPeer::receivedChunks() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunkSizes.size();
}

QVector<int> SimScriptedPeer::receivedChunkSizes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_chunkSizes;
}

} // namespace KivoBluetooth
