#pragma once

#include <cstdint>
#include <vector>

namespace KivoComms {

// The byte string of the chair protocol: payloads, frames, blobs.
using ByteVector = std::vector<uint8_t>;

} // namespace KivoComms
