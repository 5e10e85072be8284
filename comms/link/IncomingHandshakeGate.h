#pragma once

#include "comms/link/FrameReader.h"
#include "comms/messages/ByteVector.h"

#include <mutex>

namespace KivoComms {

// Holds back the traffic of a link a chair's key opened towards us until the
// key has answered the handshake: a device that calls in is only known by
// its address, so nothing but the handshake (ToolVersion) and the heartbeat
// may cross before a well-formed interface-version reply came back. An
// outgoing link is open from the start.
//
// Requests are whole frames as the worker writes them (flag, type, ...).
// Thread-safe; the worker uses it under the connection's I/O lock and the
// hand-over arms it.
class IncomingHandshakeGate
{
public:
    // An incoming link: closed until the handshake is answered.
    void arm();
    // Whether request may be written now.
    bool mayCarry(const ByteVector& request) const;
    // The request written: a handshake starts listening for its reply.
    void sent(const ByteVector& request);
    // Bytes received after a request; a whole, decodable interface-version
    // reply to the handshake opens the gate.
    void received(const ByteVector& bytes);

    // The type byte of a request frame, or -1 for anything else.
    static int requestType(const ByteVector& request);

private:
    mutable std::mutex m_mutex;
    bool m_open = true;
    bool m_awaitingReply = false;
    FrameReader m_reader;
};

} // namespace KivoComms
