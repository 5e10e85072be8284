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

} // namespace KivoComms::ReplyDecoding
