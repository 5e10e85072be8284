#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class QdxStoreSizeTool : public ::testing::Test
{
protected:
    ToolResult storeSize(const QByteArray& lines)
    {
        const QString path = m_folder.filePath(QStringLiteral("store.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines);
        file.close();
        return run({QStringLiteral("store-size"), path});
    }
    static ToolResult run(const QStringList& args)
    {
        return runKivoTool(QStringList{QStringLiteral("qdx"), QStringLiteral("--db"),
                                       KivoTest::buildPath(QStringLiteral("databases/qdx.db"))}
                           + args);
    }

private:
    QTemporaryDir m_folder;
};

} // namespace

TEST_F(QdxStoreSizeTool, PrintsTheStoreSizeOfTheListedParameters)
{
    const ToolResult r = storeSize("# a drive speed at prefix 2, a free text, a time, the NAPI table\n"
                                   "0x0200000A,-98304\n"
                                   "\n"
                                   "25165826, 61 62 63\n"
                                   "16777236,0x00050000\n"
                                   "0x01800006,0101010103\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject size = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    // version, two blobs, ID objects (1,3) profiled and not, value objects (1,2) and (1,0)
    EXPECT_EQ(size.value(QStringLiteral("centralDirectoryCount")).toInt(), 7);
    EXPECT_EQ(size.value(QStringLiteral("storeBlockCount")).toInt(), 6);
    const QJsonArray detail = size.value(QStringLiteral("storeDetail")).toArray();
    ASSERT_EQ(detail.size(), 7);
    EXPECT_EQ(detail.at(1).toObject().value(QStringLiteral("size")).toInt(), 8 + 3);
    EXPECT_EQ(detail.at(2).toObject().value(QStringLiteral("blobKey")).toInt(), 0x01800006);
}

TEST_F(QdxStoreSizeTool, WithoutNapiTableEveryNapiCountsAtItsHighestVersion)
{
    const ToolResult r = storeSize("0x0100000A,0\n");
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject size = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // version, the empty NAPI table row, one ID object (1,3) and one value object (1,1)
    EXPECT_EQ(size.value(QStringLiteral("centralDirectoryCount")).toInt(), 4);
}

TEST_F(QdxStoreSizeTool, BadInputIsOneLineOnStderrAndExitCode1)
{
    struct Case
    {
        QByteArray lines;
        QString message;
    };
    const Case cases[] = {
        {"0x0100000A,0\n0x0100000A 0\n", QStringLiteral("line 2: expected <id>,<value>")},
        {"ten,0\n", QStringLiteral("line 1: not a 32-bit parameter id: ten")},
        {"0x100000000,0\n", QStringLiteral("line 1: not a 32-bit parameter id")},
        {"# x\n0x0100000A,1.5\n", QStringLiteral("line 2: not a raw 32-bit value: 1.5")},
        {"0x0100000A,4294967296\n", QStringLiteral("not a raw 32-bit value")},
        {"0x01800002,6g\n", QStringLiteral("line 1: the blob value is not hex bytes")},
        {"0x01000BAD,0\n", QStringLiteral("line 1: no stored parameter 2989 in the database")},
        {"0x0100000A,0\n0x01800006,01\n", QStringLiteral("line 2: the NAPI table does not decode")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.toStdString());
        const ToolResult r = storeSize(c.lines);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << r.err.toStdString();
    }
    const ToolResult missing = run({QStringLiteral("store-size"), QStringLiteral("/nonexistent/store.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("cannot read /nonexistent/store.txt"))) << missing.err.toStdString();
}

TEST_F(QdxStoreSizeTool, UsageErrors)
{
    expectUsageError(run({QStringLiteral("store-size")}), QStringLiteral("missing file of id,value lines"));
    expectUsageError(run({QStringLiteral("store-size"), QStringLiteral("a"), QStringLiteral("b")}),
                     QStringLiteral("unexpected argument: b"));
}
