#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

ToolResult napi(const QStringList& args)
{
    return runKivoTool(QStringList{QStringLiteral("napi"), QStringLiteral("--db"),
                                   KivoTest::buildPath(QStringLiteral("databases/qdx.db"))}
                       + args);
}

} // namespace

TEST(NapiTool, VectorsReleasesIdsAndKeys)
{
    const ToolResult vectors = napi({QStringLiteral("vectors")});
    ASSERT_EQ(vectors.exitCode, 0) << vectors.err.toStdString();
    EXPECT_EQ(vectors.lines().value(0), QStringLiteral("vector 1 4.2: 06 01 01 05 01 07 01 08 01 09 01 0b 02"));
    // With the parameter-set types, 10.0, the migration steps, a remote's and
    // a power module's that shapes joysticks.
    EXPECT_EQ(vectors.lines().size(), 57);

    EXPECT_EQ(napi({QStringLiteral("release"), QStringLiteral("7.2")}).out, QStringLiteral("40\n"));
    expectUsageError(napi({QStringLiteral("release"), QStringLiteral("9.9")}), QStringLiteral("no market release 9.9"));

    const ToolResult ids = napi({QStringLiteral("ids"), QStringLiteral("11"), QStringLiteral("3")});
    EXPECT_EQ(ids.lines(),
              (QStringList{QStringLiteral("stored: 2008 2026"),
                           QStringLiteral("derived: 100002 100003 100010 100078 100079 100087 100088 100089 100090 "
                                          "100091")}));

    const ToolResult keys = napi({QStringLiteral("keys"), QStringLiteral("01 01 01 07 05")});
    ASSERT_EQ(keys.exitCode, 0) << keys.err.toStdString();
    EXPECT_TRUE(keys.lines().contains(QStringLiteral("0x010000a0"))); // 160 at prefix 1
    for (const QString& line : keys.lines())
        EXPECT_TRUE(line.startsWith(QLatin1String("0x01"))) << line.toStdString();
}

TEST(NapiTool, BadArgumentsAreUsageErrors)
{
    expectUsageError(napi({QStringLiteral("ids"), QStringLiteral("300"), QStringLiteral("1")}),
                     QStringLiteral("NAPI type"));
    expectUsageError(napi({QStringLiteral("keys")}), QStringLiteral("NAPI table"));
}
