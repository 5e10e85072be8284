#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

ToolResult channels(const QStringList& args)
{
    return runKivoTool(QStringList{QStringLiteral("channels"), QStringLiteral("--db"),
                                   KivoTest::buildPath(QStringLiteral("databases/qdx.db"))}
                       + args);
}

} // namespace

TEST(ChannelsTool, LooksUpChannelsOfPrefixesAndVirtualIds)
{
    const ToolResult oem = channels({QStringLiteral("instance"), QStringLiteral("121")});
    ASSERT_EQ(oem.exitCode, 0) << oem.err.toStdString();
    EXPECT_EQ(oem.out, QStringLiteral("reason 8 prefix 121 features 0x4 parameters yes access 32\n"));
    EXPECT_EQ(channels({QStringLiteral("instance"), QStringLiteral("7")}).out, QStringLiteral("no channel\n"));

    const ToolResult shared = channels({QStringLiteral("vio"), QStringLiteral("input"), QStringLiteral("2000")});
    EXPECT_EQ(shared.lines(), (QStringList{QStringLiteral("channel: no channel"), QStringLiteral("base id: 2000")}));
    const ToolResult motion = channels({QStringLiteral("vio"), QStringLiteral("output"), QStringLiteral("25601")});
    EXPECT_EQ(motion.lines().value(0),
              QStringLiteral("channel: reason 6 prefix 2 features 0x0 parameters yes access 0"));
}

TEST(ChannelsTool, LevelsNamesVariantsAndAddableChannels)
{
    EXPECT_EQ(channels({QStringLiteral("level"), QStringLiteral("1160"), QStringLiteral("3")}).out, QStringLiteral("32\n"));
    EXPECT_EQ(channels({QStringLiteral("level"), QStringLiteral("98"), QStringLiteral("1")}).out, QStringLiteral("none\n"));
    EXPECT_EQ(channels({QStringLiteral("name"), QStringLiteral("8"), QStringLiteral("1")}).out,
              QStringLiteral("Input/output 1\n"));
    EXPECT_EQ(channels({QStringLiteral("variant"), QStringLiteral("8"), QStringLiteral("60"), QStringLiteral("1")}).out,
              QStringLiteral("3 4\n"));
    const ToolResult added = channels({QStringLiteral("reasons"), QStringLiteral("01 01 02 1b 00 1d 01")});
    EXPECT_EQ(added.lines(),
              (QStringList{QStringLiteral("reason 15 napi 29.1 max 16 access 16 order 18 Add a position"),
                           QStringLiteral("reason 13 napi 27.0 max 0 access 32 order 19 Add a trigger angle")}));
}

TEST(ChannelsTool, BadArgumentsAreUsageErrors)
{
    expectUsageError(channels({}), QStringLiteral("action"));
    expectUsageError(channels({QStringLiteral("prefixes")}), QStringLiteral("unknown action"));
    expectUsageError(channels({QStringLiteral("instance"), QStringLiteral("256")}), QStringLiteral("prefix"));
    expectUsageError(channels({QStringLiteral("vio"), QStringLiteral("sideways"), QStringLiteral("1")}),
                     QStringLiteral("role"));
    expectUsageError(channels({QStringLiteral("level"), QStringLiteral("98"), QStringLiteral("1"), QStringLiteral("x")}),
                     QStringLiteral("unexpected"));
    expectUsageError(channels({QStringLiteral("reasons"), QStringLiteral("zz")}));
}
