#include "ToolRunner.h"

#include <gtest/gtest.h>

TEST(ParamTool, NamesTheClassTheFactoryMakes)
{
    const ToolResult settle = runKivoTool({QStringLiteral("param"), QStringLiteral("create"), QStringLiteral("4"),
                                           QStringLiteral("163")});
    ASSERT_EQ(settle.exitCode, 0) << settle.err.toStdString();
    EXPECT_EQ(settle.out, QStringLiteral("Kivo::ControlIO::Parameter_Q1516_SettleTime\n"));
    EXPECT_EQ(runKivoTool({QStringLiteral("param"), QStringLiteral("create"), QStringLiteral("2"),
                           QStringLiteral("0x800009")})
                  .out,
              QStringLiteral("Kivo::ControlIO::Parameter_Blob_RuleMetadata\n"));

    const ToolResult none = runKivoTool({QStringLiteral("param"), QStringLiteral("create"), QStringLiteral("30"),
                                         QStringLiteral("1")});
    expectFailure(none, QStringLiteral("kivo-tool param: no parameter class for kind 30"));
    expectFailure(runKivoTool({QStringLiteral("param"), QStringLiteral("create"), QStringLiteral("-1"), QStringLiteral("1")}),
                  QStringLiteral("no parameter class for kind -1"));
    expectUsageError(runKivoTool({QStringLiteral("param"), QStringLiteral("create"), QStringLiteral("x"),
                                  QStringLiteral("1")}),
                     QStringLiteral("kind"));
}
