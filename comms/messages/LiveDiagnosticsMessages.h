#pragma once

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <QMetaType>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// A live-diagnostics session: open it naming the streams, poll their values,
// close it.
//
// LDStartSession payload: number of entries (2 bytes), then per entry the
// node address (1) and the stream id (2). The other requests send nothing.
// LDReplyStreams (0x3F)
//   0-3  time
//   4-5  count n
//   6... n values of 7 bytes: address (1), stream id (2), Q15.16 value (4)
//   5 bytes or fewer: status 3; a length other than 7n + 6: status 3 with
//   time and count set and no values
// Plain data; owned by one thread at a time.

namespace KivoComms {

// One stream of a session request: 3 bytes on the wire.
struct LDStartSessionEntry
{
    uint8_t address = 0;
    uint16_t streamId = 0;
};

// One sample of a stream. Value type.
struct LDValue
{
    static constexpr std::size_t Size = 7;

    uint8_t address = 0;
    uint16_t streamId = 0;
    double value = 0.0;

    // The next 7 bytes; nothing (cursor unmoved) when fewer are left.
    static std::optional<LDValue> decode(ByteScanner& scanner);
};

// Reply 0x3F: the current values of the session's streams.
struct LDReplyStreams : RecvType
{
    static constexpr uint8_t Type = 0x3F;

    uint32_t time = 0;
    uint16_t count = 0;
    std::vector<LDValue> values;

    static std::string toString(const LDReplyStreams* reply);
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

Q_DECLARE_METATYPE(KivoComms::LDValue)
