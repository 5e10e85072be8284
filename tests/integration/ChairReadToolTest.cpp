// kivo-tool chair read, run as a user runs it: the simulated chair on the
// simulated radio, found, paired and connected through the transport manager,
// its program read into a set that is installed in a system with its tree.
#include "tests/simulator/ProfileFile.h"
#include "tests/simulator/WriteTestSupport.h"
#include "tests/tools/ToolRunner.h"

#include "simulator/ParameterStore.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");

using KivoTest::hex32;
using KivoTest::hexBytes;

QStringList errLines(const ToolResult& result)
{
    QString err = result.err;
    if (err.endsWith(QLatin1Char('\n')))
        err.chop(1);
    return err.split(QLatin1Char('\n'));
}

class ChairReadToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        program = KivoTest::chairWithProgram(Kivo::Napis::vosk2NapiTable());
        profilePath = KivoTest::writeSampleProfileWithStore(folder, program.store);
    }

    ToolResult read(const QStringList& options)
    {
        return runKivoTool(QStringList{"chair", "read", Chair, "--profile", profilePath} + options, 120000);
    }

    QTemporaryDir folder;
    KivoChairSim::ChairProfile program;
    QString profilePath;
};

} // namespace

TEST_F(ChairReadToolTest, TheValuesReadAreTheChairsOneLineEachByFullId)
{
    const ToolResult r = read({"--values"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const KivoChairSim::ParameterStore store(program.store);
    const QStringList lines = r.lines();
    ASSERT_GT(lines.size(), 50);
    uint32_t previous = 0;
    int scalars = 0;
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        const QStringList fields = line.split(QLatin1Char(' '));
        ASSERT_GE(fields.size(), 2);
        bool ok = false;
        const uint32_t id = fields[0].toUInt(&ok, 16);
        ASSERT_TRUE(ok && fields[0] == hex32(id));
        EXPECT_LE(previous, id);
        previous = id;
        if (fields[1] == QLatin1String("blob")) {
            // Empty bytes read as the kind's default; others as the chair has them.
            const std::optional<KivoComms::ByteVector> held = store.blob(id);
            ASSERT_TRUE(held);
            if (!held->empty()) {
                EXPECT_EQ(fields.value(2), hexBytes(*held));
            }
        } else {
            ++scalars;
            EXPECT_EQ(fields[1], hex32(store.scalar(id).value_or(0xDEADBEEF)));
        }
    }
    EXPECT_GT(scalars, 50);
    // One progress line per stage, with counts.
    const QStringList stages = errLines(r);
    const QStringList starts{"connected: ", "interface: ", "nodes: 4",  "store: ",      "directory: ",
                             "read: ",      "set: ",       "validation: ", "tree: "};
    ASSERT_EQ(stages.size(), starts.size()) << r.err.toStdString();
    for (int i = 0; i < starts.size(); ++i)
        EXPECT_TRUE(stages[i].startsWith(starts[i])) << stages[i].toStdString();
}

TEST_F(ChairReadToolTest, TheTreeIsPrintedAsAnOutlineOfTheSamplesMenus)
{
    const ToolResult r = read({"--tree"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    ASSERT_GT(lines.size(), 3);
    QStringList menus;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1Char(' ')))
            menus << line;
    // The menus' texts, not their translation ids.
    for (const char* menu : {"Home", "Functions", "Chair log", "Modules"})
        EXPECT_TRUE(menus.contains(QLatin1String(menu))) << menu;
    EXPECT_TRUE(lines.contains(QStringLiteral("        Forward speed")));
    int depth = 0;
    for (const QString& line : lines) {
        const int indent = int(line.size() - line.trimmed().size());
        EXPECT_EQ(indent % 2, 0) << line.toStdString();
        EXPECT_LE(indent / 2, depth + 1) << line.toStdString();
        depth = indent / 2;
    }
}

TEST(ChairReadTool, TheDefaultSampleChairReadsAsAValidProgram)
{
    const ToolResult r = runKivoTool({"chair", "read", Chair, "--tree"}, 120000);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList stages = errLines(r);
    EXPECT_TRUE(stages.contains(QStringLiteral("validation: 0 invalid parameters, well formed"))) << r.err.toStdString();
    const QStringList lines = r.lines();
    for (const char* menu : {"Home", "Functions", "Modules"})
        EXPECT_TRUE(lines.contains(QLatin1String(menu))) << menu;
    EXPECT_TRUE(lines.contains(QStringLiteral("        Forward speed")));
}

TEST_F(ChairReadToolTest, AChairThatCannotBeReadEndsWithOneLine)
{
    KivoChairSim::StoreProfile garbage = program.store;
    garbage.blobs[KivoChairSim::StoreProfile::NapiTableId] = {0x01, 0x02, 0x05};
    QTemporaryDir other;
    const QString garbagePath = KivoTest::writeSampleProfileWithStore(other, garbage);
    const struct
    {
        const char* what;
        QStringList args;
        QString last;
    } cases[] = {
        {"no chair in reach", {"chair", "read", "02:4B:56:20:00:09"}, "kivo-tool chair: no chair found at 02:4B:56:20:00:09"},
        {"a NAPI table that does not decode",
         {"chair", "read", Chair, "--profile", garbagePath},
         "kivo-tool chair: read failed: the chair's NAPI table does not decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ToolResult r = runKivoTool(c.args, 120000);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(errLines(r).last(), c.last);
    }
}

TEST(ChairReadTool, ArgumentsAreCheckedFirst)
{
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"read"}, "missing chair address"},
        {{"read", "chair"}, "not a Bluetooth address: chair"},
        {{"read", "02:4B:56:20:00:01", "--profile"}, "missing chair profile"},
        {{"read", "02:4B:56:20:00:01", "--all"}, "unexpected argument: --all"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        expectUsageError(runKivoTool(QStringList{"chair"} + c.args), QString::fromLatin1(c.message));
    }
    // A profile that cannot be read is a failed file, not a usage error.
    const ToolResult missing =
        runKivoTool({"chair", "read", "02:4B:56:20:00:01", "--profile", "/nonexistent/chair.json"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("/nonexistent/chair.json does not exist"))) << missing.err.toStdString();
}
