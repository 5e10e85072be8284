#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/VersionInfoMessages.h"

// The chair's side of version information (layouts in VersionInfoMessages.h).
//   RequestVersionInfo  accepted with at least 2 bytes: node, type
//   ReplyVersionInfo    the node byte, then the body of the record the reply
//                       carries for its request type: node version (27-byte
//                       head, description padded with blanks to 16 bytes and
//                       cut there), NAPI pairs, hardware parameters (entry
//                       bytes 0-1 written 0), live-diagnostics values, features,
//                       assets, angle sensors. Without a record only the node
//                       and type bytes go out (the answer to a kind the node
//                       does not have).
// Counts are written as the number of entries carried (low 8 bits), except
// the angle sensors' count, which is written as the record holds it.
// Free functions, reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, RequestVersionInfo& request);

ByteVector encodeReply(const ReplyVersionInfo& reply);

namespace VersionInformation {
// The 15 bytes of one application record.
void encodeApplicationRecord(ByteVector& bytes, const ApplicationRecord& record);
} // namespace VersionInformation

} // namespace KivoComms
