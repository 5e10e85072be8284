/*
 * Runs the engine action of kivo-tool with many command lines and judges each run by its exit
 * code, its stdout lines and its stderr text. Results are expected on stdout in a fixed order,
 * which is why whole lists are often compared, while the reasons for failures are looked for on
 * stderr. A command that runs but does not succeed ends with 1; a wrong command line goes through
 * expectUsageError instead. The cases cover single tasks, the steps that talk to a chair, and the
 * wording and argument checks common to several actions.
 */
#include "ToolRunner.h"

#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(EngineTool, TasksListsTheSlotsTheQueueRuns)
{
    const ToolResult r = runKivoTool({QStringLiteral("engine"), QStringLiteral("tasks")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    // The listing prints full signatures with argument types, whereas a command names the task
    // alone, as in "closeAll".
    for (const char* task : {"showDisclaimer()", "closeAll(bool)", "factoryCliWantsToClose(bool)", "setLanguage(QString)"})
        EXPECT_TRUE(lines.contains(QLatin1String(task))) << task;
    // Sorting a copy and comparing it with the original checks the order without fixing the whole
    // list, so a new task does not break this test as long as it is listed in its place.
    QStringList sorted = lines;
    sorted.sort();
    EXPECT_EQ(lines, sorted);
}

TEST(EngineTool, RunsATaskInCommandLineModeAndReportsItsEnd)
{
    struct Case
    {
        QStringList args;
        int exitCode;
        QString lastLine;
    };
    // A bool argument may be left out: closeAll(bool) runs without one here. For
    // factoryCliWantsToClose the argument changes the outcome, "false" giving "ready 1" with exit
    // 1 and no argument giving "ready 0" with exit 0. Handle 12 belongs to no document, yet close
    // and checkIfConfigOversized still finish ok with it.
    const Case cases[] = {
        {{"engine", "closeAll"}, 0, "finished closeAll ok"},
        {{"engine", "close", "12"}, 0, "finished close ok"},
        {{"engine", "factoryCliWantsToClose", "false"}, 1, "ready 1"},
        {{"engine", "factoryCliWantsToClose"}, 0, "ready 0"},
        {{"engine", "checkIfConfigOversized", "12"}, 0, "finished checkIfConfigOversized ok"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // last() must not be called on an empty list, so a run that printed nothing ends the test
        // here.
        ASSERT_FALSE(r.lines().isEmpty());
        EXPECT_EQ(r.lines().last(), c.lastLine);
    }
    // No document has the handle: the failure is a sentence on stderr that
    // ends with the engine's code.
    const ToolResult failed = runKivoTool({"engine", "checkWritable", "12"});
    expectFailure(failed, QStringLiteral("kivo-tool engine: checkWritable failed: "));
    EXPECT_TRUE(failed.err.trimmed().endsWith(QStringLiteral("(0)"))) << failed.err.toStdString();
    EXPECT_TRUE(failed.out.isEmpty()) << failed.out.toStdString();
}

// Four different mistakes: no task at all, a task that does not exist, a value that is not a bool,
// and an argument too many. Each must be answered with its own message.
TEST(EngineTool, UnknownTasksAndArgumentsAreUsageErrors)
{
    expectUsageError(runKivoTool({QStringLiteral("engine")}), QStringLiteral("task"));
    expectUsageError(runKivoTool({QStringLiteral("engine"), QStringLiteral("noSuchTask")}),
                     QStringLiteral("no engine task noSuchTask"));
    expectUsageError(runKivoTool({QStringLiteral("engine"), QStringLiteral("closeAll"), QStringLiteral("maybe")}),
                     QStringLiteral("true or false"));
    expectUsageError(runKivoTool({QStringLiteral("engine"), QStringLiteral("tasks"), QStringLiteral("x")}),
                     QStringLiteral("unexpected argument"));
}

// The full list is compared, so the order of the steps counts as well as their results.
TEST(EngineTool, LinkWalksTheChairsHandshakeHeartbeatAndClock)
{
    const ToolResult r = runKivoTool({QStringLiteral("engine"), QStringLiteral("link")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"connect ok", "handshake ok", "heartbeat ok", "clock ok", "heartbeat on request ok",
                                      "powered yes", "closed ok"}));

    // When the connection fails, the steps between are left out but the link is still closed, so
    // "closed ok" follows "connect failed" directly.
    const ToolResult unknown =
        runKivoTool({QStringLiteral("engine"), QStringLiteral("link"), QStringLiteral("0A:0B:0C:0D:0E:99")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.lines(), (QStringList{"connect failed", "closed ok"}));
    EXPECT_TRUE(unknown.err.contains(QLatin1String("kivo-tool engine: the link steps failed: "))) << unknown.err.toStdString();
}

TEST(EngineTool, CheckReadsTheChairsProgramAndJudgesIt)
{
    const ToolResult r = runKivoTool({QStringLiteral("engine"), QStringLiteral("check")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.lines();
    // Asserted because the checks below index into the list. Only the start of the first line is
    // fixed; the other four are compared whole.
    ASSERT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.at(0).startsWith(QLatin1String("read ok "))) << lines.at(0).toStdString();
    EXPECT_EQ(lines.mid(1), (QStringList{"status ok", "oversized no", "writable 0", "compatibility 0"}));

    // Unlike link, which prints its failed step on stdout, check prints nothing there when the
    // program cannot be read.
    const ToolResult unknown =
        runKivoTool({QStringLiteral("engine"), QStringLiteral("check"), QStringLiteral("0A:0B:0C:0D:0E:99")});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.out.isEmpty()) << unknown.out.toStdString();
    EXPECT_TRUE(unknown.err.contains(QLatin1String("kivo-tool engine: the program was not read: "))) << unknown.err.toStdString();
}

// Both starts must end in the same mode, "mode 1". Only the count on the last line differs: 0 for
// the chair as it is, 1 when it begins in firmware upgrade mode, so a repeated switch would fail
// the test.
TEST(EngineTool, LadderReachesNormalModeAndSwitchesAChairInFirmwareUpgradeModeOnce)
{
    const struct
    {
        QStringList args;
        QString switches;
    } cases[] = {
        {{"engine", "ladder"}, "mode switches 0"},
        {{"engine", "ladder", "--firmware-upgrade-mode"}, "mode switches 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines = r.lines();
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.at(0), QStringLiteral("ladder ok"));
        EXPECT_EQ(lines.at(1), QStringLiteral("mode 1"));
        EXPECT_TRUE(lines.contains(QStringLiteral("node 16 Access key E23001001")));
        EXPECT_EQ(lines.last(), c.switches);
    }
}

TEST(EngineTool, StatePrintsWhatTheViewsShowOfTheChairAfterARead)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The sample chair, and the same under another name with an OEM key.
    QFile sample(QStringLiteral(KIVO_SOURCE_DIR "/simulator/profiles/sample-chair.json"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    QJsonObject oem = QJsonDocument::fromJson(sample.readAll()).object();
    oem[QStringLiteral("name")] = QStringLiteral("Workshop chair");
    // toObject() returns a copy, so the changed certificate has to be put back into the profile
    // two lines below, or the access level would stay as it was.
    QJsonObject certificate = oem[QStringLiteral("certificate")].toObject();
    certificate[QStringLiteral("accessLevel")] = 32;
    oem[QStringLiteral("certificate")] = certificate;
    const QString oemProfile = folder.filePath(QStringLiteral("oem.json"));
    QFile out(oemProfile);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QJsonDocument(oem).toJson());
    // Closing flushes the buffered JSON to disk before the tool is given the path.
    out.close();

    const QString chair = QStringLiteral("02:4B:56:20:00:01");
    // The address is the same in both cases, so a changed level and name can only come from the
    // profile passed with --profile.
    const struct
    {
        QStringList args;
        QString level;
        QString name;
    } cases[] = {
        {{"engine", "state", chair}, "16", "Sample chair"},
        {{"engine", "state", chair, "--profile", oemProfile}, "32", "Workshop chair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args, 120000);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList lines = r.lines();
        // The metadata database's version is whatever the build ships.
        ASSERT_EQ(lines.size(), 13) << r.out.toStdString();
        // The prefix alone would also accept "qdxVersion -", the form a line takes when it has a
        // dash for its value, so that one is ruled out separately.
        EXPECT_TRUE(lines.at(11).startsWith(QLatin1String("qdxVersion ")) && lines.at(11) != QLatin1String("qdxVersion -"))
            << lines.at(11).toStdString();
        // With the varying line gone, the 13 lines become 12 and "oemVersion -" moves from index
        // 12 to 11, which lets the rest be compared as one list.
        lines.removeAt(11);
        EXPECT_EQ(lines, (QStringList{"state 2", "connected true", "accessLevel " + c.level,
                                      "highestAccessLevel " + c.level, "kskName " + c.name, "remoteDocument 1",
                                      "hasKSKUpgrade false", "writeEnabled false", "inInterrupt false",
                                      "foundRadio true", "btStack Simulated", "oemVersion -"}));
        EXPECT_TRUE(r.err.contains(QStringLiteral("chair: %1 at %2, state 2").arg(c.name, chair)))
            << r.err.toStdString();
    }

    // A chair that is not found must leave stdout empty, so that no partial state is printed.
    const ToolResult unknown = runKivoTool({"engine", "state", "0A:0B:0C:0D:0E:99"}, 120000);
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_TRUE(unknown.out.isEmpty()) << unknown.out.toStdString();
    EXPECT_TRUE(unknown.err.contains(QLatin1String(
        "kivo-tool engine: cannot read the chair at 0A:0B:0C:0D:0E:99: no chair with that address is in range (0)")))
        << unknown.err.toStdString();
    expectUsageError(runKivoTool({"engine", "state", chair, "--values"}), QStringLiteral("--values"));
}

// What a task reports as its result reaches the terminal as a sentence,
// never as a bare value, and a file the command names is not said twice.
TEST(EngineTool, ResultsTheTasksReportAreSentences)
{
    QTemporaryDir folder;
    const QString chair = QStringLiteral("02:4B:56:20:00:01");
    const QString sample = KivoTest::buildPath(QStringLiteral("samples/sample.kci"));
    // The three cases end in different ways: nothing to do, a file saved, and a migration that
    // does not apply. Exit codes are not checked here, only the wording.
    const struct
    {
        QStringList args;
        QString says;
    } cases[] = {
        {{"engine", "upgrade", chair, "--all"}, "the firmware on the chair is up to date: nothing was sent"},
        {{"engine", "save", chair, folder.filePath(QStringLiteral("out.csv"))}, "saved: "},
        {{"engine", "migrate", sample, "--to", "7.2", "--out", folder.filePath(QStringLiteral("m.kci"))},
         "no migration to 7.2 applies"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(c.args, 120000);
        // Both streams are joined because the checks concern whatever reaches the terminal, on
        // either of them.
        const QString all = r.out + r.err;
        EXPECT_TRUE(all.contains(c.says)) << all.toStdString();
        // Without the multiline option ^ matches only at the very start of the text, so the \n
        // alternative is needed to find "message " at the start of later lines.
        EXPECT_FALSE(QRegularExpression(QStringLiteral("(^|\\n)message ")).match(all).hasMatch()) << all.toStdString();
        // Only the save case names out.csv; the others count 0 and pass as well.
        EXPECT_LE(all.count(QStringLiteral("out.csv")), 1) << all.toStdString();
    }
}

// A chair address that is not one is a wrong command line, whatever the action.
TEST(EngineTool, AMalformedAddressIsAUsageErrorInEveryAction)
{
    // The other arguments are filled in so that the address is what gets reported. The test
    // creates none of the files named here, so a complaint about a missing file in place of the
    // address would fail it. A new action that takes an address belongs in this list.
    const QStringList forms[] = {
        {"link", "zz"},           {"ladder", "zz"},        {"check", "zz"},
        {"read", "zz"},           {"state", "zz"},         {"live", "zz", "--set", "0x0100001E=0x00070000"},
        {"write", "zz", "a.kci"}, {"store", "zz", "3"},    {"restore", "zz", "1"},
        {"delete", "zz", "1"},    {"clear-store", "zz"},   {"clear-log", "zz"},
        {"upgrade", "zz", "--all"}, {"pair", "zz"},        {"reboot", "zz"},
        {"show", "zz"},           {"bt-bench", "zz"},      {"tune", "zz", "alc"},
        {"bundle-write", "zz", "a.kcb"}, {"save", "zz", "out.kci"},
    };
    for (const QStringList& form : forms) {
        SCOPED_TRACE(form.join(QLatin1Char(' ')).toStdString());
        expectUsageError(runKivoTool(QStringList{"engine"} + form), QStringLiteral("not a Bluetooth address: zz"));
    }
}
