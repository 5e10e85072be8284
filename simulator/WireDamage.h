#pragma once

#include "comms/messages/ByteVector.h"

#include <cstdint>

namespace KivoChairSim {

// What the scripted faults do to a reply frame on its way to the tool.
// Input and output are wire bytes (flags, stuffing and CRC included).
// Free functions, reentrant.
namespace WireDamage {

// One bit of the CRC flipped (the frame then fails its CRC check).
KivoComms::ByteVector flipCrcBit(KivoComms::ByteVector frame);
// An escape byte followed by a byte it never escapes, after the type byte.
KivoComms::ByteVector badEscape(KivoComms::ByteVector frame);
// The frame of type and payload with its length field 0xFFFF (the CRC made
// over that header, as a chair sends payloads too long for the field).
KivoComms::ByteVector lengthFFFF(uint8_t type, const KivoComms::ByteVector& payload);

} // namespace WireDamage

} // namespace KivoChairSim
