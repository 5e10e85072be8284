// The built kivo-tool run as a user runs it from a fresh build: from its own
// folder, without --db and without KIVO_PROGRAM_DIR. It must find the program's
// own copy of the metadata database in the build tree (qdx/ProgramFolder.h).
#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(ProgramFolderTool, QdxAnswersFromTheProgramsOwnCopyWithoutDb)
{
    const QString sample = KivoTest::buildPath(QStringLiteral("databases/qdx.db"));
    for (const char* action : {"definition", "enum-items"}) {
        SCOPED_TRACE(action);
        const QStringList args{QStringLiteral("qdx"), QLatin1String(action), QStringLiteral("209")};
        const ToolResult own = runKivoToolFromItsFolder(args);
        EXPECT_EQ(own.exitCode, 0) << own.err.toStdString();
        EXPECT_TRUE(own.err.isEmpty()) << own.err.toStdString();
        EXPECT_FALSE(own.out.isEmpty());
        // The same answer as from the build's database named outright.
        const ToolResult named = runKivoTool(
            QStringList{QStringLiteral("qdx"), QStringLiteral("--db"), sample, QLatin1String(action), QStringLiteral("209")});
        ASSERT_EQ(named.exitCode, 0) << named.err.toStdString();
        EXPECT_EQ(own.out, named.out);
    }
}

TEST(ProgramFolderTool, TheVariableStillMovesTheProgramFolder)
{
    // KIVO_PROGRAM_DIR (set by the test environment for runKivoTool) names a
    // folder without a database: the tool looks there and says so.
    const QByteArray previous = qgetenv("KIVO_PROGRAM_DIR");
    qputenv("KIVO_PROGRAM_DIR", KivoTest::testHome().toLocal8Bit());
    const ToolResult r = runKivoTool({QStringLiteral("qdx"), QStringLiteral("definition"), QStringLiteral("209")});
    qputenv("KIVO_PROGRAM_DIR", previous);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot open the metadata database %1/qdx.db").arg(KivoTest::testHome())))
        << r.err.toStdString();
}
