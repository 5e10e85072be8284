#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/ProgrammingStatus.h"

// What a chair writes for the two replies any request may get (layouts in
// GenericStatusResponse.h and ProgrammingStatus.h):
//   0x17  requestType, statusCode (low 8 bits)
//   0x24  programmingStatus
// Free functions, reentrant.
namespace KivoComms {

ByteVector encodeReply(const GenericStatusResponse& reply);
ByteVector encodeReply(const ProgrammingStatus& reply);

// The payload of a general status reply to a request type.
ByteVector generalStatusPayload(uint8_t requestType, int32_t statusCode);

} // namespace KivoComms
