#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>

// Reading the access key's certificate. Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x35: two header bytes and the enciphered certificate.
struct ReadAccessCertificateReply : RecvType
{
    static constexpr uint8_t Type = 0x35;
};

// Request 0x34.
struct ReadAccessCertificate : RequestKind<0x34, ReadAccessCertificateReply, Payload::None>
{
};

std::unique_ptr<ReadAccessCertificateReply> decodeReply(const ByteVector& payload,
                                                        const ReadAccessCertificate& request);

} // namespace KivoComms
