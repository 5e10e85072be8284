#pragma once

#include "comms/messages/ByteVector.h"

#include <cstddef>
#include <cstdint>

namespace KivoComms {

// The chair protocol's CRC-32: polynomial 0x04C11DB7, most significant bit
// first, register preset to 0xFFFFFFFF, no reflection, no final inversion,
// fed with 32-bit words rather than bytes:
//   - a non-zero seed word is processed first (a seed of 0 adds nothing);
//   - the data follow as words of four bytes taken little-endian (the first
//     byte is the lowest 8 bits of the word);
//   - one to three bytes left over form a last word, zero-filled at the top;
//   - nothing is added for the length.
// The frame passes its header word as the seed; firmware checksums pass 0.
// Pure functions; reentrant.
uint32_t crc32(const uint8_t* data, std::size_t size, uint32_t seed);
inline uint32_t crc32(const ByteVector& data, uint32_t seed)
{
    return crc32(data.data(), data.size(), seed);
}

// The same CRC computed one bit at a time: the reference the table-driven
// routine is measured and tested against.
uint32_t crc32Bitwise(const uint8_t* data, std::size_t size, uint32_t seed);

} // namespace KivoComms
