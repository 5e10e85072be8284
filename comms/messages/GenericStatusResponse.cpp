#include "comms/messages/GenericStatusResponse.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/PayloadText.h"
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

namespace {

const char* statusCodeText(int32_t code)
{
    switch (code) {
    case GenericStatusResponse::Success:
        return " success";
    case GenericStatusResponse::Failure:
        return " failure";
    case GenericStatusResponse::CanBusTimeout:
        return " timeout waiting for CanBus response message";
    case GenericStatusResponse::ModuleDisconnected:
        return " module disconnected whilst in a session";
    case GenericStatusResponse::StoreNotDetected:
        return " parameter store not detected but command requires access to it";
    case GenericStatusResponse::ChairNotStopped:
        return " chair has not yet stopped to allow parameter writing";
    case GenericStatusResponse::NetworkReinitialised:
        return " network is re-initialised or CanBus is disconnected whilst in a session";
    case GenericStatusResponse::SessionNotEstablished:
        return " module session is not established";
    default:
        return "";
    }
}

} // namespace

std::string GenericStatusResponse::toString(const GenericStatusResponse* reply)
{
    if (!reply)
        return {};
    std::string text = reply->status == WrongReplyType ? "WrongReplyTypeError: " : "";
    text += "GSR: for:" + PayloadText::hex(reply->requestType) + " status:"
        + PayloadText::hex(static_cast<uint32_t>(reply->statusCode)) + statusCodeText(reply->statusCode);
    return text;
}

} // namespace KivoComms
