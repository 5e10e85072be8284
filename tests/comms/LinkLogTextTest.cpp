/*
 * Checks that log text masks certificate payloads, in single frames and in raw byte dumps, and
 * leaves other frames readable.
 */
#include "HexBytes.h"

#include "comms/link/LinkLogText.h"

#include <gtest/gtest.h>

using namespace KivoComms;

TEST(LinkLogText, CertificateReplyShowsOnlyItsHead)
{
    // 114 is 0x72, which is the length 00 72 that stays visible in the text.
    const RawPacket certificate(0x35, ByteVector(114, 0xAB));
    EXPECT_EQ(LinkLogText::frame(certificate), "[F0|35|00 72|<114 payload bytes masked>]");

    // A damaged certificate frame still carries the bytes.
    ByteVector wire = certificate.serialise();
    // One flipped bit near the end breaks the checksum, so masking must not depend on a valid
    // frame.
    wire[wire.size() - 2] ^= 0x01;
    const RawPacket damaged(wire);
    ASSERT_EQ(damaged.status(), RawPacket::CrcMismatch);
    EXPECT_EQ(LinkLogText::frame(damaged), "[F0|35|00 72|<114 payload bytes masked>]");
}

TEST(LinkLogText, OtherFramesReadAsTheirOwnText)
{
    const RawPacket frames[] = {RawPacket(0x11, {0x01, 0x02}), RawPacket(0x34, {}), RawPacket()};
    for (const RawPacket& frame : frames) {
        SCOPED_TRACE(frame.toString());
        EXPECT_EQ(LinkLogText::frame(frame), frame.toString());
    }
}

TEST(LinkLogText, ByteDumpMasksEveryCertificateFrame)
{
    // In a dump the length is masked too: 00 02 AB CD makes four bytes. Bytes before the first F0
    // are masked because their frame type is unknown.
    const struct
    {
        const char* name;
        const char* bytes;
        const char* text;
    } cases[] = {
        {"no certificate", "F0 11 00 01 AA F0", "F0 11 00 01 AA F0"},
        {"certificate between others", "F0 11 00 00 F0 F0 35 00 02 AB CD F0 F0 17 00",
         "F0 11 00 00 F0 F0 35 <4 bytes masked> F0 F0 17 00"},
        {"certificate still open", "F0 35 00 72 AB AB", "F0 35 <4 bytes masked>"},
        {"tail of an earlier frame", "AB AB F0 11", "<2 bytes masked> F0 11"},
        {"nothing", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinkLogText::bytes(hexBytes(c.bytes)), c.text);
    }
}
