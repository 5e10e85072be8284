/*
 * Drives the offer to uninstall two older products with fakes for the registry, the question and
 * the uninstaller, and then the real process runner with shell commands. The fakes record what
 * they were asked, so the tests check the order of steps as well as the result. State passes from
 * one start to the next through QSettings alone, which is why the fixture clears the product keys
 * before and after each use. The last test needs a Unix shell and signals, as it checks how a
 * child process ended.
 */
#include "tests/support/LogCapture.h"

#include "gui/legacy/AdminCheck.h"
#include "gui/legacy/LegacyInstallations.h"
#include "gui/legacy/LegacyRemovalPrompt.h"
#include "gui/legacy/UninstallRegistry.h"
#include "gui/legacy/UninstallerRunner.h"

#include <QElapsedTimer>
#include <QMap>
#include <QSettings>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

using Outcome = UninstallerRunner::Outcome;

// A product code that is not in the map gives a default Entry, as if nothing were registered. The
// list of questions is mutable because entry() is const.
struct FakeRegistry : UninstallRegistry
{
    Entry entry(const QString& productCode) const override
    {
        asked << productCode;
        return entries.value(productCode);
    }
    QMap<QString, Entry> entries;
    mutable QStringList asked;
};

// Answers are used up from the front. Once the list is empty the answer is no, so a question a
// test did not expect cannot start an uninstaller.
struct FakePrompt : LegacyRemovalPrompt
{
    bool confirmRemoval(const QString& displayName) override
    {
        asked << displayName;
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    QList<bool> answers;
    QStringList asked;
};

struct FakeRunner : UninstallerRunner
{
    // The exit code follows from the outcome: 0 for Finished, 5 for Failed, and -1 for the
    // outcomes that have no exit code, the same -1 the real runner is tested for below.
    Outcome run(const QString& commandLine, int waitMs, int* exitCode) override
    {
        commands << commandLine;
        waits << waitMs;
        *exitCode = outcome == Outcome::Finished ? 0 : outcome == Outcome::Failed ? 5 : -1;
        return outcome;
    }
    Outcome outcome = Outcome::Finished;
    QStringList commands;
    QList<int> waits;
};

struct FakeAdmin : AdminCheck
{
    explicit FakeAdmin(bool admin) : admin(admin) {}
    bool isAdministrator() const override { return admin; }
    bool admin;
};

// These names stand for positions in the table. The tests rely on the first being offered before
// the second.
const LegacyInstallations::Product& first = LegacyInstallations::Products[0];
const LegacyInstallations::Product& second = LegacyInstallations::Products[1];

// Both products installed, the settings clean.
struct Machine
{
    Machine()
    {
        // QSettings outlives a test, so a state left by an earlier run would make a product count
        // as already handled.
        for (const auto& product : LegacyInstallations::Products)
            QSettings().remove(QLatin1String(product.settingsKey));
        // The markup in the name shows that it reaches the question and the log unchanged.
        registry.entries[QLatin1String(first.productCode)] = {
            QStringLiteral("Studio 2 <b>old</b>"), QStringLiteral("\"C:\\Old Studio\\unins000.exe\" /SILENT")};
        registry.entries[QLatin1String(second.productCode)] = {
            QStringLiteral("Studio 4"), QStringLiteral("\"C:\\Studio 4\\unins000.exe\" /SILENT")};
    }
    // Runs also when an assertion ends the test early, so the next test finds clean settings.
    ~Machine()
    {
        for (const auto& product : LegacyInstallations::Products)
            QSettings().remove(QLatin1String(product.settingsKey));
    }
    void offer()
    {
        // A new object for each call acts as a new program start: nothing carries over except the
        // settings and the records in the fakes.
        LegacyInstallations(registry, prompt, runner).conditionallyUninstall();
    }
    FakeRegistry registry;
    FakePrompt prompt;
    FakeRunner runner;
};

} // namespace

TEST(LegacyInstallations, TheProductsAndTheirSettingsAreFixed)
{
    // The state is stored under these keys. With a changed key, an answer already given would not
    // be found and the product would be offered again.
    EXPECT_STREQ(first.settingsKey, "kspcXXto2X_Installation");
    EXPECT_STREQ(second.settingsKey, "kspc3Xto42_Installation");
    EXPECT_EQ(UninstallRegistry::entryKey(QStringLiteral("1234")),
              QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\"
                             "{1234}_is1"));
    EXPECT_EQ(MessageBoxRemovalPrompt::questionText(QStringLiteral("Studio 2")),
              QStringLiteral("Do you want to uninstall \"Studio 2\"?"));
}

TEST(LegacyInstallations, ADeclineOfTheFirstLeavesTheSecondForTheNextStart)
{
    Machine machine;
    machine.prompt.answers = {false};
    machine.offer();
    EXPECT_EQ(LegacyInstallations::storedState(first), LegacyInstallations::Declined);
    EXPECT_EQ(LegacyInstallations::storedState(second), LegacyInstallations::NotChecked);
    EXPECT_EQ(machine.registry.asked, QStringList{QLatin1String(first.productCode)}) << "the second is not looked at";
    EXPECT_TRUE(machine.runner.commands.isEmpty());

    // Next start: the first is skipped, the second offered and removed.
    machine.prompt.answers = {true};
    // Only the registry's list is cleared, so it shows this start alone, while the prompt's list
    // goes on and holds the names from both starts.
    machine.registry.asked.clear();
    machine.offer();
    EXPECT_EQ(machine.registry.asked, QStringList{QLatin1String(second.productCode)});
    EXPECT_EQ(machine.prompt.asked, (QStringList{QStringLiteral("Studio 2 <b>old</b>"), QStringLiteral("Studio 4")}));
    EXPECT_EQ(machine.runner.commands, QStringList{QStringLiteral("\"C:\\Studio 4\\unins000.exe\" /SILENT")});
    EXPECT_EQ(machine.runner.waits, QList<int>{30000});
    EXPECT_EQ(LegacyInstallations::storedState(first), LegacyInstallations::Declined);
    EXPECT_EQ(LegacyInstallations::storedState(second), LegacyInstallations::Removed);

    // Nothing is asked again.
    machine.registry.asked.clear();
    // Both products now have a stored state, Declined and Removed, and neither leads to another
    // registry lookup.
    machine.offer();
    EXPECT_TRUE(machine.registry.asked.isEmpty());
}

