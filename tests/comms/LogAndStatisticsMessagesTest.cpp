/*
 * Pins the wire format of the event log, error state and statistics messages. Requests are encoded
 * and compared with hex text; replies are decoded from hex text, with status 0 for success and 3
 * for a payload that does not fit. The replies differ in how strict they are about counts and
 * leftover bytes, which the case tables spell out. idsFrom() and eventHex() build the input for
 * several tests.
 */
#include "comms/messages/LogAndStatisticsMessages.h"

#include "tests/support/LogCapture.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace KivoComms;

namespace {

// Counts up from first, so idsFrom(33, 5) gives 33 to 37 and a batch shows by its numbers which
// ids it took.
std::vector<uint16_t> idsFrom(uint16_t first, std::size_t count)
{
    std::vector<uint16_t> ids(count);
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

// One event: time stamp, node 0x1234 key 3 year 11 month 3 serial 0xFFFFF,
// flags, code 0x0A, subcode 0x0B, then the data.
std::string eventHex(const char* flags, const char* lengthAndData)
{
    // The first five bytes hold the seconds above ten bits of milliseconds: 0x12345678 shifted
    // left by 10, plus 0x3FF, is 0x48D159E3FF. 6B 3F FF FF splits into 3, 5, 4 and 20 bits: key
    // 011, year 01011, month 0011, then the serial. Counting its length byte, an event without
    // data takes 15 bytes.
    return std::string("48 D1 59 E3 FF 12 34 6B 3F FF FF ") + flags + " 0A 0B " + lengthAndData;
}

} // namespace

TEST(LogAndStatisticsMessages, RequestsEncodeToTheirWireBytes)
{
    struct Case {
        const char* name;
        ByteVector payload;
        const char* wire;
    };
    const Case cases[] = {
        {"upload", encodePayload(ELUploadRequest(EventLog)), "02"},
        {"clear", encodePayload(ELClearLog(ConfigurationLog)), "03"},
        {"values", encodePayload(StatsRecorderRequestValues({0x0102, 0x0304})), "02 01 02 03 04"},
        {"reset", encodePayload(StatsRecorderRequestReset({0xFFFF})), "01 FF FF"},
        {"no ids", encodePayload(StatsRecorderRequestValues(std::vector<uint16_t>())), "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(c.payload), c.wire);
    }
}

TEST(LogAndStatisticsMessages, StatisticsRequestSendsSixteenIdsAndWarnsAboutTheRest)
{
    LogCapture log("log.comms");
    const ByteVector values = encodePayload(StatsRecorderRequestValues(idsFrom(1, 20)));
    const ByteVector reset = encodePayload(StatsRecorderRequestReset(idsFrom(1, 16)));
    const QStringList warnings = log.messages(QtWarningMsg);

    // One count byte and sixteen two-byte ids make 33 bytes; the payload ends with ids 15 and 16,
    // so 17 to 20 are the ones left out.
    ASSERT_EQ(values.size(), 33u);
    EXPECT_EQ(values[0], 16);
    EXPECT_EQ(toHex(ByteVector(values.end() - 4, values.end())), "00 0F 00 10");
    EXPECT_EQ(reset.size(), 33u);
    ASSERT_EQ(warnings.size(), 1); // sixteen ids need no warning
    EXPECT_EQ(warnings[0], "StatsRecorderRequestValues carries 20 statistic ids; only the first 16 are sent");
}

TEST(LogAndStatisticsMessages, StatisticIdBatchesKeepEveryIdInOrder)
{
    EXPECT_TRUE(statisticIdBatches({}).empty());
    // Exactly sixteen ids fill one batch and must not bring an empty second one, while 37 split
    // into 16 + 16 + 5.
    const auto sixteen = statisticIdBatches(idsFrom(1, 16));
    ASSERT_EQ(sixteen.size(), 1u);
    const auto batches = statisticIdBatches(idsFrom(1, 37));
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0], idsFrom(1, 16));
    EXPECT_EQ(batches[1], idsFrom(17, 16));
    EXPECT_EQ(batches[2], idsFrom(33, 5));
}

TEST(LogAndStatisticsMessages, EventLogReadsEveryEventField)
{
    const auto reply = decodeReply(hexBytes("02 " + eventHex("07", "02 AA BB")), ELUploadRequest());
    ASSERT_EQ(reply->status, 0);
    EXPECT_EQ(reply->logType, 2);
    ASSERT_EQ(reply->events.size(), 1u);
    const EventRecord& event = reply->events[0];
    EXPECT_EQ(event.timeStamp, (TimeStamp{0x12345678, 0x3FF}));
    EXPECT_EQ(event.nodeName.variant, 0x1234);
    EXPECT_EQ(event.nodeName.moduleKey, 3);
    EXPECT_EQ(event.nodeName.manufactureYear, 11);
    EXPECT_EQ(event.nodeName.manufactureMonth, 3);
    EXPECT_EQ(event.nodeName.serial, 0xFFFFFu);
    EXPECT_EQ(event.nodeName.address, 0);
    EXPECT_TRUE(event.state);
    EXPECT_TRUE(event.firstPower);
    EXPECT_TRUE(event.timeStampValid);
    EXPECT_EQ(event.code, 0x0A);
    EXPECT_EQ(event.subcode, 0x0B);
    EXPECT_EQ(toHex(event.data), "AA BB");

    // FA is 1111 1010: of the low three bits only bit 1, firstPower, is set, and the higher bits
    // must not affect the three flags.
    const auto flags = decodeReply(hexBytes("02 " + eventHex("FA", "00")), ELUploadRequest());
    ASSERT_EQ(flags->events.size(), 1u);
    EXPECT_FALSE(flags->events[0].state);
    EXPECT_TRUE(flags->events[0].firstPower);
    EXPECT_FALSE(flags->events[0].timeStampValid);
}

