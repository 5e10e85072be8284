#pragma once

#include <cassert>
#include <cstdint>

// Big-endian reads from raw memory. The cursor is not advanced and nothing is
// bounds-checked: the caller guarantees the bytes are readable. Decoders of
// outside input use a bounds-checked reader on top of these.

inline uint16_t readBigEndian16(const uint8_t* p)
{
    assert(p);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

inline uint32_t readBigEndian32(const uint8_t* p)
{
    assert(p);
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
