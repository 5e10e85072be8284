/*
 * Checks the help, version and error output that kivo-tool's command groups have in common.
 * groupsFromUsage() reads the group names and their usage forms from the tool's own --help, and
 * several tests loop over that list, so a newly registered group is covered without an edit here.
 * Others use fixed tables for particular texts and for the escaping of control characters. Help
 * examples are also run as commands, which makes them part of the tested behaviour.
 */
#include "ToolRunner.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The usage lines of each registered command group, as "kivo-tool --help"
// lists them ("  kivo-tool <group> ..."), by group name in listed order.
std::vector<std::pair<QString, QStringList>> groupsFromUsage()
{
    std::vector<std::pair<QString, QStringList>> groups;
    const ToolResult usage = runKivoTool({QStringLiteral("--help")});
    // Captures the word after the program name: a line starting "  kivo-tool engine" gives engine.
    // Lines without the two-space indent and the name, such as headings, are skipped below.
    static const QRegularExpression form(QStringLiteral("^  kivo-tool (\\S+)"));
    for (const QString& line : usage.lines()) {
        const QRegularExpressionMatch match = form.match(line);
        if (!match.hasMatch())
            continue;
        // Compares with the last group only, so the forms of one group have to stand together in
        // the usage. Forms split by another group would give two entries with the same name.
        if (groups.empty() || groups.back().first != match.captured(1))
            groups.emplace_back(match.captured(1), QStringList());
        groups.back().second << line;
    }
    return groups;
}

} // namespace

TEST(KivoTool, NoArgumentsPrintsUsageAndFails)
{
    const ToolResult r = runKivoTool({});
    EXPECT_EQ(r.exitCode, 2);
    // Checked by its start and not with expectUsageError(), which would allow a single line only.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("usage: kivo-tool")));
}

TEST(KivoTool, UnknownCommandIsOneLineOnStderr)
{
    const ToolResult r = runKivoTool({QStringLiteral("no-such-command")});
    expectUsageError(r, QStringLiteral("unknown command"));
}

TEST(KivoTool, HelpPrintsTheUsageOnStdoutAndExitsZero)
{
    const ToolResult help = runKivoTool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: kivo-tool")));
    for (const char* option : {"-h", "help"}) {
        const ToolResult r = runKivoTool({QLatin1String(option)});
        EXPECT_EQ(r.exitCode, 0) << option;
        // The three spellings must print the same text to the last character.
        EXPECT_EQ(r.out, help.out) << option;
    }
}

TEST(KivoTool, EveryGroupPrintsItsUsageForHelpAndExitsZero)
{
    const auto groups = groupsFromUsage();
    // Without this an empty or shortened listing would let the loop below pass with little or
    // nothing checked.
    ASSERT_GE(groups.size(), 20u); // every registered group, whatever its name
    for (const auto& [name, forms] : groups) {
        for (const char* option : {"--help", "-h"}) {
            SCOPED_TRACE((name + QLatin1Char(' ') + QLatin1String(option)).toStdString());
            const ToolResult r = runKivoTool({name, QLatin1String(option)});
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
            const QStringList lines = r.lines();
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.first(), QStringLiteral("usage: kivo-tool %1 <arguments...>").arg(name));
            // Exactly this group's forms, then the explanation.
            EXPECT_EQ(lines.mid(1, int(forms.size())), forms);
            EXPECT_EQ(lines.value(int(forms.size()) + 1), QString());
        }
    }
}

TEST(KivoTool, BluetoothCommandsPrintNoBluezLineOnStderr)
{
    // Qt Bluetooth's value types probe for a running BlueZ and warn when there
    // is none; the simulated radio needs none, and stderr is the tool's own.
    const QString chair = QStringLiteral("02:4B:56:20:00:01");
    const QString device = QStringLiteral("02:4B:56:10:01:01");
    const QList<QStringList> commands = {
        {"chair", "scan"},           {"chair", "scan", "--full"}, {"chair", "info", chair},
        {"bt", "radio"},             {"bt", "scan"},              {"bt", "sdp", device},
        {"bt", "pair", device},      {"bt", "connect", device},   {"bt", "service"},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(args);
        // Any exit code of its own will do, since this test is about stderr. -1 means that the
        // tool crashed, timed out or did not start.
        EXPECT_NE(r.exitCode, -1) << r.err.toStdString();
        const bool bluezLine = r.err.contains(QLatin1String("Bluez"), Qt::CaseInsensitive);
        EXPECT_FALSE(bluezLine) << r.err.toStdString();
    }
}

