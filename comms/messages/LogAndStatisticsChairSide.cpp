/*
 * Parses request payloads for the event logs and statistics into request structs, and writes reply
 * structs back out as bytes. The decodeRequest overloads check the length before they read and
 * answer a bad payload with false, leaving the request untouched. The encodeReply overloads append
 * field by field in the order in which decodeReply in LogAndStatisticsMessages.cpp reads them, so
 * a layout change has to be made on both sides.
 */
#include "comms/messages/LogAndStatisticsChairSide.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ChairSideWriting.h"

#include <algorithm>

namespace KivoComms {

namespace {

constexpr std::size_t MaxEventData = 255;

// The bit at position index, or 0. An event with state and timeStampValid set and firstPower clear
// gets 1 | 4 = 5.
uint8_t flag(bool value, int index)
{
    return static_cast<uint8_t>(value ? 1u << index : 0u);
}

bool decodeStatisticIds(const ByteVector& payload, std::vector<uint16_t>& ids)
{
    // The empty test comes first because payload[0] is read next. Three ids need exactly 1 + 2 * 3
    // = 7 bytes; a single byte of 0 passes and yields no ids.
    if (payload.empty() || payload[0] > StatisticIdsPerRequest || payload.size() != 1 + 2u * payload[0])
        return false;
    ByteScanner scanner(payload);
    const uint8_t count = scanner.readUInt8();
    std::vector<uint16_t> read;
    for (int i = 0; i < count; ++i)
        read.push_back(scanner.readUInt16());
    ids = std::move(read);
    return true;
}

void putEventNodeName(ByteVector& bytes, const EventNodeName& name)
{
    appendUInt16(bytes, name.variant);
    if (name.variant == 0) {
        // Puts the address at byte 3 of the six-byte name, where readEventNodeName peeks for it.
        bytes.insert(bytes.end(), {0x00, name.address, 0x00, 0x00});
        return;
    }
    ChairSide::putModuleIdentity(bytes, name.moduleKey, name.manufactureYear, name.manufactureMonth, name.serial);
}

} // namespace

bool decodeRequest(const ByteVector& payload, ELUploadRequest& request)
{
    if (payload.empty())
        return false;
    request.logType = payload[0];
    return true;
}

bool decodeRequest(const ByteVector& payload, ELClearLog& request)
{
    if (payload.empty())
        return false;
    request.logType = payload[0];
    return true;
}

bool decodeRequest(const ByteVector& payload, StatsRecorderRequestValues& request)
{
    return decodeStatisticIds(payload, request.ids);
}

bool decodeRequest(const ByteVector& payload, StatsRecorderRequestReset& request)
{
    return decodeStatisticIds(payload, request.ids);
}

ByteVector encodeReply(const ELUpload& reply)
{
    ByteVector bytes{reply.logType};
    for (const EventRecord& event : reply.events) {
        ChairSide::putBytes(bytes, event.timeStamp.encode());
        putEventNodeName(bytes, event.nodeName);
        bytes.push_back(flag(event.state, 0) | flag(event.firstPower, 1) | flag(event.timeStampValid, 2));
        bytes.push_back(event.code);
        bytes.push_back(event.subcode);
        // The length goes out in one byte, so 300 data bytes are cut to 255. Length and data must
        // agree, or the reader would look for the next event in the wrong place.
        const std::size_t size = std::min(event.data.size(), MaxEventData);
        bytes.push_back(static_cast<uint8_t>(size));
        bytes.insert(bytes.end(), event.data.begin(), event.data.begin() + std::ptrdiff_t(size));
    }
    return bytes;
}

ByteVector encodeReply(const ESUpload& reply)
{
    ByteVector bytes{0x00, reply.errorCount};
    for (const ErrorRecord& error : reply.errors)
        bytes.insert(bytes.end(), {error.code, error.subcode, error.address, 0x00});
    return bytes;
}

ByteVector encodeReply(const StatsRecorderReplyValues& reply)
{
    // Two values make 1 + 2 * 6 = 13 bytes, the length decodeReply checks for a count of 2.
    ByteVector bytes{static_cast<uint8_t>(reply.values.size())};
    for (const StatisticValue& value : reply.values) {
        appendUInt16(bytes, value.id);
        appendUInt32(bytes, value.value);
    }
    return bytes;
}

ByteVector encodeReply(const StatsRecorderReplyReset& reply)
{
    ByteVector bytes{static_cast<uint8_t>(reply.resetIds.size())};
    for (uint16_t id : reply.resetIds)
        appendUInt16(bytes, id);
    return bytes;
}

} // namespace KivoComms
