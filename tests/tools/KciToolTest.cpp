/*
 * Drives the tool's kci actions (dump, roundtrip and sample) on the sample image from the build
 * folder, which is only ever read here. Altered or new images go into a temporary folder for each
 * test. The tests compare dumps to show that a rewritten image holds the same tables, and check
 * that bad files, wrong keys and wrong command lines each give their own message. A file that
 * cannot be used ends with status 1, unlike an error in the command line itself.
 */
#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString sampleImage()
{
    return KivoTest::buildPath(QStringLiteral("samples/sample.kci"));
}

// The dump without the meta rows, which name the time of writing, sorted:
// keyed tables read in key order, whatever order they were written in.
std::string tablesAfterMeta(const ToolResult& dump)
{
    QStringList lines = dump.lines();
    // Drops everything before the scalar table. The check for an empty list ends the loop when no
    // such line comes.
    while (!lines.isEmpty() && !lines.first().startsWith(QLatin1String("scalar:")))
        lines.removeFirst();
    lines.sort();
    return lines.join(QLatin1Char('\n')).toStdString();
}

// For work that fails on a file, not for a wrong command line. Exactly one newline is allowed on
// standard error, so a second message or a progress line fails the test as well.
void expectOneLineFailure(const ToolResult& r, const char* text)
{
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String("kivo-tool kci: "))) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QLatin1String(text))) << r.err.toStdString();
}

} // namespace

