#include "comms/messages/ChairConfigMessages.h"

#include "comms/messages/ReplyDecoding.h"

namespace KivoComms {

ByteVector encodePayload(const RequestChairConfigName& request)
{
    return {request.slot};
}

ByteVector encodePayload(const RestoreChairConfig& request)
{
    return {request.slot};
}

ByteVector encodePayload(const StoreChairConfig& request)
{
    return {request.slot};
}

ByteVector encodePayload(const DeleteChairConfig& request)
{
    return {request.slot};
}

std::unique_ptr<ReplyValidChairConfigs> decodeReply(const ByteVector& payload, const RequestValidChairConfigs&)
{
    return ReplyDecoding::decode<ReplyValidChairConfigs>(payload,
                                                         [](ByteScanner& scanner, ReplyValidChairConfigs& reply) {
                                                             reply.validSlots = scanner.readUInt8();
                                                             return true;
                                                         });
}

std::unique_ptr<ReplyChairConfigName> decodeReply(const ByteVector& payload, const RequestChairConfigName&)
{
    auto reply = std::make_unique<ReplyChairConfigName>();
    reply->name.assign(payload.begin(), payload.end());
    return reply;
}

std::unique_ptr<ReplyChairConfigCopyStatus> decodeReply(const ByteVector& payload,
                                                        const RequestChairConfigCopyStatus&)
{
    return ReplyDecoding::decode<ReplyChairConfigCopyStatus>(
        payload, [](ByteScanner& scanner, ReplyChairConfigCopyStatus& reply) {
            if (scanner.size() < 3)
                return false;
            reply.copyStatus = scanner.readUInt8();
            reply.progress = scanner.readUInt8();
            reply.reason = scanner.readUInt8();
            return true;
        });
}

} // namespace KivoComms
