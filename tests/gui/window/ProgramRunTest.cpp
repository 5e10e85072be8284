/*
 * Runs the built program as a child process and judges it by exit code and standard output alone.
 * Each test makes a temporary home and hands it to runProgram, which points the child's home,
 * config and data paths there, so stored settings of the user do not affect the result.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program itself, with a home of its own (settings, data, lock).
struct ProgramOutcome
{
    // Stays -1 when the program did not start or ran past the limit; a crash gives -2.
    int exitCode = -1;
    QString out;
};

ProgramOutcome runProgram(const QStringList& arguments, const QTemporaryDir& home)
{
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(KIVO_STUDIO_PROGRAM), arguments);
    ProgramOutcome run;
    // False also when the start failed. After a kill, the second wait lets the process end before
    // its QProcess is destroyed.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        return run;
    }
    run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -2;
    run.out = QString::fromUtf8(program.readAllStandardOutput());
    return run;
}

} // namespace

TEST(ProgramRun, ServiceStartModeOnTheSimulatedKitEndsAtOnceWithZero)
{
    QTemporaryDir home;
    const ProgramOutcome run = runProgram({"--start-bt-service"}, home);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
}

TEST(ProgramRun, StartsToItsFirstFrameWithAMissingFileAndExitsWithZero)
{
    QTemporaryDir home;
    const ProgramOutcome run = runProgram({"--exit-after-first-frame", home.filePath("no such file.kci")}, home);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith("first-frame-ms ")) << run.out.toStdString();
}

TEST(ProgramRun, AnUnreadableChairProfileIsAUsageError)
{
    QTemporaryDir home;
    EXPECT_EQ(runProgram({"--sim-profile", home.filePath("missing.json")}, home).exitCode, 2);
}
