/*
 * Checks kivo-tool timestamp both ways between ISO-8601 times and 10-digit hex stamps. Each case
 * is written as one command line, which words() splits into arguments, so an argument cannot
 * contain a space.
 */
#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {
QStringList words(const char* text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}
} // namespace

TEST(TimestampTool, EncodesAndDecodesOnePerLine)
{
    struct Case
    {
        const char* args;
        QStringList expected;
    };
    // A stamp is 40 bits: seconds since 2010 times 1024, plus milliseconds. So 1.001 s gives 1024
    // + 1 = 0x401. Earlier times become 0. All bits set decode to 1073741823 s plus 1023 ms, and
    // the 23 ms over a full second carry, turning 13:37:03 into 13:37:04.023.
    const Case cases[] = {
        {"timestamp encode 2025-06-15T12:34:56.789Z", {"74460BC315"}},
        {"timestamp encode 2010-01-01T00:00:01.001Z 2020-01-01T00:00:00Z", {"0000000401", "4B3A980000"}},
        {"timestamp encode 2025-06-15T14:34:56.789+02:00", {"74460BC315"}},
        {"timestamp encode 2025-06-15T12:34:56.789", {"74460BC315"}}, // no zone: UTC
        {"timestamp encode 2009-12-31T23:59:59.999Z", {"0000000000"}},
        {"timestamp decode 74460BC315", {"2025-06-15T12:34:56.789Z"}},
        {"timestamp decode FFFFFFFFFF 0000000000", {"2044-01-10T13:37:04.023Z", "2010-01-01T00:00:00.000Z"}},
        {"timestamp decode 74460bc315", {"2025-06-15T12:34:56.789Z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolResult r = runKivoTool(words(c.args));
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.lines(), c.expected);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(TimestampTool, BadArgumentIsOneLineOnStderrAndExitCode2)
{
    struct Case
    {
        const char* args;
        const char* message;
    };
    // An odd digit count is reported as bad hex, a whole but wrong number of bytes as a wrong
    // length: 9 digits get the first message, 8 and 12 the second. With several stamps, one bad
    // one must suppress the output of them all.
    const Case cases[] = {
        {"timestamp", "missing action"},
        {"timestamp frob 1", "unknown action: frob"},
        {"timestamp encode", "missing time"},
        {"timestamp encode yesterday", "not an ISO-8601 time: yesterday"},
        {"timestamp encode 2025-13-01T00:00:00Z", "not an ISO-8601 time"},
        {"timestamp decode", "missing time stamp"},
        {"timestamp decode 00000004", "10 hex digits: 00000004"},
        {"timestamp decode 74460BC31500", "10 hex digits"},
        {"timestamp decode 74460BC31", "not hex bytes"},
        {"timestamp decode 74460BC3XY", "not hex bytes"},
        {"timestamp decode 74460BC315 zz", "not hex bytes: zz"}, // nothing printed for the good one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const ToolResult r = runKivoTool(words(c.args));
        expectUsageError(r, QLatin1String(c.message));
    }
}
