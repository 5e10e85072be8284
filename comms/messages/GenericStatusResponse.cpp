#include "comms/messages/GenericStatusResponse.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ProgrammingStatus.h"

namespace KivoComms {

std::unique_ptr<GenericStatusResponse> GenericStatusResponse::decode(const ByteVector& payload)
{
    auto reply = std::make_unique<GenericStatusResponse>();
    ByteScanner scanner(payload);
    if (!scanner.has(2)) {
        reply->status = PayloadUnusable;
        return reply;
    }
    reply->requestType = scanner.readUInt8();
    reply->statusCode = scanner.readUInt8();
    return reply;
}

std::unique_ptr<GenericStatusResponse> GenericStatusResponse::fromProgrammingStatus(const ByteVector& payload)
{
    auto reply = std::make_unique<GenericStatusResponse>();
    reply->statusCode = ProgrammingStatus::decode(payload)->programmingStatus;
    return reply;
}

std::unique_ptr<GenericStatusResponse> GenericStatusResponse::wrongReplyType()
{
    auto reply = decode(ByteVector{0x00, 0x00});
    reply->status = WrongReplyType;
    return reply;
}

} // namespace KivoComms
