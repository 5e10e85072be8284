/*
 * Writes the payloads of the two status replies; a general status code keeps only its low byte, so
 * 0x123 goes out as 0x23.
 */
#include "comms/messages/StatusReplyChairSide.h"

namespace KivoComms {

ByteVector encodeReply(const GenericStatusResponse& reply)
{
    return generalStatusPayload(reply.requestType, reply.statusCode);
}

ByteVector encodeReply(const ProgrammingStatus& reply)
{
    return {reply.programmingStatus};
}

ByteVector generalStatusPayload(uint8_t requestType, int32_t statusCode)
{
    return {requestType, static_cast<uint8_t>(statusCode)};
}

} // namespace KivoComms
