#include "comms/messages/LiveDiagnosticsChairSide.h"

#include "comms/messages/ByteScanner.h"

#include "KivoCommon/kivoparams/values/ScalarValue.h"

namespace KivoComms {

namespace {

constexpr std::size_t EntrySize = 3;

} // namespace

bool decodeRequest(const ByteVector& payload, LDStartSession& request)
{
    if (payload.size() < 2)
        return false;
    ByteScanner scanner(payload);
    const uint16_t count = scanner.readUInt16();
    if (scanner.remaining() != EntrySize * count)
        return false;
    std::vector<LDStartSessionEntry> entries;
    for (int i = 0; i < count; ++i) {
        LDStartSessionEntry entry;
        entry.address = scanner.readUInt8();
        entry.streamId = scanner.readUInt16();
        entries.push_back(entry);
    }
    request.entries = std::move(entries);
    return true;
}

ByteVector encodeReply(const LDReplyStreams& reply)
{
    ByteVector bytes;
    appendUInt32(bytes, reply.time);
    appendUInt16(bytes, static_cast<uint16_t>(reply.values.size()));
    for (const LDValue& sample : reply.values) {
        bytes.push_back(sample.address);
        appendUInt16(bytes, sample.streamId);
        appendUInt32(bytes, static_cast<uint32_t>(Kivo::ScalarValue::rawFromDouble(sample.value)));
    }
    return bytes;
}

} // namespace KivoComms
