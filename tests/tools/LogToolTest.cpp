/*
 * Tests the tool's log actions (write, decrypt and export) by running it as a separate process.
 * The tests and the tool meet only on disk, through the settings file and the log folder, both
 * found through the environment. A test therefore sets the logging key before writing, and the
 * same key must be in force when the file is decrypted. Before each test the key is put back and
 * the log folder emptied, because both outlive a single test.
 */
#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using KivoTest::readFile;

// Where kivo-tool, run with this test's environment, keeps its settings and logs.
QString toolSettingsFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kivo/Kivo Studio.conf");
}

QString toolLogFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Kivo/Kivo Studio/logs");
}

void setToolSetting(const QString& key, const QString& value)
{
    // The object goes out of scope at the end of the function and writes the value to disk, where
    // the next run of the tool finds it.
    QSettings settings(toolSettingsFile(), QSettings::IniFormat);
    settings.setValue(key, value);
}

ToolResult writeLog(const QString& path, const QStringList& lines)
{
    return runKivoTool(QStringList{QStringLiteral("log"), QStringLiteral("write"), path} + lines);
}

class LogTool : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setToolSetting(QStringLiteral("loggingKey"), QStringLiteral("tool test key"));
        // Logs left by an earlier test would otherwise end up in an exported bundle, and the
        // export with nothing to export would succeed.
        QDir(toolLogFolder()).removeRecursively();
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(LogTool, WrittenLogFileDecryptsToItsLines)
{
    const QString path = dir.filePath(QStringLiteral("kspc.kvo3"));
    const ToolResult written = writeLog(path, {QStringLiteral("first line"), QString::fromUtf8("zw\xC3\xB6lf")});
    ASSERT_EQ(written.exitCode, 0) << written.err.toStdString();
    EXPECT_EQ(written.lines(), QStringList{path});
    // The line must not be found in plain text in the written file.
    EXPECT_FALSE(readFile(path).contains("first line"));

    const ToolResult r = runKivoTool({QStringLiteral("log"), QStringLiteral("decrypt"), path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{path + QStringLiteral(".txt")});
    // The text is put beside the log with .txt added to the full name. Each line ends in a
    // newline, and the two bytes of the ö come back unchanged.
    EXPECT_EQ(readFile(path + QStringLiteral(".txt")), QByteArray("first line\nzw\xC3\xB6lf\n"));
}

TEST_F(LogTool, ExportedBundleDecryptsIntoOneText)
{
    // SetUp has removed the log folder, so this write also needs the tool to create it.
    ASSERT_EQ(writeLog(toolLogFolder() + QStringLiteral("/kspc.kvo0"), {QStringLiteral("newest")}).exitCode, 0);
    ASSERT_EQ(writeLog(toolLogFolder() + QStringLiteral("/kspc.kvo4"), {QStringLiteral("oldest")}).exitCode, 0);
    // kspc.kvo0 comes first by name and was written first, yet its text is expected last. The
    // setting names it as the latest file, so kspc.kvo4 is the older one.
    setToolSetting(QStringLiteral("lastlogfile"), QStringLiteral("kspc.kvo0"));

    const ToolResult exported = runKivoTool({QStringLiteral("log"), QStringLiteral("export")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // Checked before first(), which must not be called on an empty list.
    ASSERT_EQ(exported.lines().size(), 1);
    const QString bundle = exported.lines().first();
    EXPECT_TRUE(QFile::exists(bundle));
    EXPECT_TRUE(bundle.endsWith(QStringLiteral(".kvo")));

    const ToolResult r = runKivoTool({QStringLiteral("log"), QStringLiteral("decrypt"), bundle});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{bundle + QStringLiteral(".txt")});
    EXPECT_EQ(readFile(bundle + QStringLiteral(".txt")),
              QByteArray("===== kspc.kvo4 =====\noldest\n===== kspc.kvo0 =====\nnewest\n"));
}

TEST_F(LogTool, FailuresAreOneLineNamingTheFile)
{
    const QString path = dir.filePath(QStringLiteral("kspc.kvo1"));
    ASSERT_EQ(writeLog(path, {QStringLiteral("secret")}).exitCode, 0);
    // The file was written under the key from SetUp. Changing the setting now makes the tool look
    // at it as another installation would.
    setToolSetting(QStringLiteral("loggingKey"), QStringLiteral("another installation"));
    // A file the work cannot use fails (1); the command line was right.
    expectFailure(runKivoTool({QStringLiteral("log"), QStringLiteral("decrypt"), path}), QStringLiteral("another log key"));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".txt")));

    const QString missing = dir.filePath(QStringLiteral("missing.kvo"));
    expectFailure(runKivoTool({QStringLiteral("log"), QStringLiteral("decrypt"), missing}), missing);
    // Nothing to export: a sentence, no function of the log's.
    const ToolResult nothing = runKivoTool({QStringLiteral("log"), QStringLiteral("export")});
    expectFailure(nothing, QStringLiteral("kivo-tool log: cannot export the logs: no log files"));
    EXPECT_FALSE(nothing.err.contains(QStringLiteral("::"))) << nothing.err.toStdString();
}

