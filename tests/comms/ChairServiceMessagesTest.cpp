#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

TEST(ChairServiceMessages, RequestsEncodeToTheirWireBytes)
{
    RequestUserFunctionStatus three;
    three.ids = {1, 2, 3};
    struct Case {
        const char* name;
        ByteVector payload;
        const char* wire;
    };
    const Case cases[] = {
        {"empty name", encodePayload(SetFriendlyName("")), ""},
        {"name", encodePayload(SetFriendlyName("Kivo 1")), "4B 69 76 6F 20 31"},
        {"time", encodePayload(WriteTime(TimeStamp{0x12345678, 0x3FF})), "48 D1 59 E3 FF"},
        {"one user function", encodePayload(RequestUserFunctionStatus(5)), "01 05"},
        {"three user functions", encodePayload(three), "03 01 02 03"},
        {"benchmark", encodePayload(BenchmarkRequest(1000, 20)), "00 00 03 E8 00 14"},
        {"benchmark, wide second value", encodePayload(BenchmarkRequest(1000, 70000)), "00 00 03 E8 11 70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(c.payload), c.wire);
    }
}

TEST(ChairServiceMessages, WrittenTimeReadsBackThroughReadTime)
{
    const TimeStamp now = TimeStamp::now();
    const auto reply = decodeReply(encodePayload(WriteTime(now)), ReadTime());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->time, now);
    EXPECT_EQ(decodeReply(hexBytes("48 D1 59 E3"), ReadTime())->status, 3);

    // Through the reply rule, as the worker decodes it.
    const auto packet = makePacket(std::make_unique<ReadTime>());
    packet->fromRaw(packet.get(), ReadTimeReply::Type, hexBytes("48 D1 59 E3 FF"), packet->request.get());
    const auto read = packet->takeReply<ReadTimeReply>();
    ASSERT_TRUE(isReplyOk(read));
    EXPECT_EQ(read->time, (TimeStamp{0x12345678, 0x3FF}));
}

TEST(ChairServiceMessages, UserFunctionStatusNeedsThreeBytesPerDeclaredEntry)
{
    const auto one = decodeReply(hexBytes("01 05 02 07"), RequestUserFunctionStatus(5));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->status, 0);
    ASSERT_EQ(one->entries.size(), 1u);
    EXPECT_EQ(one->entries[0], (UserFunctionStatus{5, 2, 7}));

    const auto none = decodeReply(hexBytes("00"), RequestUserFunctionStatus(5));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->entries.empty());

    const auto empty = decodeReply(hexBytes(""), RequestUserFunctionStatus(5));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 3);

    for (const char* payload : {"02 05 02 07", "01 05 02", "01 05 02 07 08", "00 01"}) {
        SCOPED_TRACE(payload);
        EXPECT_FALSE(decodeReply(hexBytes(payload), RequestUserFunctionStatus(5)));
    }
    // The packet then holds no reply at all.
    const auto packet = makePacket(std::make_unique<RequestUserFunctionStatus>(5));
    packet->fromRaw(packet.get(), ReplyUserFunctionStatus::Type, hexBytes("01 05 02 07"), packet->request.get());
    ASSERT_TRUE(packet->reply);
    packet->fromRaw(packet.get(), ReplyUserFunctionStatus::Type, hexBytes("02 05 02 07"), packet->request.get());
    EXPECT_FALSE(packet->reply);
}

TEST(ChairServiceMessages, BenchmarkResponseNeedsTheSizeAskedFor)
{
    struct Case {
        std::size_t size;
        int32_t status;
        std::size_t kept;
    };
    const Case cases[] = {{999, 3, 0}, {1000, 0, 1000}, {1001, 0, 1001}, {0, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto reply = decodeReply(ByteVector(c.size, 0x5A), BenchmarkRequest(1000, 20));
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->data.size(), c.kept);
    }
    EXPECT_EQ(decodeReply(ByteVector(), BenchmarkRequest(0, 0))->status, 0);
}
