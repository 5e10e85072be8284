// kivo-tool engine read, run as a user runs it: the engine's own connect
// and read task against the simulated chair, the read set compared with what
// the command-line harness reads of the same chair, the saved image's tables
// with the chair's store, and the image opened again by the engine.
#include "tests/simulator/ProfileFile.h"
#include "tests/tools/ToolRunner.h"

#include "simulator/ChairProfile.h"
#include "simulator/ParameterStore.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
const QString Key = QStringLiteral("aes256:0123456789abcdef0123456789abcdef");

QStringList valueLines(const ToolResult& result)
{
    QStringList values;
    for (const QString& line : result.lines())
        if (line.startsWith(QLatin1String("0x")))
            values << line;
    return values;
}

// The rows of one table of "kci dump": id -> the value cell's text.
std::map<uint32_t, QString> dumpedRows(const ToolResult& dump, const QString& table)
{
    std::map<uint32_t, QString> rows;
    bool inTable = false;
    static const QRegularExpression row(QStringLiteral("^  id=(\\d+) value=(.*)$"));
    for (const QString& line : dump.lines()) {
        if (!line.startsWith(QLatin1Char(' '))) {
            inTable = line.startsWith(table + QLatin1Char(':'));
            continue;
        }
        const QRegularExpressionMatch match = row.match(line);
        if (inTable && match.hasMatch())
            rows[uint32_t(match.captured(1).toLongLong())] = match.captured(2);
    }
    return rows;
}

class EngineReadToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The sample chair, given as a profile file (its program is complete
        // and well formed, so the task can end well).
        program = KivoChairSim::ChairProfile::sample();
        profilePath = KivoTest::writeSampleProfileWithStore(folder, program.store);
        image = folder.filePath(QStringLiteral("read.kci"));
    }

    QTemporaryDir folder;
    KivoChairSim::ChairProfile program;
    QString profilePath;
    QString image;
};

} // namespace

TEST_F(EngineReadToolTest, TheReadSetIsTheHarnessesAndTheSavedImageHoldsExactlyTheStore)
{
    const ToolResult read = runKivoTool(
        {"engine", "read", Chair, "--profile", profilePath, "--save", image, "--key", Key, "--values"}, 120000);
    ASSERT_EQ(read.exitCode, 0) << read.out.toStdString() << read.err.toStdString();
    // With --values stdout holds the value lines and nothing else; the
    // summary a person reads is on stderr.
    EXPECT_EQ(valueLines(read), read.lines());
    const QStringList summary = read.err.split(QLatin1Char('\n'));
    EXPECT_TRUE(summary.contains(QStringLiteral("chair: Sample chair at ") + Chair)) << read.err.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("modules: 4"))) << read.err.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("  16 Access key, serial E23001001"))) << read.err.toStdString();
    static const QRegularExpression wellFormed(QStringLiteral("(^|\\n)program: \\d+ parameters, 0 invalid, well formed\\n"));
    EXPECT_TRUE(wellFormed.match(read.err).hasMatch()) << read.err.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("saved: ") + image)) << read.err.toStdString();
    // The progress shows the engine's texts, not their ids.
    EXPECT_TRUE(read.err.contains(QStringLiteral("Reading the program"))) << read.err.toStdString();
    EXPECT_FALSE(read.err.contains(QStringLiteral("KivoEngine."))) << read.err.toStdString();

    const ToolResult harness = runKivoTool({"chair", "read", Chair, "--profile", profilePath, "--values"}, 120000);
    ASSERT_EQ(harness.exitCode, 0) << harness.err.toStdString();
    const QStringList values = valueLines(read);
    ASSERT_GT(values.size(), 50);
    EXPECT_EQ(values, valueLines(harness));

    // The image's tables against the chair's store: every scalar the store
    // holds, every blob it holds with bytes, and nothing else.
    const ToolResult dump = runKivoTool({"kci", "dump", image, "--key", Key});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    const KivoChairSim::ParameterStore store(program.store);
    const auto scalars = dumpedRows(dump, QStringLiteral("scalar"));
    const auto blobs = dumpedRows(dump, QStringLiteral("blob"));
    int scalarLines = 0;
    for (const QString& line : values)
        if (!line.contains(QLatin1String(" blob ")))
            ++scalarLines;
    EXPECT_EQ(int(scalars.size()), scalarLines);
    for (const auto& [id, value] : scalars) {
        SCOPED_TRACE(id);
        EXPECT_EQ(uint32_t(value.toLongLong()), store.scalar(id).value_or(0xDEADBEEF));
    }
    ASSERT_FALSE(blobs.empty());
    for (const auto& [id, value] : blobs) {
        SCOPED_TRACE(id);
        const auto held = store.blob(id);
        ASSERT_TRUE(held);
        if (!held->empty()) {
            EXPECT_EQ(value, QStringLiteral("x'%1'").arg(KivoTest::hexBytes(*held)));
        }
    }

    // Opened again by the engine (with the key it was written with): the
    // same values, validated, with nothing to complain of.
    const ToolResult opened = runKivoTool({"engine", "open", image, "--key", Key, "--values"});
    ASSERT_EQ(opened.exitCode, 0) << opened.out.toStdString() << opened.err.toStdString();
    EXPECT_EQ(opened.lines(), values);
    EXPECT_TRUE(wellFormed.match(opened.err).hasMatch()) << opened.err.toStdString();
    // Without that key it is no image at all: one sentence with the code's
    // meaning, nothing on stdout.
    const ToolResult otherKey = runKivoTool({"engine", "open", image, "--values"});
    EXPECT_EQ(otherKey.exitCode, 1);
    EXPECT_TRUE(otherKey.out.isEmpty()) << otherKey.out.toStdString();
    const QString refusal = otherKey.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(-1 + otherKey.err.count(QLatin1Char('\n')));
    EXPECT_TRUE(refusal.startsWith(QStringLiteral("kivo-tool engine: cannot open %1: ").arg(image))) << otherKey.err.toStdString();
    EXPECT_TRUE(refusal.endsWith(QStringLiteral(" (16)"))) << otherKey.err.toStdString();
}

