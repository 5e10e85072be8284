#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>
#include <vector>

// A live-diagnostics session: open it naming the streams, poll their values,
// close it. Plain data; owned by one thread at a time.

namespace KivoComms {

// One stream of a session request: 3 bytes on the wire.
struct LDStartSessionEntry
{
    uint8_t address = 0;
    uint16_t streamId = 0;
};

// Reply 0x3F: the current values of the session's streams.
struct LDReplyStreams : RecvType
{
    static constexpr uint8_t Type = 0x3F;
};

// Request 0x3D; answered by a general status reply.
struct LDStartSession : RequestKind<0x3D, GenericStatusResponse>
{
    std::vector<LDStartSessionEntry> entries;

    LDStartSession() = default;
    explicit LDStartSession(std::vector<LDStartSessionEntry> streams)
        : entries(std::move(streams))
    {
    }
};

// Request 0x3E; also queued periodically while a session runs.
struct LDRequestStreams : RequestKind<0x3E, LDReplyStreams, Payload::None>
{
};

// Request 0x40; answered by a general status reply.
struct LDStopSession : RequestKind<0x40, GenericStatusResponse, Payload::None>
{
};

ByteVector encodePayload(const LDStartSession& request);
std::unique_ptr<LDReplyStreams> decodeReply(const ByteVector& payload, const LDRequestStreams& request);

} // namespace KivoComms
