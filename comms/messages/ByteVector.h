#pragma once

#include <cstdint>
#include <vector>

namespace KivoComms {

// The byte string of the chair protocol: payloads, frames, blobs.
using ByteVector = std::vector<uint8_t>;

// Big-endian appends, as every payload field is written.
inline void appendUInt16(ByteVector& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

inline void appendUInt32(ByteVector& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 24));
    bytes.push_back(static_cast<uint8_t>(value >> 16));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

} // namespace KivoComms