TEST(KivoTool, ErrorLinesShowControlCharactersEscaped)
{
    // What an argument or a file holds reaches the terminal as text: an escape
    // sequence in it must not recolour, retitle or clear the user's terminal.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString input = folder.filePath(QStringLiteral("store.txt"));
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0x0100000A,\x1b[2Jx\n");
    file.close();
    // Expected text shows line feed and carriage return as \n and \r and the other control
    // characters as \x with two digits. Exit code 2 belongs to bad arguments, 1 to bad file
    // content. 0x9B is a one-character form of ESC [, so it needs escaping too. It is built from a
    // QChar because in a literal the digits 31 after it would be read into the same hex escape.
    const struct
    {
        QStringList args;
        int exitCode;
        QString shown;
    } cases[] = {
        {{QStringLiteral("x\x1b]0;title\a")}, 2, QStringLiteral("unknown command: x\\x1B]0;title\\x07")},
        {{QStringLiteral("napi"), QStringLiteral("release"), QStringLiteral("\x1b[31mred\nnext\r")}, 2,
         QStringLiteral("no market release \\x1B[31mred\\nnext\\r")},
        {{QStringLiteral("qdx"), QStringLiteral("store-size"), input}, 1, QStringLiteral("line 1: not a raw 32-bit value: \\x1B[2Jx")},
        {{QStringLiteral("version"), QStringLiteral("compare"), QString(QChar(0x9B)) + QStringLiteral("31m")}, 2, QStringLiteral("\\x9B31m")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.toStdString());
        const ToolResult r = runKivoTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // One line feed in all: the one inside the "red\nnext" argument must not break the message
        // into two lines.
        EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.shown)) << r.err.toStdString();
        // The final line feed is the one control character allowed, so it is cut off first. The
        // ranges cover the controls below 0x20, DEL, and 0x80 to 0x9F.
        for (const QChar ch : r.err.chopped(1))
            EXPECT_FALSE(ch.unicode() < 0x20 || ch.unicode() == 0x7F || (ch.unicode() >= 0x80 && ch.unicode() < 0xA0))
                << r.err.toStdString();
    }
}

TEST(KivoTool, VersionPrintsTheToolsVersion)
{
    const ToolResult r = runKivoTool({QStringLiteral("--version")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // The pattern is tied to the start of the output, so nothing may come before the name, and the
    // version needs three numeric parts.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^kivo-tool \\d+\\.\\d+\\.\\d+\\n$")).match(r.out).hasMatch())
        << r.out.toStdString();
}

TEST(KivoTool, EveryGroupsHelpExplainsItsActionsAndItsExamplesRun)
{
    // The groups whose examples need files or services of their own.
    const QStringList notRun = {"bundle", "db", "fw", "link", "log", "make-qdx", "sim", "update"};
    // Groups in notRun still have their help text checked; only the running of their examples is
    // left out.
    for (const auto& [name, forms] : groupsFromUsage()) {
        SCOPED_TRACE(name.toStdString());
        const ToolResult help = runKivoTool({name, QStringLiteral("--help")});
        ASSERT_EQ(help.exitCode, 0);
        const QStringList lines = help.lines();
        // More than the forms: what each action does, then the common part.
        EXPECT_GT(lines.size(), int(forms.size()) + 12) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("\nFiles:\n  settings  "))) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains(QStringLiteral("\n  logs      "))) << help.out.toStdString();
        // A leftover %1 in the text would show up here. It also means that help texts cannot
        // contain a percent sign at all.
        EXPECT_FALSE(help.out.contains(QLatin1Char('%'))) << help.out.toStdString(); // every placeholder filled
        // Accepts both "Example:" and "Examples:". indexOf() gives -1 when neither is there, which
        // the assertion turns into a failure before the loop uses the index.
        const int exampleAt = int(lines.indexOf(QRegularExpression(QStringLiteral("^Examples?:$"))));
        ASSERT_GE(exampleAt, 0) << help.out.toStdString();
        // Examples are the unbroken run of command lines below the heading; the first line of
        // another kind ends them.
        for (int i = exampleAt + 1; i < lines.size() && lines.at(i).startsWith(QLatin1String("  kivo-tool ")); ++i) {
            // The prefix "  kivo-tool " is 12 characters, so mid(12) leaves the arguments.
            // splitCommand() keeps a double-quoted argument with spaces in one piece.
            const QStringList example = QProcess::splitCommand(lines.at(i).mid(12));
            // Examples with --save are left out in every group.
            if (notRun.contains(name) || example.contains(QStringLiteral("--save")))
                continue;
            SCOPED_TRACE(lines.at(i).toStdString());
            // Twice the usual time limit.
            const ToolResult run = runKivoTool(example, 120000);
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        }
    }
}

