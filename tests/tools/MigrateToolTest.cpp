#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {

ToolResult migrate(const QStringList& args)
{
    return runKivoTool(QStringList{QStringLiteral("migrate")} + args);
}

} // namespace

TEST(MigrateTool, ListsChecksAndRunsTheMigrations)
{
    const ToolResult list = migrate({QStringLiteral("list")});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_EQ(list.lines().size(), 12);
    // The question without the placeholder it leaves unfilled.
    EXPECT_EQ(list.lines().value(0), QStringLiteral("7.2: Convert the configuration to release 7.2?"));
    EXPECT_FALSE(list.out.contains(QLatin1Char('%'))) << list.out.toStdString();

    // The 4.2 program of modules A and B (sample-upgrades.sql).
    const ToolResult check = migrate({QStringLiteral("check"), QStringLiteral("2042"), QStringLiteral("2044")});
    ASSERT_EQ(check.exitCode, 0) << check.err.toStdString();
    EXPECT_TRUE(check.lines().contains(QStringLiteral("6.2 yes")));
    EXPECT_TRUE(check.lines().contains(QStringLiteral("7.2 yes")));
    EXPECT_TRUE(check.lines().contains(QStringLiteral("3.4 no")));

    const ToolResult run =
        migrate({QStringLiteral("run"), QStringLiteral("5.1"), QStringLiteral("2042"), QStringLiteral("2044")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().mid(0, 2),
              QStringList({"vector 1:1 2:7 4:4 7:6 9:4 10:1 11:6 12:5 17:1 20:1 21:1 22:3 24:2 25:1 (5.1)",
                           "vector 1:1 8:1 13:1 20:1 22:3 (5.1)"}));

    EXPECT_EQ(migrate({QStringLiteral("run"), QStringLiteral("4.3"), QStringLiteral("2044")}).exitCode, 1);

    const ToolResult chain =
        migrate({QStringLiteral("run"), QStringLiteral("7.2"), QStringLiteral("2042"), QStringLiteral("2044")});
    ASSERT_EQ(chain.exitCode, 0) << chain.err.toStdString();
    EXPECT_TRUE(chain.lines().value(0).endsWith(QStringLiteral("(7.2)"))) << chain.out.toStdString();
}

TEST(MigrateTool, OffersTheTargetsOfADocument)
{
    // The tool's set holds no values: without a system name nothing is
    // offered, and without rules the 6.0 set check refuses from 6.0 on.
    const ToolResult unnamed = migrate({QStringLiteral("offer"), QStringLiteral("2042")});
    ASSERT_EQ(unnamed.exitCode, 0) << unnamed.err.toStdString();
    EXPECT_EQ(unnamed.lines().mid(unnamed.lines().size() - 2), QStringList({"offered: ", "chosen: none"}));
    const ToolResult limited = migrate({QStringLiteral("offer"), QStringLiteral("--max"), QStringLiteral("5.1"),
                                        QStringLiteral("2042")});
    ASSERT_EQ(limited.exitCode, 0) << limited.err.toStdString();
    EXPECT_EQ(limited.lines().mid(limited.lines().size() - 2), QStringList({"offered: 4.3 5.0 5.1", "chosen: 5.1"}));
}

TEST(MigrateTool, RefusesUnknownTargetsAndVectors)
{
    expectUsageError(migrate({QStringLiteral("run"), QStringLiteral("9.9"), QStringLiteral("2042")}),
                     QStringLiteral("no migration to 9.9"));
    expectUsageError(migrate({QStringLiteral("check"), QStringLiteral("77")}),
                     QStringLiteral("not a catalogue vector id"));
    expectUsageError(migrate({QStringLiteral("again")}), QStringLiteral("unknown migrate action"));
}
