// kivo-tool fw make and engine upgrade on the simulated chair: images made
// by the tool are taken by the modules they are for, and each module's
// application is read back afterwards.
#include "ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
// What the sample chair's modules run: "node <id> <variant> <application>".
const QStringList SampleModules = {QStringLiteral("node 1 108 7.2.0.301"), QStringLiteral("node 2 109 5.0.4.88"),
                                   QStringLiteral("node 3 60 3.4.0.17"), QStringLiteral("node 16 201 2.1.0.44")};

void make(const QTemporaryDir& folder, const QString& name, const QStringList& options)
{
    const ToolResult made = runKivoTool(QStringList{QStringLiteral("fw"), QStringLiteral("make"), folder.filePath(name)}
                                        + options);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.startsWith(QStringLiteral("made ") + name)) << made.out.toStdString();
}

} // namespace

TEST(EngineUpgradeTool, MadeImagesGoIntoTheModulesTheyAreFor)
{
    const struct
    {
        const char* what;
        QStringList form;
        QStringList expected;
    } cases[] = {
        {"all modules",
         {QStringLiteral("--all")},
         {QStringLiteral("node 1 108 7.3.0.0"), SampleModules[1], QStringLiteral("node 3 60 3.5.1.2"), SampleModules[3]}},
        {"node 3 only",
         {QStringLiteral("--node"), QStringLiteral("3")},
         {SampleModules[0], SampleModules[1], QStringLiteral("node 3 60 3.5.1.2"), SampleModules[3]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        make(folder, QStringLiteral("power.kfiz"),
             {"--variant", "108", "--version", "7.3.0", "--hardware", "2", "--size", "20000"});
        make(folder, QStringLiteral("io.kfiz"), {"--variant", "60", "--version", "3.5.1.2"});
        // For another hardware version of the remote: never offered.
        make(folder, QStringLiteral("remote.kfiz"), {"--variant", "109", "--version", "6.0.0", "--hardware", "4"});
        const ToolResult upgraded = runKivoTool(QStringList{QStringLiteral("engine"), QStringLiteral("upgrade"), Chair}
                                                + c.form + QStringList{QStringLiteral("--firmware"), folder.path()});
        ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
        EXPECT_EQ(upgraded.lines(), c.expected) << upgraded.out.toStdString();
        EXPECT_TRUE(upgraded.err.contains(QStringLiteral("upgraded: the chair at ") + Chair)) << upgraded.err.toStdString();
    }
}

TEST(EngineUpgradeTool, ACompressedAssetIsMadeAndTaken)
{
    QTemporaryDir folder;
    make(folder, QStringLiteral("asset.kfiz"), {"--variant", "109", "--version", "1.2.0", "--lz4", "--size", "30000"});
    const ToolResult upgraded = runKivoTool({QStringLiteral("engine"), QStringLiteral("upgrade"), Chair,
                                             QStringLiteral("--node"), QStringLiteral("2"), QStringLiteral("--firmware"),
                                             folder.path()});
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
    // The application stays; the asset went in (the module reports nothing else new).
    EXPECT_EQ(upgraded.lines(), SampleModules);
}

// Exit code 1 with the failure's line after the read's progress, and no
// module lines.
TEST(EngineUpgradeTool, AModuleWithoutNewFirmwareOrANodeThatIsNotThereFails)
{
    QTemporaryDir folder;
    const struct
    {
        const char* node;
        const char* line;
    } cases[] = {
        {"3", "kivo-tool engine: cannot upgrade the chair at 02:4B:56:20:00:01: "},
        {"99", "kivo-tool engine: the chair has no node 99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node);
        const ToolResult result = runKivoTool({QStringLiteral("engine"), QStringLiteral("upgrade"), Chair,
                                               QStringLiteral("--node"), QString::fromLatin1(c.node),
                                               QStringLiteral("--firmware"), folder.path()});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.line))) << result.err.toStdString();
    }
}

// From a named file (a path or its "file:" URL) only the module it fits
// takes it; a file no module fits leaves the chair as it was and still
// succeeds; a folder's files go into every module they upgrade. The tasks'
// own lines go to stderr, so stdout holds the module lines alone.
TEST(EngineUpgradeTool, FromAFileOrAFolderTheModulesTheyFitTakeThem)
{
    QTemporaryDir folder;
    QTemporaryDir given;
    make(given, QStringLiteral("power.kfiz"), {"--variant", "108", "--version", "7.3.0", "--hardware", "2", "--size", "20000"});
    make(given, QStringLiteral("io.kfiz"), {"--variant", "60", "--version", "3.5.1.2"});
    make(folder, QStringLiteral("remote.kfiz"), {"--variant", "109", "--version", "6.0.0", "--hardware", "4"});
    const QString power = given.filePath(QStringLiteral("power.kfiz"));
    const struct
    {
        const char* what;
        QStringList form;
        QStringList expected;
        const char* said;
    } cases[] = {
        {"a file", {"--file", power}, {QStringLiteral("node 1 108 7.3.0.0"), SampleModules[1], SampleModules[2], SampleModules[3]},
         "(from "},
        {"its URL",
         {"--file", QUrl::fromLocalFile(power).toString()},
         {QStringLiteral("node 1 108 7.3.0.0"), SampleModules[1], SampleModules[2], SampleModules[3]},
         "(from file:"},
        {"a file no module fits", {"--file", folder.filePath(QStringLiteral("remote.kfiz"))}, SampleModules,
         "no module of the chair fits the firmware file"},
        {"a folder",
         {"--folder", given.path()},
         {QStringLiteral("node 1 108 7.3.0.0"), SampleModules[1], QStringLiteral("node 3 60 3.5.1.2"), SampleModules[3]},
         "2 modules to upgrade"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult upgraded
            = runKivoTool(QStringList{QStringLiteral("engine"), QStringLiteral("upgrade"), Chair} + c.form);
        ASSERT_EQ(upgraded.exitCode, 0) << upgraded.err.toStdString();
        EXPECT_EQ(upgraded.lines(), c.expected) << upgraded.out.toStdString();
        EXPECT_TRUE(upgraded.err.contains(QString::fromLatin1(c.said))) << upgraded.err.toStdString();
    }
}

// A bad file named with --file fails with exit 1 and a line that names it,
// whatever is wrong with it; the chair's modules are not listed.
TEST(EngineUpgradeTool, ABadFileIsNamedInTheFailure)
{
    QTemporaryDir given;
    const QString junk = given.filePath(QStringLiteral("junk.kfiz"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a firmware file");
    }
    // Made by the tool, then cut short.
    make(given, QStringLiteral("cut.kfiz"), {"--variant", "108", "--version", "7.3.0", "--hardware", "2"});
    const QString cut = given.filePath(QStringLiteral("cut.kfiz"));
    {
        QFile file(cut);
        ASSERT_TRUE(file.resize(file.size() / 2));
    }
    for (const QString& path : {junk, cut, given.filePath(QStringLiteral("missing.kfiz")), given.path()}) {
        SCOPED_TRACE(path.toStdString());
        const ToolResult result
            = runKivoTool({QStringLiteral("engine"), QStringLiteral("upgrade"), Chair, QStringLiteral("--file"), path});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("cannot upgrade the chair at ") + Chair)) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QDir::toNativeSeparators(path))) << result.err.toStdString();
    }
}
