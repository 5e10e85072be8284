#include "HexBytes.h"

#include "comms/link/FrameReader.h"

#include <gtest/gtest.h>

using namespace KivoComms;

TEST(FrameReader, FirstFrameIsCutAtItsClosingFlag)
{
    const ByteVector first = RawPacket(0x11, {0x01}).serialise();
    const ByteVector second = RawPacket(0x32, {0xF0, 0xF1}).serialise();
    ByteVector both = first;
    both.insert(both.end(), second.begin(), second.end());

    ByteVector rest;
    EXPECT_EQ(FrameReader::takeFirstFrame(both, rest), first);
    EXPECT_EQ(rest, second);
    EXPECT_EQ(RawPacket(FrameReader::takeFirstFrame(rest, rest)).status(), RawPacket::Ok) << "escapes hide flags";

    const struct
    {
        const char* name;
        const char* bytes;
        const char* frame;
        const char* rest;
    } cases[] = {
        {"noise in front", "00 12 F0 11 00 00 AA BB CC DD F0 77", "F0 11 00 00 AA BB CC DD F0", "77"},
        {"closing flag of an earlier frame", "F0 F0 11 00 00 F0", "F0 11 00 00 F0", ""},
        {"still open", "F0 11 00 01", "F0 11 00 01", ""},
        {"lone flag", "F0", "F0", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(FrameReader::takeFirstFrame(hexBytes(c.bytes), rest)), c.frame);
        EXPECT_EQ(toHex(rest), c.rest);
    }
}

TEST(FrameReader, StreamGivesWholeFramesAsTheyComplete)
{
    const ByteVector wire = RawPacket(0x10, {}).serialise();
    FrameReader reader;
    reader.append(hexBytes("55 66"));
    reader.append(ByteVector(wire.begin(), wire.begin() + 3));
    EXPECT_FALSE(reader.takeFrame());
    EXPECT_EQ(reader.pending().front(), RawPacket::Flag) << "noise is dropped";
    reader.append(ByteVector(wire.begin() + 3, wire.end()));
    reader.append(wire);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::optional<RawPacket> frame = reader.takeFrame();
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->status(), RawPacket::Ok);
        EXPECT_EQ(frame->type(), 0x10);
    }
    EXPECT_FALSE(reader.takeFrame());
    EXPECT_TRUE(reader.pending().empty());
}
