#include "comms/messages/FirmwareUpgradeMessages.h"

#include "comms/messages/ReplyDecoding.h"

namespace KivoComms {

namespace {

// Node and acknowledge, the head of every upgrade reply.
template <typename Reply>
void readNodeAndAcknowledge(ByteScanner& scanner, Reply& reply)
{
    reply.node = scanner.readUInt8();
    reply.acknowledge = scanner.readUInt8();
}

} // namespace

ByteVector encodePayload(const FUGWriteEnable& request)
{
    ByteVector bytes{request.node};
    appendUInt32(bytes, request.address);
    appendUInt32(bytes, request.length);
    bytes[5] = request.imageType;
    return bytes;
}

ByteVector encodePayload(const FUGWriteMemory& request)
{
    ByteVector bytes;
    bytes.reserve(request.data.size() + 9);
    bytes.push_back(request.node);
    appendUInt32(bytes, request.offset);
    bytes.insert(bytes.end(), request.data.begin(), request.data.end());
    appendUInt32(bytes, request.checksum);
    return bytes;
}

ByteVector encodePayload(const FUGWriteComplete& request)
{
    ByteVector bytes{request.node};
    appendUInt32(bytes, request.checksum);
    return bytes;
}

ByteVector encodePayload(const FUGTimeStamp& request)
{
    ByteVector bytes{request.node};
    const ByteVector time = request.time.encode();
    bytes.insert(bytes.end(), time.begin(), time.end());
    return bytes;
}

std::unique_ptr<FUGWriteEnableReply> decodeReply(const ByteVector& payload, const FUGWriteEnable&)
{
    return ReplyDecoding::decode<FUGWriteEnableReply>(payload, [](ByteScanner& scanner, FUGWriteEnableReply& reply) {
        if (scanner.size() < 6)
            return false;
        readNodeAndAcknowledge(scanner, reply);
        reply.offsetAlignment = scanner.readUInt16();
        reply.lengthMultiple = scanner.readUInt16();
        return true;
    });
}

std::unique_ptr<FUGWriteMemoryReply> decodeReply(const ByteVector& payload, const FUGWriteMemory&)
{
    return ReplyDecoding::decode<FUGWriteMemoryReply>(payload, [](ByteScanner& scanner, FUGWriteMemoryReply& reply) {
        readNodeAndAcknowledge(scanner, reply);
        return true;
    });
}

std::unique_ptr<FUGWriteCompleteReply> decodeReply(const ByteVector& payload, const FUGWriteComplete&)
{
    auto reply = ReplyDecoding::decode<FUGWriteCompleteReply>(
        payload, [](ByteScanner& scanner, FUGWriteCompleteReply& reply) {
            readNodeAndAcknowledge(scanner, reply);
            return true;
        });
    if (reply->status == RecvType::Decoded && reply->acknowledge != 0)
        reply->status = RecvType::Refused;
    return reply;
}

} // namespace KivoComms
