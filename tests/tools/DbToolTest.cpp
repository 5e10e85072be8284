#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("aes256:0123456789abcdef0123456789abcdef");

// A plain database made by SQLite's own shell.
QString makePlain(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("plain.db"));
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {path, QStringLiteral("CREATE TABLE t(a TEXT); INSERT INTO t VALUES('kept');")});
    EXPECT_TRUE(shell.waitForFinished(30000));
    EXPECT_EQ(shell.exitCode(), 0);
    return path;
}
} // namespace

// The independent implementation encrypts files that the program decrypts,
// and decrypts files that the program encrypts.
TEST(DbTool, AgreesWithTheSecondImplementationBothWays)
{
    QProcess script;
    script.start(QStringLiteral("python3"), {KivoTest::fixturePath(QStringLiteral("page_codec/page_codec_kat.py")),
                                             QStringLiteral("crosscheck"), QStringLiteral("--tool"),
                                             QStringLiteral(KIVO_TOOL_PATH)});
    ASSERT_TRUE(script.waitForFinished(240000));
    const QString out = QString::fromUtf8(script.readAllStandardOutput());
    const QString err = QString::fromUtf8(script.readAllStandardError());
    EXPECT_EQ(script.exitCode(), 0) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("8 passed, 0 failed"))) << out.toStdString() << err.toStdString();
}

// The vectors file is what the script prints today.
TEST(DbTool, VectorsFileMatchesTheSecondImplementation)
{
    QProcess script;
    script.start(QStringLiteral("python3"),
                 {KivoTest::fixturePath(QStringLiteral("page_codec/page_codec_kat.py")), QStringLiteral("vectors")});
    ASSERT_TRUE(script.waitForFinished(60000));
    QFile stored(KivoTest::fixturePath(QStringLiteral("page_codec/vectors.txt")));
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(script.readAllStandardOutput(), stored.readAll());
}

TEST(DbTool, EncryptThenDecryptKeepsTheRows)
{
    QTemporaryDir dir;
    const QString plain = makePlain(dir);
    const QString encrypted = dir.filePath(QStringLiteral("enc.db"));
    const QString back = dir.filePath(QStringLiteral("back.db"));
    ToolResult r = runKivoTool({"db", "encrypt", plain, encrypted, "--key", kKey});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), QStringList{encrypted});
    QFile file(encrypted);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.read(16).startsWith("SQLite format 3"));

    r = runKivoTool({"db", "decrypt", encrypted, back, "--key", kKey});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = runKivoTool({"sql", back, "SELECT a FROM t"});
    EXPECT_EQ(r.lines(), QStringList{"kept"}) << r.err.toStdString();
}

TEST(DbTool, UnreadableInputOrTakenOutputFailsWithOneLine)
{
    QTemporaryDir dir;
    const QString plain = makePlain(dir);
    const QString encrypted = dir.filePath(QStringLiteral("enc.db"));
    ASSERT_EQ(runKivoTool({"db", "encrypt", plain, encrypted, "--key", kKey}).exitCode, 0);
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"decrypt", encrypted, dir.filePath("x.db"), "--key", "aes256:wrong"}, "wrong key, or not an encrypted database"},
        {{"decrypt", plain, dir.filePath("y.db"), "--key", kKey}, "wrong key, or not an encrypted database"},
        {{"encrypt", encrypted, dir.filePath("z.db"), "--key", kKey}, "not a plain database"},
        {{"encrypt", plain, encrypted, "--key", kKey}, "the output exists already"},
        {{"encrypt", dir.filePath("missing.db"), dir.filePath("w.db"), "--key", kKey}, "no such database file"},
        {{"decrypt", dir.path(), dir.filePath("v.db"), "--key", kKey}, "no such database file"},
        // SQLite's own message would name the output's URI, key and all.
        {{"encrypt", plain, dir.filePath("no/such/folder/u.db"), "--key", kKey}, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(QStringList{QStringLiteral("db")} + c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1);
        EXPECT_FALSE(r.err.contains(QStringLiteral("0123456789abcdef")));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.db"))));
}

TEST(DbTool, BadArgumentIsAUsageError)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "missing action"},
        {{"shuffle", "a", "b", "--key", "k"}, "unknown action: shuffle"},
        {{"encrypt"}, "missing input database"},
        {{"encrypt", "a"}, "missing output file"},
        {{"encrypt", "a", "b"}, "missing --key"},
        {{"encrypt", "a", "b", "c", "--key", "k"}, "unexpected argument: c"},
        {{"encrypt", "a", "b", "--key"}, "missing value of --key"},
        {{"encrypt", "a", "b", "--key", "rc4:old"}, "\"aes256:\" keys only"},
        {{"decrypt", "a", "b", "--key", "k", "--quiet"}, "unknown option: --quiet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(QStringList{QStringLiteral("db")} + c.args), QLatin1String(c.message));
    }
}
