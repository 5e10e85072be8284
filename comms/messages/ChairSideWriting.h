#pragma once

#include "comms/messages/ByteVector.h"

#include <cstdint>

// Writing helpers of the chair-side reply encoders (what a chair writes into
// its replies), beside the big-endian appends of ByteVector.h. Inline,
// reentrant.
namespace KivoComms::ChairSide {

inline void putBytes(ByteVector& bytes, const ByteVector& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

// The 4-byte module identity of nodes, events and certificates:
//   0  bits 7-5 key, bits 4-0 year; 1 bits 7-4 month, bits 3-0 serial 19-16;
//   2-3 serial 15-0
inline void putModuleIdentity(ByteVector& bytes, uint8_t key, uint8_t year, uint8_t month, uint32_t serial)
{
    bytes.push_back(static_cast<uint8_t>(((key & 0x07) << 5) | (year & 0x1F)));
    bytes.push_back(static_cast<uint8_t>(((month & 0x0F) << 4) | ((serial >> 16) & 0x0F)));
    appendUInt16(bytes, static_cast<uint16_t>(serial));
}

} // namespace KivoComms::ChairSide
