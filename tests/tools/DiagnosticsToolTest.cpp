#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(DiagnosticsTool, ReadsTheSampleChairsErrorsLogsAndStatistics)
{
    const ToolResult r = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("read")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("error 3:1 node 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("log 2 2")));
    // 1..5, and the home page's 34, 36, 39 and 54.
    EXPECT_EQ(lines.filter(QStringLiteral("statistic ")).size(), 9);
}

TEST(DiagnosticsTool, ResetsAGroupOnlyWhereItsStampCanBeWritten)
{
    // Without a program read the dealer-data stamp has nowhere to go.
    const ToolResult service = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("reset"), QStringLiteral("Service")});
    EXPECT_EQ(service.exitCode, 0) << service.err.toStdString();
    EXPECT_EQ(service.lines().value(0), QStringLiteral("reset ok"));
    // The failure is a sentence with the code's meaning, not a bare number.
    const ToolResult usage = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("reset"), QStringLiteral("Usage")});
    EXPECT_EQ(usage.exitCode, 1);
    // After the engine's progress lines, the one error line.
    const QString last = usage.err.trimmed().split(QLatin1Char('\n')).last();
    EXPECT_TRUE(last.startsWith(QStringLiteral("kivo-tool diagnostics: cannot reset the statistics group Usage: ")))
        << usage.err.toStdString();
    EXPECT_TRUE(last.endsWith(QStringLiteral("(12)"))) << usage.err.toStdString();
    EXPECT_EQ(usage.err.count(QStringLiteral("kivo-tool ")), 1) << usage.err.toStdString();
    EXPECT_TRUE(usage.out.isEmpty()) << usage.out.toStdString();
    // A group the chair does not have is refused before anything is touched,
    // naming the groups there are.
    const ToolResult unknown = runKivoTool({QStringLiteral("diagnostics"), QStringLiteral("reset"), QStringLiteral("Nonsense")});
    expectUsageError(unknown, QStringLiteral("not a statistics group ("));
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Usage"))) << unknown.err.toStdString();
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
