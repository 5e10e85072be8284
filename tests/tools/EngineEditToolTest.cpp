// kivo-tool engine substitute, channel-add, channel-delete and migrate on the
// sample image: each edits a copy and saves only to --out, and what it saved
// is what the engine opens again.
#include "ToolRunner.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A failure: exit status 1 and, after the engine's progress, the line saying why.
void expectEditFailure(const ToolResult& result, const QString& says)
{
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains(QLatin1String("kivo-tool engine: ") + says)) << result.err.toStdString();
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class EngineEditTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_EQ(runKivoTool({QStringLiteral("kci"), QStringLiteral("sample"), sample}).exitCode, 0);
        before = contentOf(sample);
    }
    QString path(const char* name) const { return folder.filePath(QLatin1String(name)); }

    QTemporaryDir folder;
    const QString sample = folder.filePath(QStringLiteral("sample.kci"));
    QByteArray before;
};

} // namespace

TEST_F(EngineEditTool, SubstitutedTextsAreSavedToTheOutputOnly)
{
    // The sample program's name ("Sample program") takes the target text.
    QFile table(path("names.csv"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("original,context,de\n\"Sample program\",Home,Name\n");
    table.close();
    const ToolResult r = runKivoTool({"engine", "substitute", sample, path("names.csv"), "--language", "DE", "--out",
                                      path("de.kci")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The report lines are on stderr; stdout stays empty.
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("Loaded 1 strings for substitution into \"DE\".\n")));
    EXPECT_TRUE(r.err.contains(QLatin1String("\nSubstituted text for "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("saved: "))) << r.err.toStdString();
    EXPECT_EQ(contentOf(sample), before);

    const ToolResult opened = runKivoTool({"engine", "open", path("de.kci"), "--values"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    // The home page's name (0x800004) now holds "Name".
    EXPECT_TRUE(opened.lines().contains(QStringLiteral("0x01800004 blob 4E616D65"))) << opened.out.toStdString();
}

TEST_F(EngineEditTool, AnAddedChannelsUidIsPrintedAndALowLevelIsRefused)
{
    const ToolResult added =
        runKivoTool({"engine", "channel-add", sample, "Position", "--out", path("added.kci")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    ASSERT_EQ(added.lines().size(), 1);
    EXPECT_GT(added.lines().at(0).toUInt(), 0u);
    EXPECT_TRUE(QFile::exists(path("added.kci")));
    // What it saved opens again, the sample's position and the new one in it.
    const ToolResult opened = runKivoTool({"engine", "open", path("added.kci"), "--values"});
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_TRUE(opened.err.contains(QLatin1String("program: 322 parameters, 0 invalid, well formed")))
        << opened.err.toStdString();
    EXPECT_TRUE(opened.lines().contains(QStringLiteral("0x01800036 blob 447269766520706F736974696F6E001E")));
    EXPECT_TRUE(opened.lines().contains(QStringLiteral("0x02800036 blob 5265737420706F736974696F6E001E")))
        << opened.out.toStdString();

    const ToolResult refused =
        runKivoTool({"engine", "channel-add", sample, "Motion", "--level", "16", "--out", path("refused.kci")});
    expectEditFailure(refused, QStringLiteral("no channel added: "));
    EXPECT_FALSE(QFile::exists(path("refused.kci")));
    EXPECT_EQ(contentOf(sample), before);
}

TEST_F(EngineEditTool, DeletionsAndMigrationsThatDoNotApplyFail)
{
    expectEditFailure(runKivoTool({"engine", "channel-delete", sample, "motion", "--prefix", "9", "--out", path("x.kci")}),
                  QStringLiteral("the program has no such channel"));
    expectEditFailure(runKivoTool({"engine", "channel-delete", sample, "module", "--sort-order", "99999", "--out",
                               path("x.kci")}),
                  QStringLiteral("the program has no such channel"));
    // The sample's program is of no market release.
    expectEditFailure(runKivoTool({"engine", "migrate", sample, "--to", "7.2", "--out", path("x.kci")}),
                  QStringLiteral("no migration to 7.2 applies"));
    EXPECT_FALSE(QFile::exists(path("x.kci")));

    // Each of the sample's modules keeps the settings of a user function,
    // which the tool cannot delete: the refusal says which, and nothing is saved.
    const ToolResult refused =
        runKivoTool({"engine", "channel-delete", sample, "module", "--sort-order", "40", "--out", path("m.kci")});
    expectEditFailure(refused, QStringLiteral("no channel deleted: "));
    EXPECT_TRUE(refused.err.contains(QStringLiteral("\u201CUtility\u201D"))) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(path("m.kci")));
    const ToolResult deleted =
        runKivoTool({"engine", "channel-delete", sample, "position", "--prefix", "1", "--out", path("p.kci")});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_TRUE(deleted.err.contains(QLatin1String("deleted the channel"))) << deleted.err.toStdString();

    expectUsageError(runKivoTool({"engine", "migrate", sample, "--to", "7.2", "--out", sample}),
                     QStringLiteral("names the input file"));
    expectUsageError(runKivoTool({"engine", "channel-delete", sample, "motion", "--out", path("x.kci")}),
                     QStringLiteral("--prefix"));
    EXPECT_EQ(contentOf(sample), before);
}

TEST_F(EngineEditTool, WhatTheTableHoldsReachesTheTerminalAsText)
{
    QFile table(path("twice.csv"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("original,de\nA\x1b[2J,B\nA\x1b[2J,C\n");
    table.close();
    const ToolResult r = runKivoTool({"engine", "substitute", sample, path("twice.csv"), "--language", "de", "--out",
                                      path("x.kci")});
    expectEditFailure(r, QStringLiteral("cannot load the language table"));
    EXPECT_TRUE(r.err.contains(QLatin1String("Found duplicate entry for \"A\\x1B[2J\""))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QChar(0x1b)));
    EXPECT_FALSE(QFile::exists(path("x.kci")));
}
