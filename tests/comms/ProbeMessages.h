#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>

// Request kinds for link tests whose reply decodes without the real payload
// codecs, so the link's rules are tested on their own.
namespace LinkProbe {

// Reply 0x32: keeps its payload; a first byte 49 asks for the request again
// (as the store replies do for a blob not ready), 0xEE yields no reply.
struct ProbeReply : KivoComms::RecvType
{
    static constexpr uint8_t Type = 0x32;
    KivoComms::ByteVector payload;
};

// Request 0x31 on its catalogue row: reply 0x32, time-out 200 ms, resends allowed.
struct ProbeRequest : KivoComms::RequestKind<0x31, ProbeReply>
{
    KivoComms::ByteVector payload;

    ProbeRequest() = default;
    explicit ProbeRequest(KivoComms::ByteVector bytes)
        : payload(std::move(bytes))
    {
    }
};

KivoComms::ByteVector encodePayload(const ProbeRequest& request);
std::unique_ptr<ProbeReply> decodeReply(const KivoComms::ByteVector& payload, const ProbeRequest& request);

} // namespace LinkProbe
