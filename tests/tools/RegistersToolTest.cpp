#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(RegistersTool, ReadsTheControllersProgramAndWritesOneValue)
{
    const ToolResult read = runKivoTool({QStringLiteral("registers"), QStringLiteral("read")});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.lines(), (QStringList{"setup ok", "0x013FF080 blob 52 65 67 69 73 74 65 72 20 63 68 61 69 72",
                                         "0x013FF101 3932160", "0x013FF102 40", "0x013FF11E 0", "populated yes"}));

    const ToolResult write =
        runKivoTool({QStringLiteral("registers"), QStringLiteral("write"), QStringLiteral("0x013FF102"), QStringLiteral("99")});
    EXPECT_EQ(write.exitCode, 0) << write.err.toStdString();
    EXPECT_EQ(write.lines(), (QStringList{"setup ok", "populated yes", "write ok", "register 0x013FF102 99"}));

    const ToolResult blob =
        runKivoTool({QStringLiteral("registers"), QStringLiteral("write"), QStringLiteral("0x013FF080"), QStringLiteral("1")});
    EXPECT_EQ(blob.exitCode, 1);
    EXPECT_EQ(blob.lines().last(), QStringLiteral("populated yes"));
    EXPECT_TRUE(blob.err.trimmed().endsWith(QStringLiteral("kivo-tool registers: no scalar 0x013FF080 in the program")))
        << blob.err.toStdString();
}

TEST(RegistersTool, ArgumentsAreCheckedFirst)
{
    expectUsageError(runKivoTool({QStringLiteral("registers")}), QStringLiteral("read or write"));
    expectUsageError(runKivoTool({QStringLiteral("registers"), QStringLiteral("erase")}), QStringLiteral("unknown"));
    expectUsageError(runKivoTool({QStringLiteral("registers"), QStringLiteral("write"), QStringLiteral("0x013FF101")}),
                     QStringLiteral("raw word"));
    expectUsageError(runKivoTool({QStringLiteral("registers"), QStringLiteral("write"), QStringLiteral("0x1FFFFFFFF"),
                                  QStringLiteral("1")}),
                     QStringLiteral("32-bit"));
}
