#include "comms/messages/ChairConfigChairSide.h"

namespace KivoComms {

ByteVector encodeReply(const ReplyValidChairConfigs& reply)
{
    return {reply.validSlots};
}

ByteVector encodeReply(const ReplyChairConfigName& reply)
{
    return ByteVector(reply.name.begin(), reply.name.end());
}

ByteVector encodeReply(const ReplyChairConfigCopyStatus& reply)
{
    return {static_cast<uint8_t>(reply.copyStatus), reply.progress, reply.reason};
}

} // namespace KivoComms
