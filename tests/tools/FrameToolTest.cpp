/*
 * Runs the tool's frame and crc32 commands and compares their printed output with fixed wire
 * bytes. The encode, decode and checksum tests share the same few frames, so a changed CRC or
 * escape rule shows up in several of them at once. Each case starts its own process and keeps no
 * state, so the order of cases does not matter.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(FrameTool, EncodesTypeAndPayloadToWireBytes)
{
    struct Case {
        QStringList args;
        QString wire;
    };
    // A frame is F0, the type, a length of two bytes with the high one first, the payload, four
    // CRC bytes and F0. Inside it F0 is sent as F1 F8 and F1 as F1 F9, so payload f0f1 takes four
    // bytes on the wire while the length stays 2. Types are hexadecimal with or without 0x.
    const Case cases[] = {
        {{"frame", "encode", "10"}, "F0 10 00 00 5E ED BB 61 F0"},
        {{"frame", "encode", "0x10", ""}, "F0 10 00 00 5E ED BB 61 F0"},
        {{"frame", "encode", "20", "01 02 03 04 05"}, "F0 20 00 05 01 02 03 04 05 17 60 B1 EE F0"},
        {{"frame", "encode", "20", "f0f1"}, "F0 20 00 02 F1 F8 F1 F9 95 75 A4 61 F0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = runKivoTool(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.lines(), QStringList{c.wire});
    }
}

TEST(FrameTool, DecodePrintsFieldsCrcCheckAndText)
{
    // The leading 00 lies before the opening F0. It is skipped and does not appear in the text
    // line.
    const ToolResult ok = runKivoTool({"frame", "decode", "00 F0 20 00 05 01 02 03 04 05 17 60 B1 EE F0"});
    EXPECT_EQ(ok.exitCode, 0);
    EXPECT_EQ(ok.lines(), (QStringList{"status: 1 Ok", "type: 20 ReadParams", "length: 5", "payload: 01 02 03 04 05",
                                       "crc: 17 60 B1 EE ok", "text: [F0|20|00 05|01 02 03 04 05|17 60 B1 EE|F0]"}));

    const ToolResult heartbeat = runKivoTool({"frame", "decode", "F0 10 00 00 5E ED BB 61 F0"});
    // value() gives an empty string for a line that is not there, so short output fails the
    // comparison and does not crash the test.
    EXPECT_EQ(heartbeat.lines().value(3), "payload:");
    EXPECT_EQ(heartbeat.lines().value(5), "text: [F0|10|00 00||5E ED BB 61|F0]");
}

TEST(FrameTool, DecodeOfABrokenFrameSaysWhyAndFails)
{
    struct Case {
        const char* wire;
        QStringList lines;
    };
    // One fault in each: a last CRC byte of 60 for 61, a length of 1 with no payload, no closing
    // F0, F1 followed by 22, and no F0 at all. With a wrong length the CRC is not judged, hence
    // "not checked".
    const Case cases[] = {
        {"F0 10 00 00 5E ED BB 60 F0",
         {"status: 3 CrcMismatch", "type: 10 Heartbeat", "length: 0", "payload:",
          "crc: 5E ED BB 60 mismatch, computed 5E ED BB 61", "text: [F0|10|00 00||5E ED BB 60|F0]"}},
        {"F0 10 00 01 5E ED BB 61 F0",
         {"status: 2 LengthMismatch", "type: 10 Heartbeat", "length: 1 (payload 0 bytes)", "payload:",
          "crc: 5E ED BB 61 not checked", "text: [F0|10|00 01||5E ED BB 61|F0]"}},
        {"F0 10 00 00 5E", {"status: 5 Incomplete", "pending: 5 bytes", "text: [F0 00 00 00 F0"}},
        {"F0 10 00 00 F1 22 ED BB 61 F0", {"status: 4 BadEscape", "type: 10 Heartbeat", "text: [F0 10 00 00 F0"}},
        {"01 02 03", {"status: 0 NoFrame", "text: []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wire);
        const ToolResult r = runKivoTool({"frame", "decode", c.wire});
        expectFailure(r, QStringLiteral("not a complete, sound frame"));
        // The command fails, yet what could be decoded is still printed on standard output, line
        // by line.
        EXPECT_EQ(r.lines(), c.lines);
    }
}

TEST(FrameTool, BadArgumentsAreOneLineUsageErrors)
{
    // Among these are an odd number of hex digits (F0 1), a digit that is not hex (0G) and a seed
    // of nine digits, which does not fit in 32 bits.
    const QStringList cases[] = {
        {"frame"},
        {"frame", "explode"},
        {"frame", "encode"},
        {"frame", "encode", "F0"},         // a flag cannot be a type
        {"frame", "encode", "10 11"},      // one byte only
        {"frame", "encode", "10", "0G"},
        {"frame", "encode", "10", "01", "02"},
        {"frame", "decode", "F0 1"},
        {"crc32"},
        {"crc32", "01", "123456789"},
        {"crc32", "01", "xyz"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const ToolResult r = runKivoTool(args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
}

TEST(Crc32Tool, PrintsTheWordWiseCrc)
{
    struct Case {
        QStringList args;
        QString crc;
    };
    // The seed is the first four wire bytes read as a little-endian word: F0 20 00 05 gives
    // 0x050020F0. The last case passes F0F1 unescaped and gets the CRC of the encoded frame above,
    // so the checksum is taken before escaping.
    const Case cases[] = {
        {{"crc32", ""}, "FFFFFFFF"},
        {{"crc32", "", "10F0"}, "5EEDBB61"},                 // a Heartbeat frame's CRC
        {{"crc32", "0102030405", "0x050020F0"}, "1760B1EE"}, // the frame's header word as seed
        {{"crc32", "F0F1", "020020F0"}, "9575A461"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const ToolResult r = runKivoTool(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.lines(), QStringList{c.crc});
    }
}
