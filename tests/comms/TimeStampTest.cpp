#include "comms/messages/TimeStamp.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

TEST(TimeStamp, EncodesToTheWireBytesAndDecodesBack)
{
    struct Case {
        uint32_t seconds;
        uint16_t milliseconds;
        const char* wire;
    };
    const Case cases[] = {
        {0x12345678, 0x3FF, "48 D1 59 E3 FF"},
        {0x3FFFFFFF, 0, "FF FF FF FC 00"},
        {0, 0, "00 00 00 00 00"},
        {1, 1, "00 00 00 04 01"},
        {0x00000040, 0x100, "00 00 01 01 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const TimeStamp stamp{c.seconds, c.milliseconds};
        EXPECT_EQ(toHex(stamp.encode()), c.wire);
        const std::optional<TimeStamp> decoded = TimeStamp::decode(hexBytes(c.wire));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->seconds, c.seconds);
        EXPECT_EQ(decoded->milliseconds, c.milliseconds);
    }
}

TEST(TimeStamp, EncodingDropsBitsAboveTheFields)
{
    EXPECT_EQ(toHex(TimeStamp{0x40000001, 0x7FF}.encode()), "00 00 00 07 FF");
}

TEST(TimeStamp, DecodingNeedsFiveBytesAndIgnoresTheRest)
{
    EXPECT_FALSE(TimeStamp::decode(hexBytes("48 D1 59 E3")));
    EXPECT_FALSE(TimeStamp::decode(ByteVector()));
    EXPECT_FALSE(TimeStamp::decode(nullptr, 5));
    EXPECT_EQ(TimeStamp::decode(hexBytes("48 D1 59 E3 FF 77")), (TimeStamp{0x12345678, 0x3FF}));

    const ByteVector four = hexBytes("48 D1 59 E3");
    ByteScanner scanner(four);
    EXPECT_THROW(TimeStamp::read(scanner), ByteScanner::UnexpectedEOF);
    EXPECT_EQ(scanner.position(), 0u);
}

TEST(TimeStamp, NowCountsWholeSecondsFromTwentyTen)
{
    EXPECT_EQ(TimeStamp::fromUnixSeconds(1262304000), (TimeStamp{0, 0}));
    EXPECT_EQ(TimeStamp::fromUnixSeconds(1262304061), (TimeStamp{61, 0}));
    // A clock set before 2010 gives the epoch, not a wrapped count.
    EXPECT_EQ(TimeStamp::fromUnixSeconds(0), (TimeStamp{0, 0}));

    const int64_t before = QDateTime::currentSecsSinceEpoch() - TimeStamp::EpochUnixSeconds;
    const TimeStamp now = TimeStamp::now();
    const int64_t after = QDateTime::currentSecsSinceEpoch() - TimeStamp::EpochUnixSeconds;
    EXPECT_GE(int64_t(now.seconds), before);
    EXPECT_LE(int64_t(now.seconds), after);
    EXPECT_EQ(now.milliseconds, 0);
}

TEST(TimeStamp, ConvertsToAndFromUtcDateTimes)
{
    const QDateTime epoch(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(TimeStamp{}.toDateTime(), epoch);
    const QDateTime later = epoch.addSecs(86400).addMSecs(250);
    EXPECT_EQ((TimeStamp{86400, 250}).toDateTime(), later);
    EXPECT_EQ(TimeStamp::fromDateTime(later), (TimeStamp{86400, 250}));
    EXPECT_EQ(TimeStamp::fromDateTime(QDateTime()), TimeStamp{});
}
