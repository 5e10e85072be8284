#pragma once

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"

#include <memory>

namespace KivoComms::ReplyDecoding {

// The frame of every payload decoder: a new reply with its defaults, read
// filled in from a scanner over the payload. read returns false for a payload
// its format refuses; that, or a read past the end, gives decode status 3 and
// keeps what was read before. Nothing is thrown out of here.
// read: bool(ByteScanner&, Reply&).
template <typename Reply, typename Read>
std::unique_ptr<Reply> decode(const ByteVector& payload, Read read)
{
    auto reply = std::make_unique<Reply>();
    ByteScanner scanner(payload);
    try {
        if (!read(scanner, *reply))
            reply->status = RecvType::PayloadUnusable;
    } catch (const ByteScanner::UnexpectedEOF&) {
        reply->status = RecvType::PayloadUnusable;
    }
    return reply;
}

// Bit index of a byte.
constexpr bool bit(uint8_t byte, int index)
{
    return (byte >> index) & 1u;
}

// The 4-byte identity of a module as nodes, events and certificates carry it:
//   0  bits 7-5 key, bits 4-0 year
//   1  bits 7-4 month, bits 3-0 serial bits 19-16
//   2-3 serial bits 15-0
struct ModuleIdentity
{
    uint8_t key = 0;
    uint8_t year = 0;
    uint8_t month = 0;
    uint32_t serial = 0;
};

inline ModuleIdentity readModuleIdentity(ByteScanner& scanner)
{
    ModuleIdentity identity;
    const uint8_t keyAndYear = scanner.readUInt8();
    identity.key = keyAndYear >> 5;
    identity.year = keyAndYear & 0x1F;
    const uint8_t monthAndSerial = scanner.readUInt8();
    identity.month = monthAndSerial >> 4;
    identity.serial = (uint32_t(monthAndSerial & 0x0F) << 16) | scanner.readUInt16();
    return identity;
}

} // namespace KivoComms::ReplyDecoding
