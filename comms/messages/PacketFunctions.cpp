#include "comms/messages/PacketFunctions.h"

namespace KivoComms::PacketFunctions {

ByteVector emptyPayload(const SendType*)
{
    return {};
}

void move(Packet* target, Packet&& source)
{
    if (!target || target == &source)
        return;
    if (source.request) {
        target->request = std::move(source.request);
        source.request = Packet::RequestPtr();
    }
    if (source.reply) {
        target->reply = std::move(source.reply);
        source.reply = Packet::ReplyPtr();
    }
}

} // namespace KivoComms::PacketFunctions
