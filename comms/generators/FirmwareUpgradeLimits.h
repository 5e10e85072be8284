#pragma once

#include <cstdint>

namespace KivoComms {

// Limits shared by the two firmware-upgrade generators.
namespace FirmwareUpgradeLimits {

// A memory write carries at most this many bytes on the wire after escaping.
constexpr uint32_t MaxWireChunk = 1720;
// Half of it: a chunk of this size fits even when every byte is escaped.
constexpr uint32_t MaxPlainChunk = MaxWireChunk / 2;
// The write-enable request carries the length in 24 bits.
constexpr uint32_t MaxImageSize = 0xFFFFFF;

} // namespace FirmwareUpgradeLimits

} // namespace KivoComms
