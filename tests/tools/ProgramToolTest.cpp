#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

QString sampleImage()
{
    return KivoTest::buildPath(QStringLiteral("samples/sample.kci"));
}

} // namespace

TEST(ProgramTool, ChannelsAreAddedAndDeletedOnTheSampleProgram)
{
    const ToolResult next = runKivoTool({"program", "next", sampleImage()});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    // The sample program has a motion per seating function.
    EXPECT_TRUE(next.lines().contains(QStringLiteral("motion: 3")));
    EXPECT_TRUE(next.lines().contains(QStringLiteral("position: 2")));

    const ToolResult added = runKivoTool({"program", "add", sampleImage(), "6"});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_TRUE(added.out.startsWith(QStringLiteral("added, select ")));
    EXPECT_TRUE(added.lines().contains(QStringLiteral("motion: 4")));
    // A dealer may add no motion.
    const ToolResult refused = runKivoTool({"program", "add", sampleImage(), "6", "--level", "16"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.startsWith(QStringLiteral("nothing added")));

    const ToolResult deleted = runKivoTool({"program", "delete", sampleImage(), "6", "1"});
    ASSERT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_TRUE(deleted.lines().contains(QStringLiteral("motion: 1")));
}

TEST(ProgramTool, TeachingAPositionNamesItsIssues)
{
    const ToolResult r = runKivoTool({"program", "teach", sampleImage(), "1", "206"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("issues: "))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("with the streams given: issues "))) << r.out.toStdString();
    EXPECT_NE(runKivoTool({"program", "teach", sampleImage(), "9"}).exitCode, 0);
}
