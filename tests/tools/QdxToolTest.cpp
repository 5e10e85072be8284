#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString sample()
{
    return KivoTest::buildPath(QStringLiteral("databases/qdx.db"));
}

QString fixture(const char* name)
{
    return KivoTest::fixturePath(QStringLiteral("qdx/") + QLatin1String(name));
}

ToolResult qdx(const QStringList& args)
{
    return runKivoTool(QStringList{QStringLiteral("qdx"), QStringLiteral("--db"), sample()} + args);
}

bool writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

} // namespace

TEST(QdxTool, MakeQdxBuildsADatabaseTheReaderOpens)
{
    QTemporaryDir folder;
    const QString out = QDir(folder.path()).filePath(QStringLiteral("sub/qdx.db"));
    const ToolResult made = runKivoTool({QStringLiteral("make-qdx"), out, fixture("schema.sql"), fixture("sample.sql")});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(made.lines(), QStringList{out});
    const ToolResult read = runKivoTool({QStringLiteral("qdx"), QStringLiteral("--db"), out,
                                         QStringLiteral("translate"), QStringLiteral("qdx.test.greeting")});
    EXPECT_EQ(read.exitCode, 0) << read.err.toStdString();
    EXPECT_EQ(read.lines(), QStringList{QStringLiteral("Hello")});
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".part")));
}

TEST(QdxTool, BrokenSqlFailsWithFileLineAndMessageAndKeepsTheOldDatabase)
{
    QTemporaryDir folder;
    const QString out = QDir(folder.path()).filePath(QStringLiteral("qdx.db"));
    ASSERT_TRUE(writeFile(out, "previous"));
    struct Case
    {
        QByteArray sql;
        QString where;
        QString message;
    };
    const Case cases[] = {
        {"-- a comment\nCREATE TABLE t (a);\n\nINSERT INTO t VALUES (1);\nINSERT INTO nowhere VALUES (2);\n",
         QStringLiteral(":5: "), QStringLiteral("no such table: nowhere")},
        {"CREATE TABLE t (a);\nSELEKT 1;\n", QStringLiteral(":2: "), QStringLiteral("syntax error")},
        {"CREATE TABLE t (a PRIMARY KEY);\nINSERT INTO t VALUES (1),\n  (1);\n", QStringLiteral(":2: "),
         QStringLiteral("UNIQUE constraint failed: t.a")},
        {"CREATE TABLE t (a);\nINSERT INTO t VALUES (1,\n 2,\n 3);\n", QStringLiteral(":2: "),
         QStringLiteral("table t has 1 columns but 3 values were supplied")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString broken = QDir(folder.path()).filePath(QStringLiteral("broken.sql"));
        ASSERT_TRUE(writeFile(broken, c.sql));
        const ToolResult r = runKivoTool({QStringLiteral("make-qdx"), out, broken});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("kivo-tool make-qdx: " + broken + c.where)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        QFile kept(out);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("previous"));
        EXPECT_FALSE(QFile::exists(out + QStringLiteral(".part")));
    }
}

