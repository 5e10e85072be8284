// kivo-tool engine import: firmware files made by fw make copied into the
// program's firmware folder of a home of the test's own.
#include "ToolRunner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ImportHome
{
    ImportHome()
    {
        environment.insert(QStringLiteral("HOME"), home.path());
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral(".local/share")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    }
    ToolResult run(const QStringList& args) const { return runKivoTool(args, environment); }
    void make(const QString& path, const QString& version) const
    {
        const ToolResult made = run({QStringLiteral("fw"), QStringLiteral("make"), path, QStringLiteral("--variant"),
                                     QStringLiteral("108"), QStringLiteral("--version"), version});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }
    // The firmware folder the tool reported on stderr.
    static QString folderIn(const ToolResult& result)
    {
        const int from = result.err.indexOf(QStringLiteral(" files in "));
        const int to = result.err.indexOf(QStringLiteral("; the catalogue"));
        return from < 0 || to < 0 ? QString() : result.err.mid(from + 10, to - from - 10);
    }

    QTemporaryDir home;
    QTemporaryDir given;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
};

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A folder's files go in; imported again with one of them changed, the
// changed one replaces its copy; a file that is not there fails the import
// (exit 1) while the others still go in.
TEST(EngineImportTool, FilesGoInChangedOnesReplaceTheirCopiesMissingOnesFail)
{
    ImportHome home;
    home.make(home.given.filePath(QStringLiteral("a.kfiz")), QStringLiteral("7.3.0"));
    home.make(home.given.filePath(QStringLiteral("b.kfiz")), QStringLiteral("7.4.0"));
    const ToolResult first = home.run({QStringLiteral("engine"), QStringLiteral("import"), home.given.path()});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(first.lines(), (QStringList{QStringLiteral("a.kfiz in place"), QStringLiteral("b.kfiz in place")}));
    EXPECT_TRUE(first.err.contains(QStringLiteral("the catalogue holds 2 firmware sets"))) << first.err.toStdString();
    const QString folder = ImportHome::folderIn(first);
    ASSERT_FALSE(folder.isEmpty()) << first.err.toStdString();
    EXPECT_TRUE(folder.startsWith(home.home.path())) << folder.toStdString();

    home.make(home.given.filePath(QStringLiteral("b.kfiz")), QStringLiteral("7.5.0"));
    const ToolResult second = home.run({QStringLiteral("engine"), QStringLiteral("import"),
                                        home.given.filePath(QStringLiteral("b.kfiz")),
                                        home.given.filePath(QStringLiteral("gone.kfiz"))});
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.lines(), (QStringList{QStringLiteral("b.kfiz in place"), QStringLiteral("gone.kfiz failed")}));
    EXPECT_EQ(contentOf(QDir(folder).filePath(QStringLiteral("b.kfiz"))),
              contentOf(home.given.filePath(QStringLiteral("b.kfiz"))));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

// A file that gives no firmware image (plain bytes, or one of the tool's
// own cut short) is listed as failed and not copied, exit 1; the good one
// beside it still goes in.
TEST(EngineImportTool, AFileThatGivesNoImageFailsAndIsNotCopied)
{
    ImportHome home;
    home.make(home.given.filePath(QStringLiteral("good.kfiz")), QStringLiteral("7.3.0"));
    home.make(home.given.filePath(QStringLiteral("cut.kfiz")), QStringLiteral("7.4.0"));
    {
        QFile cut(home.given.filePath(QStringLiteral("cut.kfiz")));
        ASSERT_TRUE(cut.resize(cut.size() / 2));
        QFile zeros(home.given.filePath(QStringLiteral("zeros.kfiz")));
        ASSERT_TRUE(zeros.open(QIODevice::WriteOnly));
        zeros.write(QByteArray(1 << 20, '\0'));
    }
    const ToolResult result = home.run({QStringLiteral("engine"), QStringLiteral("import"), home.given.path()});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    EXPECT_EQ(result.lines(), (QStringList{QStringLiteral("cut.kfiz failed"), QStringLiteral("good.kfiz in place"),
                                           QStringLiteral("zeros.kfiz failed")}));
    const QString folder = ImportHome::folderIn(result);
    ASSERT_FALSE(folder.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("good.kfiz")});
}