TEST(LogAndStatisticsMessages, UnidentifiedEventNodeGivesOnlyItsAddress)
{
    // With variant 0 the four bytes after it are read another way: the second one, 0x21, is the
    // address, and the bits around it must not turn up as key, year, month or serial.
    const auto reply =
        decodeReply(hexBytes("01 48 D1 59 E3 FF 00 00 6B 21 FF FF 00 0A 0B 00"), ELUploadRequest(ErrorLog));
    ASSERT_EQ(reply->events.size(), 1u);
    const EventNodeName& name = reply->events[0].nodeName;
    EXPECT_EQ(name.address, 0x21);
    EXPECT_EQ(name.moduleKey, 0);
    EXPECT_EQ(name.manufactureYear, 0);
    EXPECT_EQ(name.manufactureMonth, 0);
    EXPECT_EQ(name.serial, 0u);
}

TEST(LogAndStatisticsMessages, EventLogOverrunFailsButKeepsEarlierEvents)
{
    const std::string two = eventHex("00", "01 AA") + " " + eventHex("00", "00");
    struct Case {
        std::string payload;
        int32_t status;
        std::size_t events;
    };
    // An event needs 15 bytes before its data, so 14 left over end the reading without an error. A
    // length that runs past the end gives status 3, but the events already read stay. A log type
    // alone is a valid empty log.
    const Case cases[] = {
        {"", 3, 0},
        {"02", 0, 0},
        {"02 " + two, 0, 2},
        {"02 " + two + " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D", 0, 2}, // 14 trailing bytes
        {"02 " + two + " " + eventHex("00", "03 AA BB"), 3, 2},             // says 3, carries 2
        {"02 " + eventHex("00", "03 AA BB"), 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto reply = decodeReply(hexBytes(c.payload), ELUploadRequest());
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->events.size(), c.events);
    }
}

TEST(LogAndStatisticsMessages, ErrorStateReadsWholeFourByteRecords)
{
    // After the two-byte head comes one whole record, 0A 0B 21 00; the single FF is too short for
    // another and is dropped without an error.
    const auto reply = decodeReply(hexBytes("00 05 0A 0B 21 00 FF"), ESUploadRequest());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->errorCount, 5); // not compared with the records
    ASSERT_EQ(reply->errors.size(), 1u);
    EXPECT_EQ(reply->errors[0].code, 0x0A);
    EXPECT_EQ(reply->errors[0].subcode, 0x0B);
    EXPECT_EQ(reply->errors[0].address, 0x21);
    EXPECT_EQ(decodeReply(hexBytes("00 00"), ESUploadRequest())->errors.size(), 0u);
    EXPECT_EQ(decodeReply(hexBytes("00"), ESUploadRequest())->status, 3);
    EXPECT_EQ(decodeReply(hexBytes(""), ESUploadRequest())->status, 3);
}

TEST(LogAndStatisticsMessages, StatisticValuesNeedExactlyTheDeclaredEntries)
{
    struct Case {
        const char* payload;
        int32_t status;
        std::size_t values;
    };
    // An entry is a two-byte id and a four-byte value, so with one entry declared, a byte too many
    // or too few gives status 3 and no values. The count byte 05 on its own passes with no values.
    const Case cases[] = {
        {"", 3, 0},
        {"05", 0, 0},
        {"01 00 07 00 00 01 00", 0, 1},
        {"01 00 07 00 00 01 00 00", 3, 0},
        {"01 00 07 00 00 01", 3, 0},
        {"02 00 07 00 00 01 00 FF FF FF FF FF FF", 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto reply = decodeReply(hexBytes(c.payload), StatsRecorderRequestValues());
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->values.size(), c.values);
    }
    const auto two = decodeReply(hexBytes("02 00 07 00 00 01 00 FF FF FF FF FF FF"), StatsRecorderRequestValues());
    EXPECT_EQ(two->values[0].id, 7);
    EXPECT_EQ(two->values[0].value, 256u);
    EXPECT_EQ(two->values[1].id, 0xFFFF);
    EXPECT_EQ(two->values[1].value, 0xFFFFFFFFu);
}

TEST(LogAndStatisticsMessages, StatisticResetListsTheIdsThatFollow)
{
    EXPECT_EQ(decodeReply(hexBytes(""), StatsRecorderRequestReset())->status, 3);
    EXPECT_TRUE(decodeReply(hexBytes("09"), StatsRecorderRequestReset())->resetIds.empty());
    // The leading 09 is not held against the two ids that follow, and the odd last byte FF is
    // ignored.
    const auto reply = decodeReply(hexBytes("09 01 02 00 03 FF"), StatsRecorderRequestReset());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->resetIds, (std::vector<uint16_t>{0x0102, 0x0003}));
}
