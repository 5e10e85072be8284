#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RawPacket.h"

#include <string>

// Log texts of what crosses a chair link, with the enciphered certificate
// bytes of the access key's reply (type 0x35) masked: they never reach a log.
// Reentrant.
namespace KivoComms::LinkLogText {

// The frame text of RawPacket::toString; for a certificate reply only the
// flag, type and length, then "<N payload bytes masked>".
std::string frame(const RawPacket& packet);

// Wire bytes in hex ("F0 11 00 ..."), with every frame that opens with the
// certificate reply's type shown as "F0 35 <N bytes masked>" up to its
// closing flag. Bytes in front of the first flag may be the tail of such a
// frame and are masked as well.
std::string bytes(const ByteVector& wire);

} // namespace KivoComms::LinkLogText