TEST(EngineReadTool, AReadThatFailsExitsWithOneAndSaysWhy)
{
    // No chair at that address: the connect task fails before any read.
    const ToolResult none = runKivoTool({"engine", "read", "02:4B:56:20:00:09"}, 120000);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.out.isEmpty()) << none.out.toStdString();
    EXPECT_TRUE(none.err.contains(QStringLiteral("kivo-tool engine: cannot read the chair at 02:4B:56:20:00:09: ")))
        << none.err.toStdString();
    for (const QStringList& args : {QStringList{"engine", "read"}, QStringList{"engine", "read", Chair, "--key", "weak"},
                                    QStringList{"engine", "open"}, QStringList{"engine", "open", "x.kci", "--save", "y"}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(args));
    }
}

TEST(EngineReadTool, IsQuietUnlessAskedAndEndsWithASummary)
{
    // stderr is no terminal here: the progress comes as plain lines.
    const ToolResult quiet = runKivoTool({"engine", "read", Chair}, 120000);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    EXPECT_TRUE(quiet.out.isEmpty()) << quiet.out.toStdString();
    const QStringList lines = quiet.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_LT(lines.size(), 30) << quiet.err.toStdString();
    // No debug category, no Qt warning, no raw frame or packet dump.
    static const QRegularExpression noise(QStringLiteral("^(log\\.|qt\\.|QString::|QObject::)|Warning|warning"));
    for (const QString& line : lines)
        EXPECT_FALSE(noise.match(line).hasMatch()) << line.toStdString();
    EXPECT_EQ(lines.last().left(9), QStringLiteral("program: ")) << quiet.err.toStdString();

    // -v (anywhere on the line) lets the debug categories through.
    const ToolResult verbose = runKivoTool({"engine", "read", Chair, "-v"}, 120000);
    ASSERT_EQ(verbose.exitCode, 0) << verbose.err.toStdString();
    EXPECT_GT(verbose.err.count(QStringLiteral("log.engine: ")), 5);
    EXPECT_TRUE(verbose.err.contains(QStringLiteral("\nprogram: ")));
}

TEST(EngineReadTool, OnATerminalTheProgressIsOneLineRewrittenInPlace)
{
    // script(1) gives the tool a terminal; without it there is nothing to show.
    const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
    if (script.isEmpty())
        GTEST_SKIP() << "no script(1) to give the tool a terminal";
    QProcess process;
    process.start(script, {QStringLiteral("-qec"), QStringLiteral("'%1' engine read %2").arg(kivoToolPath(), Chair),
                           QStringLiteral("/dev/null")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString seen = QString::fromUtf8(process.readAllStandardOutput());
    ASSERT_EQ(process.exitCode(), 0) << seen.toStdString();
    const int summaryAt = int(seen.indexOf(QStringLiteral("chair: Sample chair at ")));
    ASSERT_GT(summaryAt, 0) << seen.toStdString();
    const QString progress = seen.left(summaryAt);
    // Every task's text rewrote the same line, which was cleared before the summary.
    EXPECT_GE(progress.count(QStringLiteral("\r\x1b[K")), 3) << progress.toStdString();
    EXPECT_FALSE(progress.contains(QLatin1Char('\n'))) << progress.toStdString();
    EXPECT_TRUE(progress.endsWith(QStringLiteral("\r\x1b[K"))) << progress.toStdString();
}
