#include "comms/messages/LiveDiagnosticsMessages.h"

#include "comms/messages/Q1516.h"
#include "comms/messages/ReplyDecoding.h"

namespace KivoComms {

namespace {
constexpr std::size_t StreamsHeadSize = 6;
} // namespace

std::optional<LDValue> LDValue::decode(ByteScanner& scanner)
{
    if (!scanner.has(Size))
        return std::nullopt;
    LDValue sample;
    sample.address = scanner.readUInt8();
    sample.streamId = scanner.readUInt16();
    sample.value = q1516ToDouble(scanner.readInt32());
    return sample;
}

ByteVector encodePayload(const LDStartSession& request)
{
    ByteVector bytes;
    bytes.reserve(2 + 3 * request.entries.size());
    appendUInt16(bytes, static_cast<uint16_t>(request.entries.size()));
    for (const LDStartSessionEntry& entry : request.entries) {
        bytes.push_back(entry.address);
        appendUInt16(bytes, entry.streamId);
    }
    return bytes;
}

std::unique_ptr<LDReplyStreams> decodeReply(const ByteVector& payload, const LDRequestStreams&)
{
    return ReplyDecoding::decode<LDReplyStreams>(payload, [](ByteScanner& scanner, LDReplyStreams& reply) {
        if (scanner.size() < StreamsHeadSize)
            return false;
        reply.time = scanner.readUInt32();
        reply.count = scanner.readUInt16();
        if (scanner.size() != LDValue::Size * reply.count + StreamsHeadSize)
            return false;
        while (std::optional<LDValue> sample = LDValue::decode(scanner))
            reply.values.push_back(*sample);
        return true;
    });
}

} // namespace KivoComms
