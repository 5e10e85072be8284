#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(KivoTool, NoArgumentsPrintsUsageAndFails)
{
    const ToolResult r = runKivoTool({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: kivo-tool")));
}

TEST(KivoTool, UnknownCommandIsOneLineOnStderr)
{
    const ToolResult r = runKivoTool({QStringLiteral("no-such-command")});
    expectUsageError(r, QStringLiteral("unknown command"));
}
