#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"
#include "comms/messages/TimeStamp.h"

#include <memory>
#include <string>

// The messages of a firmware upgrade: open a write window, write chunks,
// close the window, and the final time stamp, which awaits no reply.
// Filled field by field by the upgrade generators.
//
// Requests (multi-byte values big-endian)
//   FUGWriteEnable    node, address (4), imageType, length bits 23-0 (3):
//                     the image type takes the length's top byte, so lengths
//                     of 16 MiB and more cannot be expressed (9 bytes)
//   FUGWriteMemory    node, offset (4), data, checksum (4); the chunk length
//                     is the payload length less 9
//   FUGWriteComplete  node, checksum (4)
//   FUGTimeStamp      node, the 5-byte time stamp
// Replies (acknowledge 0: accepted)
//   0x0A  node, acknowledge, offsetAlignment (2), lengthMultiple (2); < 6: status 3
//   0x0C  node, acknowledge; < 2: status 3
//   0x0E  node, acknowledge; < 2: status 3; acknowledge not 0: status 5
// The generators judge a refused enable or write themselves.
// Plain data; owned by one thread at a time.

namespace KivoComms {

struct FUGWriteEnableReply;
struct FUGWriteMemoryReply;
struct FUGWriteCompleteReply;

std::string fugEnableReplyToString(const FUGWriteEnableReply* reply);
std::string fugMemoryReplyToString(const FUGWriteMemoryReply* reply);
std::string fugCompleteReplyToString(const FUGWriteCompleteReply* reply);

// Reply 0x0A.
struct FUGWriteEnableReply : RecvType
{
    static constexpr uint8_t Type = 0x0A;

    uint8_t node = 0;
    uint8_t acknowledge = 0;
    // Chunk offsets must be multiples of this, chunk lengths of lengthMultiple.
    uint16_t offsetAlignment = 0;
    uint16_t lengthMultiple = 0;

    static std::string toString(const FUGWriteEnableReply* reply) { return fugEnableReplyToString(reply); }
};

// Reply 0x0C.
struct FUGWriteMemoryReply : RecvType
{
    static constexpr uint8_t Type = 0x0C;

    uint8_t node = 0;
    uint8_t acknowledge = 0;

    static std::string toString(const FUGWriteMemoryReply* reply) { return fugMemoryReplyToString(reply); }
};

// Reply 0x0E.
struct FUGWriteCompleteReply : RecvType
{
    static constexpr uint8_t Type = 0x0E;

    uint8_t node = 0;
    uint8_t acknowledge = 0;

    static std::string toString(const FUGWriteCompleteReply* reply) { return fugCompleteReplyToString(reply); }
};

// Request 0x09.
struct FUGWriteEnable : RequestKind<0x09, FUGWriteEnableReply>
{
    uint8_t node = 0;
    uint8_t imageType = 0;
    uint32_t address = 0;
    uint32_t length = 0; // bits 23-0 are sent
};

// Request 0x0B.
struct FUGWriteMemory : RequestKind<0x0B, FUGWriteMemoryReply>
{
    uint8_t node = 0;
    uint32_t offset = 0;
    ByteVector data;
    uint32_t checksum = 0; // CRC-32 of the chunk
};

// Request 0x0D.
struct FUGWriteComplete : RequestKind<0x0D, FUGWriteCompleteReply>
{
    uint8_t node = 0;
    uint32_t checksum = 0; // CRC-32 of the written block or image
};

// Request 0x0F: the last packet of an upgrade; no reply is awaited.
struct FUGTimeStamp : RequestKind<0x0F, void>
{
    uint8_t node = 0;
    TimeStamp time; // the generator sets TimeStamp::now()
};

ByteVector encodePayload(const FUGWriteEnable& request);
ByteVector encodePayload(const FUGWriteMemory& request);
ByteVector encodePayload(const FUGWriteComplete& request);
ByteVector encodePayload(const FUGTimeStamp& request);

std::unique_ptr<FUGWriteEnableReply> decodeReply(const ByteVector& payload, const FUGWriteEnable& request);
std::unique_ptr<FUGWriteMemoryReply> decodeReply(const ByteVector& payload, const FUGWriteMemory& request);
std::unique_ptr<FUGWriteCompleteReply> decodeReply(const ByteVector& payload, const FUGWriteComplete& request);

} // namespace KivoComms
