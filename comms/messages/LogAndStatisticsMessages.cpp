/*
 * Encodes the log and statistics requests and decodes the chair's replies to them. Each
 * decodeReply hands ReplyDecoding::decode a lambda that reads the fields through a ByteScanner in
 * wire order and may return false to reject the payload. Reads move the scanner's cursor, so
 * swapping two of them changes what both fields receive. Id lists are cut to the limit when
 * encoded; a caller with a longer list can split it first with statisticIdBatches and send one
 * request per batch.
 */
#include "comms/messages/LogAndStatisticsMessages.h"

#include "comms/messages/ReplyDecoding.h"

#include "KivoCommon/LogCategories.h"

#include <algorithm>

namespace KivoComms {

namespace {

using ReplyDecoding::bit;

EventNodeName readEventNodeName(ByteScanner& scanner)
{
    EventNodeName name;
    name.variant = scanner.readUInt16();
    // Byte 3 of the name is one past the cursor once the variant has been read. It has to be
    // peeked before readModuleIdentity consumes it; the identity is read for both variants so that
    // the cursor moves past the name either way.
    const uint8_t byte3 = scanner.peekUInt8(1);
    const ReplyDecoding::ModuleIdentity identity = ReplyDecoding::readModuleIdentity(scanner);
    if (name.variant == 0) {
        name.address = byte3;
        return name;
    }
    name.moduleKey = identity.key;
    name.manufactureYear = identity.year;
    name.manufactureMonth = identity.month;
    name.serial = identity.serial;
    return name;
}

// Count and at most StatisticIdsPerRequest ids; the chair takes no more.
ByteVector encodeStatisticIds(const std::vector<uint16_t>& ids, const char* kind)
{
    // Of 20 ids the first 16 are sent and the warning is logged. The limit also keeps the count
    // within its single byte.
    const std::size_t count = std::min(ids.size(), StatisticIdsPerRequest);
    if (count < ids.size()) {
        qCWarning(logComms()).noquote() << kind << "carries" << ids.size() << "statistic ids; only the first"
                                        << count << "are sent";
    }
    ByteVector bytes{static_cast<uint8_t>(count)};
    for (std::size_t i = 0; i < count; ++i)
        appendUInt16(bytes, ids[i]);
    return bytes;
}

} // namespace

std::optional<EventRecord> EventRecord::decode(ByteScanner& scanner)
{
    // The head is checked first, so the peek at the data length in byte 14 stays in range. With a
    // length of 4 the event needs 15 + 4 = 19 bytes. Both tests come before the first read, which
    // is what leaves the cursor in place on failure.
    if (!scanner.has(HeadSize) || !scanner.has(HeadSize + scanner.peekUInt8(HeadSize - 1)))
        return std::nullopt;
    EventRecord event;
    event.timeStamp = TimeStamp::read(scanner);
    event.nodeName = readEventNodeName(scanner);
    const uint8_t flags = scanner.readUInt8();
    event.state = bit(flags, 0);
    event.firstPower = bit(flags, 1);
    event.timeStampValid = bit(flags, 2);
    event.code = scanner.readUInt8();
    event.subcode = scanner.readUInt8();
    event.data = scanner.readBytes(scanner.readUInt8());
    return event;
}

// 40 ids give batches of 16, 16 and 8; an empty list gives no batch at all.
std::vector<std::vector<uint16_t>> statisticIdBatches(const std::vector<uint16_t>& ids)
{
    std::vector<std::vector<uint16_t>> batches;
    for (std::size_t first = 0; first < ids.size(); first += StatisticIdsPerRequest) {
        const std::size_t last = std::min(ids.size(), first + StatisticIdsPerRequest);
        batches.emplace_back(ids.begin() + std::ptrdiff_t(first), ids.begin() + std::ptrdiff_t(last));
    }
    return batches;
}

ByteVector encodePayload(const ELUploadRequest& request)
{
    return {static_cast<uint8_t>(request.logType)};
}

ByteVector encodePayload(const ELClearLog& request)
{
    return {static_cast<uint8_t>(request.logType)};
}

ByteVector encodePayload(const StatsRecorderRequestValues& request)
{
    return encodeStatisticIds(request.ids, "StatsRecorderRequestValues");
}

ByteVector encodePayload(const StatsRecorderRequestReset& request)
{
    return encodeStatisticIds(request.ids, "StatsRecorderRequestReset");
}

std::unique_ptr<ESUpload> decodeReply(const ByteVector& payload, const ESUploadRequest&)
{
    return ReplyDecoding::decode<ESUpload>(payload, [](ByteScanner& scanner, ESUpload& reply) {
        scanner.skip(1);
        reply.errorCount = scanner.readUInt8();
        // A 10-byte payload holds two errors after its 2 leading bytes; one to three bytes left
        // over end the loop unread.
        while (scanner.has(ErrorRecord::Size)) {
            ErrorRecord error;
            error.code = scanner.readUInt8();
            error.subcode = scanner.readUInt8();
            error.address = scanner.readUInt8();
            scanner.skip(1);
            reply.errors.push_back(error);
        }
        return true;
    });
}

std::unique_ptr<ELUpload> decodeReply(const ByteVector& payload, const ELUploadRequest&)
{
    return ReplyDecoding::decode<ELUpload>(payload, [](ByteScanner& scanner, ELUpload& reply) {
        reply.logType = scanner.readUInt8();
        // Each decoded event consumes at least HeadSize bytes, so the loop ends. A failed decode
        // here means that the head was present but its data was cut short.
        while (scanner.has(EventRecord::HeadSize)) {
            std::optional<EventRecord> event = EventRecord::decode(scanner);
            if (!event)
                return false;
            reply.events.push_back(std::move(*event));
        }
        return true;
    });
}

std::unique_ptr<StatsRecorderReplyValues> decodeReply(const ByteVector& payload, const StatsRecorderRequestValues&)
{
    return ReplyDecoding::decode<StatsRecorderReplyValues>(
        payload, [](ByteScanner& scanner, StatsRecorderReplyValues& reply) {
            const uint8_t count = scanner.readUInt8();
            // The size is that of the whole payload, count byte included. A lone count byte is
            // accepted whatever count it holds.
            if (scanner.size() == 1)
                return true;
            // Three entries need 6 * 3 + 1 = 19 bytes. Checking this before the loop keeps its
            // reads within the payload.
            if (scanner.size() != 6u * count + 1)
                return false;
            for (int i = 0; i < count; ++i) {
                StatisticValue value;
                value.id = scanner.readUInt16();
                value.value = scanner.readUInt32();
                reply.values.push_back(value);
            }
            return true;
        });
}

std::unique_ptr<StatsRecorderReplyReset> decodeReply(const ByteVector& payload, const StatsRecorderRequestReset&)
{
    return ReplyDecoding::decode<StatsRecorderReplyReset>(
        payload, [](ByteScanner& scanner, StatsRecorderReplyReset& reply) {
            scanner.skip(1);
            while (scanner.has(2))
                reply.resetIds.push_back(scanner.readUInt16());
            return true;
        });
}

} // namespace KivoComms
