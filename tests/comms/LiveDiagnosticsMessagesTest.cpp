/*
 * Checks the live diagnostics messages byte by byte: requests are encoded and compared as hex
 * text, replies are decoded from hex text and compared field by field. Integers travel high byte
 * first, and one value takes seven bytes: an address, a two-byte stream id and a four-byte
 * fixed-point number.
 */
#include "comms/messages/LiveDiagnosticsMessages.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

TEST(LiveDiagnosticsMessages, StartSessionSendsCountAndThreeBytesPerStream)
{
    EXPECT_EQ(toHex(encodePayload(LDStartSession({{0x10, 0x0102}, {0x11, 0x0203}}))), "00 02 10 01 02 11 02 03");
    EXPECT_EQ(toHex(encodePayload(LDStartSession())), "00 00");
    // 300 is 0x012C, so both count bytes are in use, and the payload is 2 + 3 * 300 = 902 bytes
    // long.
    const std::vector<LDStartSessionEntry> many(300, LDStartSessionEntry{0x01, 0xABCD});
    const ByteVector payload = encodePayload(LDStartSession(many));
    ASSERT_EQ(payload.size(), 2u + 3u * 300u);
    EXPECT_EQ(toHex(ByteVector(payload.begin(), payload.begin() + 5)), "01 2C 01 AB CD");
}

TEST(LiveDiagnosticsMessages, StreamReplyReadsTimeCountAndValues)
{
    const auto reply = decodeReply(hexBytes("00 00 00 01 00 01 10 00 05 FF FF 80 00"), LDRequestStreams());
    ASSERT_EQ(reply->status, 0);
    EXPECT_EQ(reply->time, 1u);
    EXPECT_EQ(reply->count, 1);
    ASSERT_EQ(reply->values.size(), 1u);
    EXPECT_EQ(reply->values[0].address, 0x10);
    EXPECT_EQ(reply->values[0].streamId, 5);
    EXPECT_DOUBLE_EQ(reply->values[0].value, -0.5);
}

TEST(LiveDiagnosticsMessages, StreamReplyNeedsExactlyTheDeclaredValues)
{
    struct Case {
        const char* payload;
        int32_t status;
        uint16_t count;
        std::size_t values;
    };
    // A failed reply gives status 3 and no values, yet keeps a count it could read: the third case
    // declares 2, carries 1 and still reports 2. In the first case the count itself is cut short
    // and stays 0.
    const Case cases[] = {
        {"00 00 00 01 00", 3, 0, 0},
        {"00 00 00 01 00 00", 0, 0, 0},
        {"00 00 00 01 00 02 10 00 05 FF FF 80 00", 3, 2, 0},
        {"00 00 00 01 00 01 10 00 05 FF FF 80 00 00", 3, 1, 0},
        {"00 00 00 01 00 02 10 00 05 FF FF 80 00 11 00 06 00 01 00 00", 0, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto reply = decodeReply(hexBytes(c.payload), LDRequestStreams());
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->count, c.count);
        EXPECT_EQ(reply->values.size(), c.values);
    }
}

TEST(LiveDiagnosticsMessages, ValuesAreSignedQ1516)
{
    struct Case {
        const char* raw;
        double value;
    };
    // The raw number is a signed 32-bit integer divided by 65536: FF FF 80 00 is -32768, which
    // gives -0.5. A double holds such quotients exactly, so the check below can use plain
    // equality.
    const Case cases[] = {
        {"00 01 00 00", 1.0},
        {"FF FF 80 00", -0.5},
        {"FF FE 4C CD", -111411.0 / 65536.0},
        {"7F FF FF FF", 32767.9999847412109375},
        {"80 00 00 00", -32768.0},
        {"00 00 00 01", 1.0 / 65536.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        const ByteVector bytes = hexBytes(std::string("07 00 09 ") + c.raw);
        ByteScanner scanner(bytes);
        const std::optional<LDValue> sample = LDValue::decode(scanner);
        ASSERT_TRUE(sample);
        EXPECT_EQ(sample->value, c.value);
        EXPECT_TRUE(scanner.atEnd());
    }
    // Six bytes are one short of a value, and the failed decode must leave the scanner where it
    // was.
    const ByteVector six = hexBytes("07 00 09 00 01 00");
    ByteScanner shortScanner(six);
    EXPECT_FALSE(LDValue::decode(shortScanner));
    EXPECT_EQ(shortScanner.position(), 0u);
}