TEST(KivoTool, HelpSaysWhatTheArgumentsTake)
{
    // A group may have several rows, as engine has. Texts are matched as plain substrings with
    // their spacing, so rewording or realigning the help means changing them here too. The
    // timestamp limit is the last time a stamp can hold: 1073741823 seconds after 2010, plus 999
    // ms.
    const struct
    {
        const char* group;
        QStringList says;
    } cases[] = {
        // What a NAPI table given as hex is.
        {"napi", {"A <napi table hex> is a chair's NAPI table as hex bytes", "01 01 followed by that vector"}},
        {"modules", {"A <napi table hex> is"}},
        {"channels", {"A <napi table hex> is"}},
        {"rules", {"A <napi table hex> is"}},
        // The lists the program knows, as it knows them.
        {"cio", {"The input types: 0 1 2 5 "}},
        {"decode", {"The reply types decoded here:", "  3F LDReplyStreams", "  56 ReadParamsReplyV2"}},
        {"diagnostics", {"The statistics groups: ", "Usage", "Service"}},
        {"timestamp", {"after 2044-01-10T13:37:03.999Z"}},
        {"engine", {"engine read 02:4B:56:20:00:01", "samples/sample.kci", "where it was saved",
                    "live <address> [--profile <chair profile .json>] --set 0xPPIIIIII=0xVVVVVVVV"}},
        {"chair", {"PROFILES.md"}},
        {"engine", {"tune <address> alc|gyro|joystick [--node <id>]|sip-and-puff"}},
        {"engine", {"upgrade <address> (--file <image or file: URL> | --folder <folder>)",
                    "import <firmware file or folder>..."}},
        {"engine", {"bundle-create <out.kcb> <file.kci>... [--firmware <file.kfiz>...]",
                    "bundle-write <address> <file.kcb> [--profile <chair profile .json>]",
                    "save <address> <out.kci|out.csv>", "export-csv <file.kci> <out.csv>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        const ToolResult help = runKivoTool({QLatin1String(c.group), QStringLiteral("--help")});
        // Goes on after a missing text, so one run reports all that the help lacks.
        for (const QString& text : c.says)
            EXPECT_TRUE(help.out.contains(text)) << text.toStdString() << "\n" << help.out.toStdString();
    }
}

// "<group> <action> --help" explains that action alone, wherever the option
// stands, and runs nothing.
TEST(KivoTool, EveryActionPrintsItsOwnHelpAndExitsZero)
{
    // Captures the second word when it starts with a lower-case letter, with any alternatives
    // joined by |. The capture stops at the next space, so in "tune <address> alc|gyro" only tune
    // is taken. Forms that go straight to an option or a <placeholder> have no action and are
    // skipped.
    static const QRegularExpression action(QStringLiteral("^  kivo-tool \\S+ ([a-z][\\w|-]*)"));
    for (const auto& [name, forms] : groupsFromUsage()) {
        for (const QString& form : forms) {
            const QRegularExpressionMatch match = action.match(form);
            if (!match.hasMatch())
                continue;
            // A form that names several actions, such as a|b, is asked for the help of a and of b,
            // and both must show the whole form.
            for (const QString& one : match.captured(1).split(QLatin1Char('|'))) {
                SCOPED_TRACE((name + QLatin1Char(' ') + one).toStdString());
                const ToolResult r = runKivoTool({name, one, QStringLiteral("--help")});
                EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
                EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
                // The line break after "usage:" tells this text from a group's help, which has the
                // program name on the same line.
                EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage:\n  kivo-tool %1 ").arg(name))) << r.out.toStdString();
                EXPECT_TRUE(r.lines().contains(form)) << r.out.toStdString();
            }
        }
    }
    // Here -h comes after the action's own argument and must still give help. The --set example
    // belongs to live, while the line for read belongs to another action of the group and must be
    // absent.
    const ToolResult live = runKivoTool({"engine", "live", "02:4B:56:20:00:01", "-h"});
    EXPECT_EQ(live.exitCode, 0) << live.err.toStdString();
    EXPECT_TRUE(live.out.contains(QStringLiteral("--set 0x0100000A=0x00280000"))) << live.out.toStdString();
    EXPECT_FALSE(live.out.contains(QStringLiteral("\n  read <address>"))) << live.out.toStdString();
    const ToolResult made = runKivoTool({"fw", "make", "--help"});
    EXPECT_EQ(made.exitCode, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("writes a firmware image file"))) << made.out.toStdString();
}

// The fuzzing script explains itself before it sets up or configures anything.
TEST(KivoTool, TheFuzzScriptsHelpExplainsItBeforeItBuilds)
{
    // The macro is a string literal, so it joins with the path at compile time and the script is
    // run from the source tree.
    const QString script = QStringLiteral(KIVO_SOURCE_DIR "/scripts/fuzz");
    for (const char* option : {"--help", "-h"}) {
        QProcess fuzz;
        fuzz.start(script, {QLatin1String(option)});
        // Thirty seconds is enough for printing help; a script that hangs fails here.
        ASSERT_TRUE(fuzz.waitForFinished(30000)) << option;
        EXPECT_EQ(fuzz.exitCode(), 0) << option << fuzz.readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(fuzz.readAllStandardOutput());
        // The explanation has to be the very first output, so no set-up message may come before
        // it.
        EXPECT_TRUE(out.startsWith(QStringLiteral("Builds the libFuzzer targets"))) << out.toStdString();
        EXPECT_TRUE(out.contains(QStringLiteral("scripts/fuzz <target> <secs>"))) << out.toStdString();
    }
}
