#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/FirmwareUpgradeMessages.h"

// The chair's side of the firmware-upgrade messages (layouts in
// FirmwareUpgradeMessages.h).
//   FUGWriteEnable    exactly 9 bytes; the length is bits 23-0 (bytes 6-8),
//                     the image type byte 5
//   FUGWriteMemory    at least 9 bytes: node, offset, the data (payload less
//                     9), checksum
//   FUGWriteComplete  exactly 5 bytes
//   FUGTimeStamp      exactly 6 bytes
//   replies           node, acknowledge (and for 0x0A alignment, multiple)
// A decoder returns false for a payload a chair refuses. Free functions,
// reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, FUGWriteEnable& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, FUGWriteMemory& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, FUGWriteComplete& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, FUGTimeStamp& request);

ByteVector encodeReply(const FUGWriteEnableReply& reply);
ByteVector encodeReply(const FUGWriteMemoryReply& reply);
ByteVector encodeReply(const FUGWriteCompleteReply& reply);

} // namespace KivoComms