TEST(KciTool, DumpsTheSampleImageTableByTable)
{
    ASSERT_TRUE(QFile::exists(sampleImage()));
    const ToolResult r = runKivoTool({"kci", "dump", sampleImage()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    EXPECT_EQ(lines.first(), QStringLiteral("meta: 7 rows"));
    EXPECT_TRUE(lines.contains(QStringLiteral("  key=1 value=2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("node: 4 rows")));
    EXPECT_TRUE(lines.contains(QStringLiteral("error_state: 1 row")));
    EXPECT_TRUE(lines.contains(QStringLiteral("statistic: 9 rows")));
    EXPECT_EQ(lines.last(), QStringLiteral("time stamps: firmware BLOB, event_log BLOB"));
    // Asks only that each table has one heading line, whatever its count: for "blob:" the pattern
    // is ^blob: \d+ rows?$, which takes "1 row" as well as "9 rows".
    for (const char* table : {"scalar:", "blob:", "firmware:", "assets:", "angle_sensor:", "event_log:", "hw_parameters:"})
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^%1 \\d+ rows?$").arg(QLatin1String(table)))).size(), 1)
            << table;
}

TEST(KciTool, ARoundTripWritesTheSameTables)
{
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.kci"));
    const ToolResult trip = runKivoTool({"kci", "roundtrip", sampleImage(), copy});
    ASSERT_EQ(trip.exitCode, 0) << trip.err.toStdString();
    // The summary starts with the output path, and its 4 nodes agree with the node table of the
    // sample's dump.
    EXPECT_TRUE(trip.out.startsWith(copy + QStringLiteral(": 4 nodes, "))) << trip.out.toStdString();
    const ToolResult before = runKivoTool({"kci", "dump", sampleImage()});
    const ToolResult after = runKivoTool({"kci", "dump", copy});
    ASSERT_EQ(after.exitCode, 0);
    EXPECT_EQ(tablesAfterMeta(after), tablesAfterMeta(before));
}

TEST(KciTool, DamagedForeignOrOtherwiseKeyedFilesGiveOneLineAndStatus1)
{
    QTemporaryDir dir;
    QByteArray image = KivoTest::readFile(sampleImage());
    // The damage below starts at byte 4096, so a smaller image might be left with little or
    // nothing changed.
    ASSERT_GT(image.size(), 8192);
    const QString damaged = dir.filePath(QStringLiteral("damaged.kci"));
    QByteArray broken = image;
    // Bytes 4096, 4103, 4110 and so on are changed, while the start of the file stays intact. XOR
    // with a value other than zero alters each byte it touches.
    for (int i = 4096; i < broken.size(); i += 7)
        broken[i] = char(broken.at(i) ^ 0x5A);
    QFile out(damaged);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(broken);
    out.close();
    const QString text = dir.filePath(QStringLiteral("text.kci"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("not an image\n");
    textFile.close();

    // A damaged image, a text file and a missing file all get the same message, from reading and
    // from copying alike.
    for (const QString& file : {damaged, text, dir.filePath(QStringLiteral("missing.kci"))}) {
        SCOPED_TRACE(file.toStdString());
        expectOneLineFailure(runKivoTool({"kci", "dump", file}), "not a readable configuration image");
        expectOneLineFailure(runKivoTool({"kci", "roundtrip", file, dir.filePath(QStringLiteral("out.kci"))}),
                             "not a readable configuration image");
    }
    // A round trip whose input cannot be read must not leave an output behind.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.kci"))));
    // The image is sound here, so the message has to speak of the key and not call the file
    // unreadable.
    expectOneLineFailure(
        runKivoTool({"kci", "dump", sampleImage(), "--key", "aes256:0123456789abcdef0123456789abcdef"}),
        "another key");
    // The folder no/such does not exist. The input is read without trouble and the failure comes
    // from the output, so the message differs.
    expectOneLineFailure(runKivoTool({"kci", "roundtrip", sampleImage(), dir.filePath(QStringLiteral("no/such/out.kci"))}),
                         "cannot write");
}

TEST(KciTool, AnotherKeyWritesAndReadsOnlyWithThatKey)
{
    QTemporaryDir dir;
    const QString keyed = dir.filePath(QStringLiteral("keyed.kci"));
    const QString key = QStringLiteral("aes256:0123456789abcdef0123456789abcdef");
    const ToolResult made = runKivoTool({"kci", "sample", keyed, "--key", key});
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_EQ(runKivoTool({"kci", "dump", keyed, "--key", key}).exitCode, 0);
    // The same file without --key: the key it was written with is not the one used by default, and
    // the tool must say so.
    expectOneLineFailure(runKivoTool({"kci", "dump", keyed}), "another key");
}

// Both write a new image file: one that is there already stays as it was.
TEST(KciTool, AnExistingOutputIsRefusedAndKept)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("taken.kci"));
    QFile file(taken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("someone's image");
    file.close();
    // The type is spelled out for each element, since the loop cannot deduce one from bare nested
    // braces.
    for (const QStringList& args : {QStringList{"kci", "roundtrip", sampleImage(), taken}, QStringList{"kci", "sample", taken}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(args), QStringLiteral("exists already: ") + taken);
        EXPECT_EQ(KivoTest::readFile(taken), QByteArray("someone's image"));
    }
}

TEST(KciTool, BadArgumentsAreUsageErrors)
{
    // Nothing here creates a.kci, b.kci or p.json. A usage error for them shows that the arguments
    // are judged before any file is opened. Options belong to an action: sample takes --profile,
    // dump does not.
    expectUsageError(runKivoTool({"kci"}), QStringLiteral("action"));
    expectUsageError(runKivoTool({"kci", "print", "x.kci"}), QStringLiteral("unknown action"));
    expectUsageError(runKivoTool({"kci", "dump"}), QStringLiteral("missing file"));
    expectUsageError(runKivoTool({"kci", "roundtrip", "a.kci"}), QStringLiteral("missing output file"));
    expectUsageError(runKivoTool({"kci", "dump", "a.kci", "b.kci"}), QStringLiteral("unexpected argument"));
    expectUsageError(runKivoTool({"kci", "dump", "a.kci", "--key", "short"}), QStringLiteral("--key"));
    expectUsageError(runKivoTool({"kci", "dump", "a.kci", "--profile", "p.json"}), QStringLiteral("unknown option"));
}
