#include "comms/messages/ChairServiceMessages.h"

#include "comms/messages/ReplyDecoding.h"

namespace KivoComms {

namespace {
constexpr std::size_t UserFunctionStatusEntrySize = 3;
} // namespace

bool operator==(const UserFunctionStatus& a, const UserFunctionStatus& b)
{
    return a.id == b.id && a.activeProfileId == b.activeProfileId && a.value == b.value;
}

bool operator!=(const UserFunctionStatus& a, const UserFunctionStatus& b)
{
    return !(a == b);
}

ByteVector encodePayload(const SetFriendlyName& request)
{
    return ByteVector(request.name.begin(), request.name.end());
}

ByteVector encodePayload(const WriteTime& request)
{
    return request.time.encode();
}

ByteVector encodePayload(const RequestUserFunctionStatus& request)
{
    ByteVector bytes;
    bytes.reserve(1 + request.ids.size());
    bytes.push_back(static_cast<uint8_t>(request.ids.size()));
    bytes.insert(bytes.end(), request.ids.begin(), request.ids.end());
    return bytes;
}

ByteVector encodePayload(const BenchmarkRequest& request)
{
    const uint32_t size = request.replySize;
    return {static_cast<uint8_t>(size >> 24),
            static_cast<uint8_t>(size >> 16),
            static_cast<uint8_t>(size >> 8),
            static_cast<uint8_t>(size),
            static_cast<uint8_t>(request.secondValue >> 8),
            static_cast<uint8_t>(request.secondValue)};
}

std::unique_ptr<ReadTimeReply> decodeReply(const ByteVector& payload, const ReadTime&)
{
    return ReplyDecoding::decode<ReadTimeReply>(payload, [](ByteScanner& scanner, ReadTimeReply& reply) {
        reply.time = TimeStamp::read(scanner);
        return true;
    });
}

std::unique_ptr<ReplyUserFunctionStatus> decodeReply(const ByteVector& payload, const RequestUserFunctionStatus&)
{
    if (!payload.empty() && payload.size() - 1 != UserFunctionStatusEntrySize * payload[0])
        return nullptr; // the requester sees no reply
    return ReplyDecoding::decode<ReplyUserFunctionStatus>(
        payload, [](ByteScanner& scanner, ReplyUserFunctionStatus& reply) {
            const uint8_t count = scanner.readUInt8();
            for (int i = 0; i < count; ++i) {
                UserFunctionStatus entry;
                entry.id = scanner.readUInt8();
                entry.activeProfileId = scanner.readUInt8();
                entry.value = scanner.readUInt8();
                reply.entries.push_back(entry);
            }
            return true;
        });
}

std::unique_ptr<BenchmarkResponse> decodeReply(const ByteVector& payload, const BenchmarkRequest& request)
{
    auto reply = std::make_unique<BenchmarkResponse>();
    if (payload.size() < request.replySize)
        reply->status = RecvType::PayloadUnusable;
    else
        reply->data = payload;
    return reply;
}

} // namespace KivoComms
