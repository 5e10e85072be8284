/*
 * Runs kivo-tool sql on an in-memory database or a temporary file and checks how rows, errors and
 * refusals are printed. The sql() helper passes one database and one statement; the argument test
 * calls runKivoTool directly, since it needs malformed command lines. Exit code 1 stands for a
 * statement or file that fails, 2 for a call that is refused.
 */
#include "ToolRunner.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

ToolResult sql(const QString& database, const QString& statement)
{
    return runKivoTool({QStringLiteral("sql"), database, statement});
}

} // namespace

TEST(SqlTool, PrintsRowsTabSeparated)
{
    struct Case
    {
        const char* statement;
        QStringList lines;
    };
    // Rows come without a header, so a query with no rows prints nothing. Blobs print as x'..'
    // literals and NULL as a word, while text has no quotes. The paramKey case puts its first
    // argument above the low 24 bits: 1 * 16777216 + 8388614 = 25165830.
    const Case cases[] = {
        {"select vector, napi, version from napi_versions(x'01010210031104')", {"0\t16\t3", "0\t17\t4"}},
        {"select x'0a0b', NULL, 'text', 5, 1.5", {"x'0a0b'\tNULL\ttext\t5\t1.5"}},
        {"select isLink(63488), paramKey(1, 8388614)", {"1\t25165830"}},
        {"select 1 where 0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        const ToolResult r = sql(QStringLiteral(":memory:"), QString::fromLatin1(c.statement));
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.lines(), c.lines);
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(SqlTool, FailingStatementShowsMessageAndCode)
{
    const ToolResult r = sql(QStringLiteral(":memory:"), QStringLiteral("select * from napi_versions(x'01')"));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // Compared whole, so the prefix, the code and the single line feed are all part of the
    // expected output.
    EXPECT_EQ(r.err, QStringLiteral("kivo-tool sql: napi_versions: NAPI table needs at least 2 bytes, 1 present "
                                    "(code 267)\n"));
}

TEST(SqlTool, OpensTheFileReadOnly)
{
    const QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    const ToolResult absent = sql(missing, QStringLiteral("select 1"));
    EXPECT_EQ(absent.exitCode, 1);
    // SQLite creates a missing file when it opens one for reading and writing, so its absence
    // shows that the tool did not open it that way.
    EXPECT_FALSE(QFile::exists(missing));

    const QString cli = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    // The tool itself refuses to write, so the sqlite3 command has to make the file. Without it
    // the test is skipped here, after the missing-file checks have run.
    if (cli.isEmpty())
        GTEST_SKIP() << "no sqlite3 command to make a database file";
    const QString path = dir.filePath(QStringLiteral("rules.db"));
    QProcess make;
    make.start(cli, {path, QStringLiteral("create table kept (blob blob); insert into kept values (x'01000100002301000c00');")});
    ASSERT_TRUE(make.waitForFinished(10000));
    ASSERT_EQ(make.exitCode(), 0);

    // The table function takes its blob from the joined row. The printed 35 and 12 are 0x23 and
    // 0x0c, bytes that can be seen in the inserted blob.
    const ToolResult rows = sql(path, QStringLiteral("select r.output, r.input from kept, rules(kept.blob) r"));
    EXPECT_EQ(rows.exitCode, 0) << rows.err.toStdString();
    EXPECT_EQ(rows.lines(), QStringList{QStringLiteral("35\t12")});

    // A statement that writes is refused before it runs: a read-only
    // connection still lets VACUUM INTO write a new file.
    const QString copy = dir.filePath(QStringLiteral("copy.db"));
    const QString writers[] = {QStringLiteral("delete from kept"), QStringLiteral("vacuum into '%1'").arg(copy),
                               QStringLiteral("pragma user_version = 7")};
    for (const QString& statement : writers) {
        SCOPED_TRACE(statement.toStdString());
        expectUsageError(sql(path, statement), QStringLiteral("only statements that read"));
    }
    EXPECT_FALSE(QFile::exists(copy));
    // The same refusal holds without a database file, where no file's read-only mode could be what
    // stops it.
    expectUsageError(sql(QStringLiteral(":memory:"), QStringLiteral("vacuum into '%1'").arg(copy)));
    EXPECT_FALSE(QFile::exists(copy));
    const ToolResult version = sql(path, QStringLiteral("pragma user_version"));
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.lines(), QStringList{QStringLiteral("0")});
}

TEST(SqlTool, BadArgumentsAreUsageErrors)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    // The last two cases pass the argument count and fail on the SQL text: one holds two
    // statements, the other only a comment.
    const Case cases[] = {
        {{"sql"}, "missing database"},
        {{"sql", ":memory:"}, "missing SQL statement"},
        {{"sql", ":memory:", "select 1", "extra"}, "unexpected argument: extra"},
        {{"sql", ":memory:", "select 1; select 2"}, "give exactly one SQL statement"},
        {{"sql", ":memory:", "  -- nothing"}, "no SQL statement given"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(c.args), QLatin1String(c.message));
    }
}
