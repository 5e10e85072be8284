#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(RenameTool, TheKeyTakesTheNameCutToOneHundredBytes)
{
    const ToolResult r = runKivoTool({QStringLiteral("rename"), QString(60, QChar(0x00E9))});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"rename ok", QStringLiteral("name ") + QString(50, QChar(0x00E9)), "bytes 100"}));
    expectUsageError(runKivoTool({QStringLiteral("rename")}), QStringLiteral("name"));
}
