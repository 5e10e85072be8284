/*
 * Checks the frame codec both ways: fields to wire bytes, and received bytes to a status with
 * decoded fields. A frame is the flag F0, the type, a two-byte length with the high byte first,
 * the payload, a four-byte CRC and a closing F0; between the flags F0 travels as F1 F8 and F1 as
 * F1 F9. Hand-written bytes pin that format, and round trips then cover sizes and stuffed length
 * bytes. The rest covers how append completes a partial frame and how the text form shows whole,
 * cut and failed frames.
 */
#include "comms/messages/RawPacket.h"

#include "comms/messages/Crc32.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

using KivoComms::ByteVector;
using KivoComms::RawPacket;

namespace {

// Bytes count 00, 01, 02 and so on. Below 241 bytes none is F0 or F1, so such a payload needs no
// stuffing and its wire size is easy to predict.
ByteVector countingPayload(std::size_t size)
{
    ByteVector payload(size);
    for (std::size_t i = 0; i < size; ++i)
        payload[i] = static_cast<uint8_t>(i);
    return payload;
}

} // namespace

TEST(RawPacket, EncodesFramesToHandWrittenWireBytes)
{
    struct Case {
        uint8_t type;
        const char* payload;
        const char* wire;
        const char* crc;
        const char* text;
    };
    // Without stuffing a frame costs nine bytes more than its payload: the row with five payload
    // bytes has 14 on the wire.
    const Case cases[] = {
        {0x10, "", "F0 10 00 00 5E ED BB 61 F0", "5E ED BB 61", "[F0|10|00 00||5E ED BB 61|F0]"},
        {0x20, "01 02 03 04 05", "F0 20 00 05 01 02 03 04 05 17 60 B1 EE F0", "17 60 B1 EE",
         "[F0|20|00 05|01 02 03 04 05|17 60 B1 EE|F0]"},
        // The CRC covers the unescaped payload; the wire carries it stuffed.
        {0x20, "F0 F1", "F0 20 00 02 F1 F8 F1 F9 95 75 A4 61 F0", "95 75 A4 61",
         "[F0|20|00 02|F1 F8 F1 F9|95 75 A4 61|F0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const RawPacket frame(c.type, hexBytes(c.payload));
        EXPECT_EQ(frame.status(), RawPacket::Ok);
        // The length counts unescaped bytes: payload F0 F1 has length 2 although it takes four
        // bytes on the wire.
        EXPECT_EQ(frame.length(), hexBytes(c.payload).size());
        EXPECT_EQ(toHex(frame.crc()), c.crc);
        EXPECT_EQ(frame.computeCrc(), frame.crc());
        EXPECT_EQ(toHex(frame.serialise()), c.wire);
        EXPECT_EQ(frame.toString(), c.text);
    }
}

TEST(RawPacket, ParsesReceivedBytesToTheirStatus)
{
    struct Case {
        const char* name;
        const char* received;
        RawPacket::Status status;
    };
    // The row with length 6 keeps the CRC made for length 5. The length is part of the CRC seed,
    // so that CRC is wrong too, and the row also pins that the length is judged before the CRC. In
    // the row with two frames, 18 bytes less the nine of one empty frame leave nine payload bytes
    // against a stated length of 0.
    const Case cases[] = {
        {"closing flag of an earlier frame in front", "F0 F0 10 00 00 5E ED BB 61 F0", RawPacket::Ok},
        {"garbage in front is dropped", "00 11 22 F0 10 00 00 5E ED BB 61 F0", RawPacket::Ok},
        {"no flag at all", "01 02 03 04 05 06 07 08 09 0A", RawPacket::NoFrame},
        {"nothing received", "", RawPacket::NoFrame},
        {"a lone flag at the end is no start", "01 02 F0", RawPacket::NoFrame},
        {"flags only", "F0 F0 F0", RawPacket::NoFrame},
        {"too short", "F0 10 00 00 5E", RawPacket::Incomplete},
        {"no closing flag yet", "F0 10 00 00 5E ED BB 61 62", RawPacket::Incomplete},
        {"escape before another byte", "F0 10 00 00 F1 22 ED BB 61 F0", RawPacket::BadEscape},
        {"escape before the closing flag", "F0 10 00 00 5E ED BB 61 F1 F0", RawPacket::BadEscape},
        {"double escape", "F0 10 00 00 F1 F1 5E ED BB 61 F0", RawPacket::BadEscape},
        {"length says 6, payload has 5", "F0 20 00 06 01 02 03 04 05 17 60 B1 EE F0", RawPacket::LengthMismatch},
        {"length says 0, payload has 1", "F0 10 00 00 01 5E ED BB 61 F0", RawPacket::LengthMismatch},
        {"one CRC bit flipped", "F0 10 00 00 5E ED BB 60 F0", RawPacket::CrcMismatch},
        {"one payload bit flipped", "F0 20 00 05 01 02 03 04 04 17 60 B1 EE F0", RawPacket::CrcMismatch},
        // Escape pairs shrink 9 raw bytes below header, CRC and flags.
        {"nine raw bytes, six unescaped", "F0 10 F1 F8 F1 F8 F1 F9 F0", RawPacket::LengthMismatch},
        {"nine raw bytes, eight unescaped", "F0 10 00 00 5E ED F1 F8 F0", RawPacket::LengthMismatch},
        // Everything from the start to the last byte is one frame.
        {"two frames in one buffer", "F0 10 00 00 5E ED BB 61 F0 F0 10 00 00 5E ED BB 61 F0",
         RawPacket::LengthMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RawPacket frame(hexBytes(c.received));
        EXPECT_EQ(frame.status(), c.status);
        // These values are fixed, so a new row that expects Ok must carry the same empty frame of
        // type 0x10.
        if (c.status == RawPacket::Ok) {
            EXPECT_EQ(frame.type(), 0x10);
            EXPECT_EQ(frame.length(), 0);
            EXPECT_TRUE(frame.payload().empty());
            EXPECT_EQ(toHex(frame.crc()), "5E ED BB 61");
            EXPECT_TRUE(frame.pending().empty());
        }
        // Neither status may leave half-decoded bytes that a caller could take for a payload. For
        // the mismatch statuses this table pins no fields.
        if (c.status == RawPacket::BadEscape || c.status == RawPacket::NoFrame) {
            EXPECT_TRUE(frame.payload().empty());
            EXPECT_TRUE(frame.crc().empty());
        }
    }
}

TEST(RawPacket, NeverParsedFrameIsNoFrameWithEmptyText)
{
    const RawPacket frame;
    EXPECT_EQ(frame.status(), RawPacket::NoFrame);
    EXPECT_EQ(frame.toString(), "[]");
    // A null pointer must not be read even when the size given with it is not zero.
    EXPECT_EQ(RawPacket(nullptr, 5).status(), RawPacket::NoFrame);
}

TEST(RawPacket, IncompleteFrameIsCompletedByAppend)
{
    RawPacket frame(hexBytes("F0 10 00 00 5E"));
    EXPECT_EQ(frame.status(), RawPacket::Incomplete);
    // Nothing is decoded yet: type and length still read 0.
    EXPECT_EQ(frame.toString(), "[F0 00 00 00 F0");
    // The raw bytes are kept as received, so that a later append can decode the frame from its
    // start.
    EXPECT_EQ(toHex(frame.pending()), "F0 10 00 00 5E");

    // Makes seven bytes, still fewer than the nine of the smallest frame; the next two complete it
    // with the closing flag.
    frame.append(hexBytes("ED BB"));
    EXPECT_EQ(frame.status(), RawPacket::Incomplete);
    frame.append(hexBytes("61 F0"));
    EXPECT_EQ(frame.status(), RawPacket::Ok);
    EXPECT_EQ(frame.type(), 0x10);
    EXPECT_TRUE(frame.pending().empty());
    EXPECT_EQ(frame.toString(), "[F0|10|00 00||5E ED BB 61|F0]");
}

// Covers Ok, a failed CRC and NoFrame: each is final for append, even when the added bytes are a
// good frame by themselves.
TEST(RawPacket, AppendChangesNothingUnlessIncomplete)
{
    RawPacket complete(hexBytes("F0 10 00 00 5E ED BB 61 F0"));
    complete.append(hexBytes("01 02 F0"));
    EXPECT_EQ(complete.status(), RawPacket::Ok);
    EXPECT_TRUE(complete.payload().empty());

    RawPacket broken(hexBytes("F0 10 00 00 5E ED BB 60 F0"));
    broken.append(hexBytes("F0 10 00 00 5E ED BB 61 F0"));
    EXPECT_EQ(broken.status(), RawPacket::CrcMismatch);

    RawPacket none(hexBytes("01 02"));
    // Bytes that held no start are not built upon; a receiver has to make a new packet, as the
    // test that feeds small pieces does after its lone flag.
    none.append(hexBytes("F0 10 00 00 5E ED BB 61 F0"));
    EXPECT_EQ(none.status(), RawPacket::NoFrame);
}

TEST(RawPacket, UnknownLengthIsExemptFromTheSizeCheck)
{
    // Length 0xFFFF with five payload bytes; the CRC seed carries FF FF.
    const ByteVector payload = hexBytes("01 02 03 04 05");
    // Read from its lowest byte, the seed matches the first four wire bytes: F0, 20, FF, FF. A
    // damaged type or length therefore shows in the CRC as well.
    const uint32_t crc = KivoComms::crc32(payload, 0xFFFF20F0u);
    ByteVector wire = hexBytes("F0 20 FF FF 01 02 03 04 05");
    // High byte first, and without stuffing. A different payload here must give a CRC free of F0
    // and F1, since an F1 would be read as the start of an escape pair.
    for (int shift : {24, 16, 8, 0})
        wire.push_back(uint8_t(crc >> shift));
    wire.push_back(0xF0);
    const RawPacket frame(wire);
    EXPECT_EQ(frame.status(), RawPacket::Ok);
    EXPECT_EQ(frame.length(), 0xFFFF);
    EXPECT_EQ(frame.payload(), payload);
}

TEST(RawPacket, RoundTripsPayloadsWhoseLengthBytesNeedStuffing)
{
    // The fixed seed gives the same payloads on each run, so a failing size can be repeated.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    // 239 to 241 are EF, F0 and F1 in the low length byte, 497 is 01 F1 and 61680 is F0 F0, where
    // both bytes need stuffing. 65534 is the last size told apart from "unknown": 65535 has the
    // same bytes as that marker, and 70000 does not fit.
    for (std::size_t size : {0, 1, 239, 240, 241, 497, 61680, 65534, 65535, 70000}) {
        SCOPED_TRACE(size);
        ByteVector payload(size);
        for (uint8_t& b : payload)
            b = static_cast<uint8_t>(byte(random));
        const RawPacket sent(0x56, payload);
        const ByteVector wire = sent.serialise();
        const RawPacket received(wire);
        EXPECT_EQ(received.status(), RawPacket::Ok);
        EXPECT_EQ(received.type(), 0x56);
        // Compared with the sender's length, not with size: for 70000 both sides read 0xFFFF.
        EXPECT_EQ(received.length(), sent.length());
        EXPECT_EQ(received.payload(), payload);
        EXPECT_EQ(received.serialise(), wire);
    }
    // Payload sizes 240 and 241 put 0xF0 and 0xF1 into the length's low byte.
    const ByteVector wire240 = RawPacket(0x20, ByteVector(240)).serialise();
    // After the flag and the type come the high length byte 00 and the stuffed low byte. For 241
    // the pair is F1 F9, and index 4 is its second half.
    EXPECT_EQ(toHex(ByteVector(wire240.begin() + 2, wire240.begin() + 5)), "00 F1 F8");
    EXPECT_EQ(RawPacket(0x20, ByteVector(241)).serialise()[4], 0xF9);
    // Too large for the length field: sent as "length unknown".
    EXPECT_EQ(RawPacket(0x20, ByteVector(70000)).length(), 0xFFFF);
}

TEST(RawPacket, ParsesAFrameFedInSmallPieces)
{
    // Each payload byte needs stuffing, so the payload alone fills 3440 wire bytes.
    const RawPacket sent(0x21, ByteVector(1720, 0xF0));
    const ByteVector wire = sent.serialise();
    RawPacket received(wire.data(), 1);
    EXPECT_EQ(received.status(), RawPacket::NoFrame); // a lone flag is no start yet
    // A flag with one byte after it counts as a start, which append needs: on a NoFrame packet the
    // pieces below would be ignored.
    received = RawPacket(wire.data(), 2);
    // Escape pairs start at even offsets from 4 on, while the steps of 7 cut at 2, 9, 16 and so
    // on. The cut at 9 splits the pair at 8 and 9, so a piece that ends on a bare F1 must leave
    // the frame Incomplete and not BadEscape.
    for (std::size_t i = 2; i < wire.size(); i += 7)
        received.append(wire.data() + i, std::min<std::size_t>(7, wire.size() - i));
    EXPECT_EQ(received.status(), RawPacket::Ok);
    EXPECT_EQ(received.payload(), sent.payload());
}

TEST(RawPacket, LongFrameTextShowsThirtyTwoBytesAndTheHiddenCount)
{
    // 40 payload bytes: 49 wire bytes, 17 (hex 11) not shown.
    const RawPacket frame(0x20, countingPayload(40));
    ASSERT_EQ(frame.serialise().size(), 49u);
    // The 32 bytes shown are the four header bytes and 28 of the payload, 00 to 1B.
    EXPECT_EQ(frame.toString(),
              "[F0|20|00 28|00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F 10 11 12 13 14 15 16 17 18 19 1A 1B"
              " ... (11)");
    // Around the 32-byte limit: a whole frame ends with "]", a cut one with
    // the number of bytes not shown.
    for (std::size_t size = 18; size <= 30; ++size) {
        SCOPED_TRACE(size);
        const RawPacket sized(0x20, countingPayload(size));
        const std::size_t wireSize = sized.serialise().size();
        const std::string text = sized.toString();
        if (wireSize <= RawPacket::TextBytes) {
            EXPECT_EQ(text.back(), ']');
            // Two digits for each of n bytes, n - 1 separators and two brackets make 3n + 1, so 97
            // characters for 32 bytes. An empty payload would add one more for its double bar, so
            // this holds only for sizes above 0.
            EXPECT_EQ(text.size(), 3 * wireSize + 1);
        } else {
            char hidden[32];
            // The count is in upper-case hex and covers wire bytes, stuffing included.
            std::snprintf(hidden, sizeof hidden, " ... (%zX)", wireSize - RawPacket::TextBytes);
            EXPECT_EQ(text.substr(text.size() - std::strlen(hidden)), hidden);
        }
    }
}

TEST(RawPacket, FailedFrameTextsKeepTheirFields)
{
    const RawPacket badCrc(hexBytes("F0 10 00 00 5E ED BB 60 F0"));
    // The text shows the CRC as received, 60 at its end, and not the computed 61.
    EXPECT_EQ(badCrc.toString(), "[F0|10|00 00||5E ED BB 60|F0]");
    // A bad escape leaves only the type: no CRC bytes, no bars.
    const RawPacket badEscape(hexBytes("F0 10 00 00 F1 22 ED BB 61 F0"));
    EXPECT_EQ(badEscape.toString(), "[F0 10 00 00 F0");
}
