#pragma once

#include <cstdint>
#include <vector>

// One NAPI entry of a module: which interface (its name) at which version.
// The name is held in 32 bits, but its values fit in a byte on the wire.
// Value types, reentrant.
namespace KivoComms::Blobs {

enum NapiName : uint32_t {};

struct NapiData
{
    NapiName name = NapiName(0);
    uint8_t version = 0;
};

bool operator==(const NapiData& a, const NapiData& b);
bool operator!=(const NapiData& a, const NapiData& b);

// Orders by the low byte of the name (unsigned), then by version (unsigned),
// then by the full 32-bit name. The last step only matters for names wider
// than a byte and keeps the order strict-weak, so std::sort stays defined.
bool operator<(const NapiData& a, const NapiData& b);

// True when the entry carries that name, whatever its version.
bool napiDataHasName(const NapiData& entry, NapiName name);

// Equal as multisets: order does not matter, repetitions do.
bool napiVectorsEqual(const std::vector<NapiData>& a, const std::vector<NapiData>& b);

} // namespace KivoComms::Blobs