// A file size limit (its signal ignored) makes the write fail part way.
TEST_F(LogTool, AFailedWriteLeavesTheFileAsItWas)
{
    const QString line = QString(100000, QLatin1Char('x'));
    const QString existing = dir.filePath(QStringLiteral("kspc.kvo2"));
    // Written without the limit, so there is a sound file whose bytes can be compared after the
    // failed write.
    ASSERT_EQ(writeLog(existing, {QStringLiteral("kept")}).exitCode, 0);
    const QByteArray before = readFile(existing);
    const QString fresh = dir.filePath(QStringLiteral("kspc.kvo5"));
    for (const QString& path : {fresh, existing}) {
        SCOPED_TRACE(path.toStdString());
        QProcess limited;
        // The limit is 8 blocks, 4096 bytes at 512 each, far below the 100000 characters of the
        // line. An ignored signal stays ignored across exec, so the tool sees a failed write and
        // is not killed. The first argument after the script becomes $0, here the tool, and the
        // rest arrive as "$@".
        limited.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"),
                                                  QStringLiteral("trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\""),
                                                  QStringLiteral(KIVO_TOOL_PATH), QStringLiteral("log"),
                                                  QStringLiteral("write"), path, line});
        ASSERT_TRUE(limited.waitForFinished(60000));
        // A normal exit shows that the tool dealt with the error itself and was not ended by a
        // signal.
        EXPECT_EQ(limited.exitStatus(), QProcess::NormalExit);
        EXPECT_NE(limited.exitCode(), 0);
        EXPECT_EQ(QString::fromUtf8(limited.readAllStandardError()).count(QLatin1Char('\n')), 1);
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(readFile(existing), before);
    // Hidden entries are listed too, so a temporary file left behind by either failed write would
    // show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("kspc.kvo2")});
}

TEST_F(LogTool, BadArgumentsAreUsageErrors)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    // A log file name ends in .kvo and a digit, so kspc.kvoX is refused. A bare .kvo is a bundle,
    // which decrypt accepts but write does not.
    const Case cases[] = {
        {{"log"}, "missing action"},
        {{"log", "shred"}, "unknown action: shred"},
        {{"log", "decrypt"}, "missing log file or bundle"},
        {{"log", "decrypt", "notes.txt"}, "not a log file"},
        {{"log", "decrypt", "kspc.kvoX"}, "not a log file"},
        {{"log", "decrypt", "a.kvo0", "b.kvo1"}, "one file at a time"},
        {{"log", "write", "kspc.kvo"}, "not a log file name"},
        {{"log", "write", "kspc.kvo0"}, "missing line"},
        {{"log", "export", "now"}, "no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(c.args), QString::fromLatin1(c.message));
    }
}
