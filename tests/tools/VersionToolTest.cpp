#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(VersionTool, ComparesOverTheCommonLength)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* expected;
    };
    const Case cases[] = {
        {"7.3.2", "7.3.1", "1"},
        {"7.3.1", "7.3.2", "-1"},
        {"7.3.1", "7.3.1", "0"},
        {"10", "9.9", "1"},
        {"3.4", "3.4.2.0", "different-length"},
        {"7.3.1.4", "7.3.1", "different-length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.b);
        const ToolResult r = runKivoTool({QStringLiteral("version"), QStringLiteral("compare"),
                                          QString::fromLatin1(c.a), QString::fromLatin1(c.b)});
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.lines(), QStringList{QString::fromLatin1(c.expected)});
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(VersionTool, BadArgumentIsOneLineOnStderrAndExitCode2)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"version"}, "missing action"},
        {{"version", "sort", "1", "2"}, "unknown action: sort"},
        {{"version", "compare", "1"}, "missing second version"},
        {{"version", "compare", "7..1", "7"}, "not a dotted version: 7..1"},
        {{"version", "compare", "7.a", "7"}, "not a dotted version: 7.a"},
        {{"version", "compare", "", "7"}, "not a dotted version"},
        {{"version", "compare", "7.3.", "7"}, "not a dotted version"},
        {{"version", "compare", "-1", "7"}, "not a dotted version"},
        {{"version", "compare", "1", "2", "3"}, "unexpected argument: 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args);
        expectUsageError(r, QLatin1String(c.message));
    }
}
