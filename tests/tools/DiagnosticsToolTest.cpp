#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(DiagnosticsTool, ReadsTheSampleChairsErrorsLogsAndStatistics)
{
    const ToolResult r = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("read")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("error 3:1 node 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("log 2 2")));
    EXPECT_EQ(lines.filter(QStringLiteral("statistic ")).size(), 5);
}

TEST(DiagnosticsTool, ResetsAGroupOnlyWhereItsStampCanBeWritten)
{
    // Without a program read the dealer-data stamp has nowhere to go.
    const struct
    {
        const char* group;
        int exitCode;
        const char* line;
    } cases[] = {{"Service", 0, "reset ok 0"}, {"Usage", 1, "reset failed 12"}};
    for (const auto& c : cases) {
        const ToolResult r = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("reset"), QString::fromLatin1(c.group)});
        EXPECT_EQ(r.exitCode, c.exitCode) << c.group;
        EXPECT_EQ(r.lines().value(0), QString::fromLatin1(c.line)) << c.group;
    }
}

TEST(DiagnosticsTool, StreamsTheDriveValuesAndStops)
{
    const ToolResult r = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("stream"), QStringLiteral("300")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    EXPECT_EQ(lines.value(0), QStringLiteral("streams 5"));
    EXPECT_EQ(lines.last(), QStringLiteral("stop ok"));
    expectUsageError(runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("stream"), QStringLiteral("0")}),
                     QStringLiteral("1 to 60000 ms"));
}
