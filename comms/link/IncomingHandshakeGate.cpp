/*
 * Decides under one mutex what may cross an incoming link and when that restriction ends. After
 * arm(), mayCarry() is asked before a write, sent() records what was written, and received()
 * collects the answer until a valid reply opens the gate. It then stays open until armed again.
 */
#include "comms/link/IncomingHandshakeGate.h"

#include "comms/messages/HandshakeMessages.h"

namespace KivoComms {

int IncomingHandshakeGate::requestType(const ByteVector& request)
{
    if (request.size() < 2 || request[0] != RawPacket::Flag)
        return -1;
    return request[1];
}

void IncomingHandshakeGate::arm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_open = false;
    m_awaitingReply = false;
    m_reader = FrameReader();
}

bool IncomingHandshakeGate::mayCarry(const ByteVector& request) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open)
        return true;
    const int type = requestType(request);
    return type == ToolVersion::Type || type == Heartbeat::Type;
}

void IncomingHandshakeGate::sent(const ByteVector& request)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open)
        return;
    // Whatever was still open belonged to an earlier request.
    m_reader = FrameReader();
    // Another request, even a heartbeat, ends the wait for a handshake reply, so one arriving
    // later no longer opens the gate.
    m_awaitingReply = requestType(request) == ToolVersion::Type;
}

void IncomingHandshakeGate::received(const ByteVector& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_open || !m_awaitingReply || bytes.empty())
        return;
    static const ToolVersion handshake = ToolVersion();
    m_reader.append(bytes);
    while (std::optional<RawPacket> frame = m_reader.takeFrame()) {
        if (frame->status() != RawPacket::Ok || frame->type() != InterfaceVersion::Type)
            continue;
        const std::unique_ptr<InterfaceVersion> reply = decodeReply(frame->payload(), handshake);
        // An undecodable reply or a nonzero status keeps the gate closed, and the loop tries the
        // next frame; a partial frame stays in the reader for the next call.
        if (reply && reply->status == 0) {
            m_open = true;
            m_awaitingReply = false;
            m_reader = FrameReader();
            return;
        }
    }
}

} // namespace KivoComms
