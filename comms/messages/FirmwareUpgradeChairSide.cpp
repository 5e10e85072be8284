#include "comms/messages/FirmwareUpgradeChairSide.h"

#include "comms/messages/ByteScanner.h"

namespace KivoComms {

namespace {

constexpr std::size_t EnableSize = 9;
constexpr std::size_t MemoryOverhead = 9;
constexpr std::size_t CompleteSize = 5;
constexpr std::size_t TimeStampSize = 1 + TimeStamp::Size;

} // namespace

bool decodeRequest(const ByteVector& payload, FUGWriteEnable& request)
{
    if (payload.size() != EnableSize)
        return false;
    ByteScanner scanner(payload);
    request.node = scanner.readUInt8();
    request.address = scanner.readUInt32();
    request.imageType = scanner.readUInt8();
    request.length = (uint32_t(scanner.readUInt8()) << 16) | scanner.readUInt16();
    return true;
}

bool decodeRequest(const ByteVector& payload, FUGWriteMemory& request)
{
    if (payload.size() < MemoryOverhead)
        return false;
    ByteScanner scanner(payload);
    request.node = scanner.readUInt8();
    request.offset = scanner.readUInt32();
    request.data = scanner.readBytes(payload.size() - MemoryOverhead);
    request.checksum = scanner.readUInt32();
    return true;
}

bool decodeRequest(const ByteVector& payload, FUGWriteComplete& request)
{
    if (payload.size() != CompleteSize)
        return false;
    ByteScanner scanner(payload);
    request.node = scanner.readUInt8();
    request.checksum = scanner.readUInt32();
    return true;
}

bool decodeRequest(const ByteVector& payload, FUGTimeStamp& request)
{
    if (payload.size() != TimeStampSize)
        return false;
    request.node = payload[0];
    request.time = *TimeStamp::decode(payload.data() + 1, TimeStamp::Size);
    return true;
}

ByteVector encodeReply(const FUGWriteEnableReply& reply)
{
    ByteVector bytes{reply.node, reply.acknowledge};
    appendUInt16(bytes, reply.offsetAlignment);
    appendUInt16(bytes, reply.lengthMultiple);
    return bytes;
}

ByteVector encodeReply(const FUGWriteMemoryReply& reply)
{
    return {reply.node, reply.acknowledge};
}

ByteVector encodeReply(const FUGWriteCompleteReply& reply)
{
    return {reply.node, reply.acknowledge};
}

} // namespace KivoComms