TEST(LegacyInstallations, EachOutcomeOfTheUninstallerIsRecorded)
{
    struct Case
    {
        const char* name;
        bool installed;
        Outcome outcome;
        LegacyInstallations::State state;
        bool warned;
    };
    const Case cases[] = {
        {"no quiet-uninstall command", false, Outcome::Finished, LegacyInstallations::NotInstalled, false},
        {"ended with 0", true, Outcome::Finished, LegacyInstallations::Removed, false},
        {"ended with another code", true, Outcome::Failed, LegacyInstallations::RemovalFailed, true},
        {"crashed", true, Outcome::Crashed, LegacyInstallations::RemovalFailed, true},
        {"did not start", true, Outcome::FailedToStart, LegacyInstallations::RemovalFailed, true},
        {"still running after 30 s", true, Outcome::TimedOut, LegacyInstallations::RemovalFailed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Machine machine;
        // The entry keeps its display name and loses only the command, so the missing command
        // alone must lead to NotInstalled.
        if (!c.installed)
            machine.registry.entries[QLatin1String(first.productCode)].quietUninstallString.clear();
        // One answer more than needed: a second question would be accepted too and show up in the
        // count below.
        machine.prompt.answers = {true, true};
        machine.runner.outcome = c.outcome;
        LogCapture log("log.main");
        // Calls the step for a single product and checks the state it returns, without going
        // through the second product.
        EXPECT_EQ(LegacyInstallations(machine.registry, machine.prompt, machine.runner).offer(first), c.state);
        EXPECT_EQ(machine.prompt.asked.size(), c.installed ? 1 : 0) << "no question without an uninstaller";
        // The text stops before the number because the code differs between the cases: 5 for
        // Failed and -1 for the crash, the failed start and the timeout.
        EXPECT_EQ(log.count(QStringLiteral("conditionallyUninstallLegacyInstallations@301 Failed to uninstall Studio 2 "
                                           "<b>old</b>\n    \"C:\\Old Studio\\unins000.exe\" /SILENT\nreturned with "
                                           "error code ")),
                  c.warned ? 1 : 0)
            << log.joined().toStdString();
    }
}

TEST(LegacyInstallations, RunsOnlyForAnAdministratorAndNeverOnThisPlatform)
{
    Machine machine;
    // No administrator check exists on this platform, and a null check must be refused like a user
    // who is no administrator.
    EXPECT_EQ(AdminCheck::forPlatform(), nullptr);
    EXPECT_FALSE(LegacyInstallations::offerAtStart(nullptr));
    const FakeAdmin user(false);
    EXPECT_FALSE(LegacyInstallations::offerAtStart(&user));
    // A refused start must leave no trace. If it stored a state, a later start by an administrator
    // would skip the product.
    for (const auto& product : LegacyInstallations::Products) {
        EXPECT_FALSE(QSettings().contains(QLatin1String(product.settingsKey)));
        EXPECT_EQ(LegacyInstallations::storedState(product), LegacyInstallations::NotChecked);
    }
}

TEST(ProcessUninstallerRunner, TellsEachEndAndLeavesALongRunningUninstallerRunning)
{
    struct Case
    {
        const char* commandLine;
        Outcome outcome;
        int exitCode;
    };
    // The program is given both with and without quotes, and one path has a space inside the
    // quotes. In the crash case the shell replaces $$ with its own process id and so ends itself
    // by the signal. An empty command line counts as a failed start.
    const Case cases[] = {
        {"\"/bin/sh\" -c \"exit 0\"", Outcome::Finished, 0},
        {"/bin/sh -c \"exit 3\"", Outcome::Failed, 3},
        {"/bin/sh -c \"kill -SEGV $$\"", Outcome::Crashed, -1},
        {"\"/nonexistent/un installer\" /SILENT", Outcome::FailedToStart, -1},
        {"", Outcome::FailedToStart, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        ProcessUninstallerRunner runner;
        // 99 is no expected result, so each case also proves that run() sets the exit code, even
        // when nothing was started.
        int exitCode = 99;
        EXPECT_EQ(runner.run(QLatin1String(c.commandLine), 5000, &exitCode), c.outcome);
        EXPECT_EQ(exitCode, c.exitCode);
    }

    ProcessUninstallerRunner runner;
    int exitCode = 99;
    QElapsedTimer timer;
    timer.start();
    // The command needs 30 s and the wait is 200 ms. The limit of 5 s below shows that run() gave
    // up the wait and did not stay until the process ended.
    EXPECT_EQ(runner.run(QStringLiteral("sleep 30"), 200, &exitCode), Outcome::TimedOut);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(exitCode, -1);
    const pid_t pid = pid_t(runner.lastProcessId());
    ASSERT_GT(pid, 0);
    // Signal 0 delivers nothing and only asks whether the process id exists. The SIGTERM after it
    // ends the sleep, so that it does not outlive the test by half a minute.
    EXPECT_EQ(::kill(pid, 0), 0) << "the uninstaller still runs after the wait";
    ::kill(pid, SIGTERM);
}
