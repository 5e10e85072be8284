#pragma once

#include "comms/messages/ByteVector.h"

#include <cstdint>
#include <optional>

namespace KivoChairSim {

// What a simulated module learns from an image written into it. An image
// made for the simulated chair (kivo-tool fw make, the tests, the
// benchmarks) begins with this header; the rest is filler. A module that
// took such an image whole and verified reports the header's application
// and version in the slot the image type names (asset slot type - 256 from
// type 256 on); any other image only moves its running build on.
//
//   offset  size  meaning (integers little-endian)
//   0       8     "KSIMFWv1"
//   8       2     application id
//   10      2     image type
//   12      1     major
//   13      1     minor
//   14      2     revision (10 bits used)
//   16      2     build
// Value type; reentrant.
struct FirmwareImageHeader
{
    static constexpr std::size_t Size = 18;
    static constexpr int FirstAssetType = 256;

    uint16_t applicationId = 7;
    uint16_t imageType = 2;
    uint8_t major = 1;
    uint8_t minor = 0;
    uint16_t revision = 0;
    uint16_t build = 0;

    KivoComms::ByteVector encode() const;
    // Nothing for bytes that are too short or lack the magic.
    static std::optional<FirmwareImageHeader> decode(const KivoComms::ByteVector& bytes);

    // The header followed by filler up to size bytes (at least the header):
    // code-like bytes, compressible about as well as real images.
    KivoComms::ByteVector image(std::size_t size) const;
};

} // namespace KivoChairSim
