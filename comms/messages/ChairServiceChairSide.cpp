#include "comms/messages/ChairServiceChairSide.h"

#include "comms/messages/ByteScanner.h"

namespace KivoComms {

bool decodeRequest(const ByteVector& payload, SetFriendlyName& request)
{
    request.name.assign(payload.begin(), payload.end());
    return true;
}

bool decodeRequest(const ByteVector& payload, WriteTime& request)
{
    if (payload.size() != TimeStamp::Size)
        return false;
    request.time = *TimeStamp::decode(payload);
    return true;
}

bool decodeRequest(const ByteVector& payload, RequestUserFunctionStatus& request)
{
    if (payload.empty() || payload.size() != 1u + payload[0])
        return false;
    request.ids.assign(payload.begin() + 1, payload.end());
    return true;
}

bool decodeRequest(const ByteVector& payload, BenchmarkRequest& request)
{
    if (payload.size() != 6)
        return false;
    ByteScanner scanner(payload);
    request.replySize = scanner.readUInt32();
    request.secondValue = scanner.readUInt16();
    return true;
}

ByteVector encodeReply(const ReadTimeReply& reply)
{
    return reply.time.encode();
}

ByteVector encodeReply(const ReplyUserFunctionStatus& reply)
{
    ByteVector bytes{static_cast<uint8_t>(reply.entries.size())};
    for (const UserFunctionStatus& entry : reply.entries)
        bytes.insert(bytes.end(), {entry.id, entry.activeProfileId, static_cast<uint8_t>(entry.value)});
    return bytes;
}

ByteVector encodeReply(const BenchmarkResponse& reply)
{
    return reply.data;
}

} // namespace KivoComms
