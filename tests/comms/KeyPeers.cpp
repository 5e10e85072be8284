/*
 * Plays the keys' side of a link from a table of ready-made replies, looked up by request type. A
 * peer made by factory() hands the bytes it receives to reply(), which splits them into frames and
 * joins the answers. All peers share the one table, so answer() also changes what links already
 * open will reply. ThreadHold is separate: it blocks a thread inside one of its events until it is
 * released.
 */
#include "KeyPeers.h"

#include "comms/link/FrameReader.h"
#include "comms/messages/HandshakeChairSide.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/RawPacket.h"

using namespace KivoComms;

KeyPeers::KeyPeers()
{
    m_answers[ToolVersion::Type] = handshakeReply();
    HeartbeatReply heartbeat;
    heartbeat.power = true;
    m_answers[Heartbeat::Type] = frame(HeartbeatReply::Type, encodeReply(heartbeat));
}

QByteArray KeyPeers::frame(uint8_t type, const ByteVector& payload)
{
    const ByteVector wire = RawPacket(type, payload).serialise();
    return QByteArray(reinterpret_cast<const char*>(wire.data()), static_cast<int>(wire.size()));
}

QByteArray KeyPeers::handshakeReply()
{
    InterfaceVersion version;
    version.protocolVersion = 3;
    version.powered = true;
    version.programming = 3;
    return frame(InterfaceVersion::Type, encodeReply(version));
}

ByteVector KeyPeers::probe(const ByteVector& payload)
{
    return RawPacket(0x31, payload).serialise();
}

ByteVector KeyPeers::request(uint8_t type)
{
    return RawPacket(type, {}).serialise();
}

KivoBluetooth::SimPeerFactory KeyPeers::factory()
{
    // Both the maker and its peers keep a bare this, so the KeyPeers must outlive them.
    return [this] {
        auto peer = std::make_shared<KivoBluetooth::SimScriptedPeer>(
            [this](const QByteArray& received) { return reply(received); });
        std::lock_guard<std::mutex> lock(m_mutex);
        m_peers.push_back(peer);
        return peer;
    };
}

std::vector<std::shared_ptr<KivoBluetooth::SimScriptedPeer>> KeyPeers::peers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peers;
}

std::shared_ptr<KivoBluetooth::SimScriptedPeer> KeyPeers::last() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_peers.empty() ? nullptr : m_peers.back();
}

void KeyPeers::answer(uint8_t requestType, QByteArray reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[requestType] = std::move(reply);
}

QByteArray KeyPeers::reply(const QByteArray& received) const
{
    // The reader starts empty on every call, so bytes of a frame cut off in one delivery are not
    // joined with the next.
    FrameReader reader;
    reader.append(ByteVector(received.begin(), received.end()));
    QByteArray answer;
    std::lock_guard<std::mutex> lock(m_mutex);
    while (std::optional<RawPacket> request = reader.takeFrame()) {
        if (request->status() != RawPacket::Ok)
            continue;
        const auto scripted = m_answers.find(request->type());
        // The table comes first, so a scripted answer for 0x31 replaces the echo, and an empty one
        // adds nothing.
        if (scripted != m_answers.end())
            answer += scripted->second;
        else if (request->type() == 0x31)
            answer += frame(0x32, request->payload());
    }
    return answer;
}

ThreadHold::ThreadHold(QThread* thread)
    : m_context(new QObject)
{
    m_context->moveToThread(thread);
    std::shared_future<void> released = m_release.get_future().share();
    std::promise<void> holding;
    std::future<void> held = holding.get_future();
    // The call is queued, so it runs in the thread's own event loop; that loop must be running, or
    // held.wait() below would never return.
    QMetaObject::invokeMethod(
        m_context,
        [released, &holding] {
            holding.set_value();
            released.wait();
        },
        Qt::QueuedConnection);
    held.wait();
}

ThreadHold::~ThreadHold()
{
    // The blocked event has to return before the thread can reach the queued deleteLater.
    release();
    QMetaObject::invokeMethod(m_context, "deleteLater", Qt::QueuedConnection);
}

void ThreadHold::release()
{
    // Setting a promise twice throws, and the destructor calls this again after a test already
    // has.
    if (m_released)
        return;
    m_released = true;
    m_release.set_value();
}
