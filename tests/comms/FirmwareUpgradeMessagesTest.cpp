#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

namespace {

FUGWriteEnable enable(uint8_t node, uint8_t imageType, uint32_t address, uint32_t length)
{
    FUGWriteEnable request;
    request.node = node;
    request.imageType = imageType;
    request.address = address;
    request.length = length;
    return request;
}

FUGWriteMemory memory(uint8_t node, uint32_t offset, const char* data, uint32_t checksum)
{
    FUGWriteMemory request;
    request.node = node;
    request.offset = offset;
    request.data = hexBytes(data);
    request.checksum = checksum;
    return request;
}

} // namespace

TEST(FirmwareUpgradeMessages, RequestsEncodeToTheirWireBytes)
{
    FUGWriteComplete complete;
    complete.node = 0x21;
    complete.checksum = 0xDEADBEEF;
    FUGTimeStamp stamp;
    stamp.node = 0x21;
    stamp.time = TimeStamp{0x12345678, 0x3FF};

    struct Case {
        const char* name;
        ByteVector payload;
        const char* wire;
    };
    const Case cases[] = {
        {"enable", encodePayload(enable(0x21, 2, 0x00010000, 0x00012345)), "21 00 01 00 00 02 01 23 45"},
        {"enable 16 MiB", encodePayload(enable(0x21, 2, 0x00010000, 0x01000000)), "21 00 01 00 00 02 00 00 00"},
        {"memory", encodePayload(memory(0x21, 0x40, "AA BB", 0x11223344)), "21 00 00 00 40 AA BB 11 22 33 44"},
        {"memory without data", encodePayload(memory(0x21, 0x40, "", 0x11223344)), "21 00 00 00 40 11 22 33 44"},
        {"complete", encodePayload(complete), "21 DE AD BE EF"},
        {"time stamp", encodePayload(stamp), "21 48 D1 59 E3 FF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(c.payload), c.wire);
    }
}

TEST(FirmwareUpgradeMessages, TimeStampPayloadCarriesTheTimeBack)
{
    FUGTimeStamp stamp;
    stamp.node = 3;
    stamp.time = TimeStamp::now();
    const ByteVector payload = encodePayload(stamp);
    ASSERT_EQ(payload.size(), 6u);
    EXPECT_EQ(payload[0], 3);
    EXPECT_EQ(TimeStamp::decode(payload.data() + 1, 5), stamp.time);
    EXPECT_TRUE(PacketFunctions::toRaw<FUGTimeStamp>(nullptr).empty());
}

TEST(FirmwareUpgradeMessages, EnableReplyNeedsSixBytes)
{
    const auto reply = decodeReply(hexBytes("21 00 00 04 00 02"), FUGWriteEnable());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->node, 0x21);
    EXPECT_EQ(reply->acknowledge, 0);
    EXPECT_EQ(reply->offsetAlignment, 4);
    EXPECT_EQ(reply->lengthMultiple, 2);
    EXPECT_EQ(decodeReply(hexBytes("21 00 00 04 00"), FUGWriteEnable())->status, 3);
    // A refusal is the generator's to judge.
    EXPECT_EQ(decodeReply(hexBytes("21 07 00 04 00 02"), FUGWriteEnable())->status, 0);
}

TEST(FirmwareUpgradeMessages, MemoryAndCompleteRepliesNeedNodeAndAcknowledge)
{
    struct Case {
        const char* payload;
        int32_t memoryStatus;
        int32_t completeStatus;
    };
    const Case cases[] = {
        {"21 00", 0, 0}, {"21 01", 0, 5}, {"21 FF 99", 0, 5}, {"21", 3, 3}, {"", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto written = decodeReply(hexBytes(c.payload), FUGWriteMemory());
        const auto completed = decodeReply(hexBytes(c.payload), FUGWriteComplete());
        EXPECT_EQ(written->status, c.memoryStatus);
        EXPECT_EQ(completed->status, c.completeStatus);
        if (c.memoryStatus == 0) {
            EXPECT_EQ(written->node, 0x21);
            EXPECT_EQ(completed->acknowledge, hexBytes(c.payload)[1]);
        }
    }
    // A refused completion is not a sound reply.
    const auto packet = makePacket(std::make_unique<FUGWriteComplete>());
    packet->fromRaw(packet.get(), FUGWriteCompleteReply::Type, hexBytes("21 01"), packet->request.get());
    EXPECT_FALSE(isReplyOk(packet->takeReply<FUGWriteCompleteReply>()));
}
