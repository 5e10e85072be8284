#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"
#include "comms/messages/TimeStamp.h"

#include <memory>

// The messages of a firmware upgrade: open a write window, write chunks,
// close the window, and the final time stamp, which awaits no reply.
// Filled field by field by the upgrade generators.
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x0A.
struct FUGWriteEnableReply : RecvType
{
    static constexpr uint8_t Type = 0x0A;
};

// Reply 0x0C.
struct FUGWriteMemoryReply : RecvType
{
    static constexpr uint8_t Type = 0x0C;
};

// Reply 0x0E.
struct FUGWriteCompleteReply : RecvType
{
    static constexpr uint8_t Type = 0x0E;
};

// Request 0x09.
struct FUGWriteEnable : RequestKind<0x09, FUGWriteEnableReply>
{
    uint8_t node = 0;
    uint8_t imageType = 0;
    uint32_t address = 0;
    uint32_t length = 0;
};

// Request 0x0B.
struct FUGWriteMemory : RequestKind<0x0B, FUGWriteMemoryReply>
{
    uint8_t node = 0;
    uint32_t offset = 0;
    ByteVector data;
    uint32_t checksum = 0;
};

// Request 0x0D.
struct FUGWriteComplete : RequestKind<0x0D, FUGWriteCompleteReply>
{
    uint8_t node = 0;
    uint32_t checksum = 0;
};

// Request 0x0F: the last packet of an upgrade; no reply is awaited.
struct FUGTimeStamp : RequestKind<0x0F, void>
{
    uint8_t node = 0;
    TimeStamp time;
};

ByteVector encodePayload(const FUGWriteEnable& request);
ByteVector encodePayload(const FUGWriteMemory& request);
ByteVector encodePayload(const FUGWriteComplete& request);
ByteVector encodePayload(const FUGTimeStamp& request);

std::unique_ptr<FUGWriteEnableReply> decodeReply(const ByteVector& payload, const FUGWriteEnable& request);
std::unique_ptr<FUGWriteMemoryReply> decodeReply(const ByteVector& payload, const FUGWriteMemory& request);
std::unique_ptr<FUGWriteCompleteReply> decodeReply(const ByteVector& payload, const FUGWriteComplete& request);

} // namespace KivoComms
