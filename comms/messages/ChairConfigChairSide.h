#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/ChairConfigMessages.h"

// The chair's side of the chair configurations (layouts in
// ChairConfigMessages.h).
//   slot requests (0x29, 0x2B, 0x2C, 0x2D)  at least 1 byte: the slot
//   ReplyValidChairConfigs      the slot mask
//   ReplyChairConfigName        the name's bytes
//   ReplyChairConfigCopyStatus  status, progress, reason
// Free functions, reentrant.
namespace KivoComms {

template <uint8_t TypeByte, typename ReplyKind>
[[nodiscard]] bool decodeRequest(const ByteVector& payload, ChairConfigSlotRequest<TypeByte, ReplyKind>& request)
{
    if (payload.empty())
        return false;
    request.slot = payload[0];
    return true;
}

ByteVector encodeReply(const ReplyValidChairConfigs& reply);
ByteVector encodeReply(const ReplyChairConfigName& reply);
ByteVector encodeReply(const ReplyChairConfigCopyStatus& reply);

} // namespace KivoComms