TEST(QdxTool, MakeQdxUsageErrors)
{
    expectUsageError(runKivoTool({QStringLiteral("make-qdx")}), QStringLiteral("missing output file"));
    expectUsageError(runKivoTool({QStringLiteral("make-qdx"), QStringLiteral("out.db")}),
                     QStringLiteral("missing SQL files"));
    const ToolResult missing = runKivoTool({QStringLiteral("make-qdx"), QDir::temp().filePath(QStringLiteral("x.db")),
                                            QStringLiteral("/nonexistent/file.sql")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith(QStringLiteral("kivo-tool make-qdx: /nonexistent/file.sql: "))) << missing.err.toStdString();
}

TEST(QdxTool, DefinitionShowsStoredAndDerivedDefinitions)
{
    const ToolResult stored = qdx({QStringLiteral("definition"), QStringLiteral("12")});
    ASSERT_EQ(stored.exitCode, 0) << stored.err.toStdString();
    const QStringList lines = stored.lines();
    EXPECT_TRUE(lines.contains(QStringLiteral("name: Acceleration time")));
    EXPECT_TRUE(lines.contains(QStringLiteral("dataType: DataType_Q15_16 (0)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("defaultValue: 0.5 (raw 32768)")));
    EXPECT_TRUE(lines.contains(QStringLiteral("profile: 455241 Drive function (order 3)")));

    const ToolResult derived = qdx({QStringLiteral("definition"), QStringLiteral("2")});
    ASSERT_EQ(derived.exitCode, 0);
    EXPECT_TRUE(derived.lines().contains(QStringLiteral("dataType: DataType_Enum_InputPortMode (9)")));
    EXPECT_TRUE(derived.lines().contains(QStringLiteral("isVirtual: true")));

    const ToolResult twice = qdx({QStringLiteral("definition"), QStringLiteral("30")});
    EXPECT_EQ(twice.out.count(QStringLiteral("id: 30\n")), 3); // one per section and page

    const ToolResult hex = qdx({QStringLiteral("definition"), QStringLiteral("0x800008")});
    EXPECT_TRUE(hex.lines().contains(QStringLiteral("id: 8388616")));
}

TEST(QdxTool, EnumItemsAndTranslations)
{
    const ToolResult items = qdx({QStringLiteral("enum-items"), QStringLiteral("209")});
    ASSERT_EQ(items.exitCode, 0);
    ASSERT_EQ(items.lines().size(), 7);
    EXPECT_EQ(items.lines().at(0), QStringLiteral("0\tMetric\t0\t1.1 1.3"));
    EXPECT_EQ(items.lines().at(4), QStringLiteral("4\tRaw\t64\t1.3"));
    EXPECT_EQ(items.lines().at(6), QStringLiteral("6\tMixed\t0\t"));

    struct Case
    {
        QStringList args;
        QString expected;
    };
    const Case cases[] = {
        {{QStringLiteral("kpcd.parameter.name.10")}, QStringLiteral("Forward speed")},
        {{QStringLiteral("kpcd.parameter.name.10"), QStringLiteral("de_DE")}, QStringLiteral("Vorwärtsgeschwindigkeit")},
        {{QStringLiteral("qdx.test.greeting"), QStringLiteral("zh_TW")}, QStringLiteral("妳好")},
        {{QStringLiteral("no.such.key")}, QStringLiteral("no.such.key")},
        {{QStringLiteral("'); DROP TABLE meta; --")}, QStringLiteral("'); DROP TABLE meta; --")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = qdx(QStringList{QStringLiteral("translate")} + c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.lines(), QStringList{c.expected});
    }
}

TEST(QdxTool, BadArgumentsAndMissingAnswers)
{
    expectUsageError(qdx({}), QStringLiteral("missing action"));
    expectUsageError(qdx({QStringLiteral("lookup")}), QStringLiteral("unknown action: lookup"));
    expectUsageError(qdx({QStringLiteral("definition"), QStringLiteral("ten")}), QStringLiteral("not a parameter id: ten"));
    expectUsageError(qdx({QStringLiteral("definition"), QStringLiteral("16777216")}),
                     QStringLiteral("not a parameter id"));
    expectUsageError(qdx({QStringLiteral("definition"), QStringLiteral("10"), QStringLiteral("11")}),
                     QStringLiteral("unexpected argument: 11"));
    expectUsageError(qdx({QStringLiteral("translate"), QStringLiteral("k"), QStringLiteral("zz")}),
                     QStringLiteral("not a locale: zz"));

    const ToolResult none = qdx({QStringLiteral("definition"), QStringLiteral("424242")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no definition of 424242")));
    const ToolResult closed = runKivoTool({QStringLiteral("qdx"), QStringLiteral("--db"),
                                           QStringLiteral("/nonexistent/qdx.db"), QStringLiteral("definition"),
                                           QStringLiteral("10")});
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_TRUE(closed.err.contains(QStringLiteral("cannot open the metadata database /nonexistent/qdx.db")));
    EXPECT_TRUE(closed.out.isEmpty());
}
