#pragma once

#include <QString>

// Runs an uninstaller's command line and waits a bounded time for it.
//
// Thread affinity: the thread that made it.
class UninstallerRunner
{
public:
    enum class Outcome {
        Finished,      // ended normally with exit code 0
        Failed,        // ended with another exit code
        Crashed,
        FailedToStart,
        TimedOut,      // still running after the wait: left running
    };

    virtual ~UninstallerRunner() = default;
    // exitCode: the code of a finished run, else -1.
    virtual Outcome run(const QString& commandLine, int waitMs, int* exitCode) = 0;
};

// A process for the command line (split as one program string, no shell).
// An uninstaller still running after the wait is detached, never ended:
// killing it halfway would leave a half-removed installation; its process
// object goes once it ends.
class ProcessUninstallerRunner : public UninstallerRunner
{
public:
    Outcome run(const QString& commandLine, int waitMs, int* exitCode) override;
    // The process id of the last run (0 when none started); for tests.
    qint64 lastProcessId() const { return m_lastProcessId; }

private:
    qint64 m_lastProcessId = 0;
};
