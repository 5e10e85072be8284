#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The parameter records of the chair's store, as they travel on the wire and
// as a parameter set is filled from them (a read, an image file, a bundle).
// Plain data.

namespace KivoComms {

// A scalar parameter: full id (prefix in the top byte, 24-bit base id) and
// the raw 32-bit value.
struct ScalarParameter
{
    uint32_t id = 0;
    uint32_t value = 0;
};

// A blob parameter: full id and at most 65535 bytes.
struct BlobParameter
{
    static constexpr std::size_t MaxSize = 0xFFFF;

    uint32_t id = 0;
    std::vector<uint8_t> data;
};

inline bool operator==(const ScalarParameter& a, const ScalarParameter& b)
{
    return a.id == b.id && a.value == b.value;
}

inline bool operator==(const BlobParameter& a, const BlobParameter& b)
{
    return a.id == b.id && a.data == b.data;
}

} // namespace KivoComms
