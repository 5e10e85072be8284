#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/HandshakeMessages.h"

// The chair's side of the handshake family (layouts in HandshakeMessages.h):
// requests read from their payloads, replies written as a chair sends them.
//   ToolVersion        accepted with 9 payload bytes
//   RequestModeSwitch  accepted with at least 1 byte whose value is mode 0 or 1
//   InterfaceVersion   always 12 bytes; flags bit 0 flagBit0, 1 firmware-
//                      upgrade mode, 2 powered, 3 programming lock, 4 flagBit4
//   ReplyNodeId        9 bytes per entry, in list order
//   HeartbeatReply     always 16 bytes; int32 fields go out as their low byte
// A decoder returns false for a payload a chair refuses, leaving the request
// unchanged. Free functions, reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, ToolVersion& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, RequestModeSwitch& request);

ByteVector encodeReply(const InterfaceVersion& reply);
ByteVector encodeReply(const ReplyNodeId& reply);
ByteVector encodeReply(const HeartbeatReply& reply);

// The 8 identity bytes of a node entry.
void encodeNodeName(ByteVector& bytes, const NodeName& name);

} // namespace KivoComms
