#include "gui/legacy/UninstallerRunner.h"

#include <QProcess>

#include <memory>

UninstallerRunner::Outcome ProcessUninstallerRunner::run(const QString& commandLine, int waitMs, int* exitCode)
{
    *exitCode = -1;
    m_lastProcessId = 0;
    QStringList arguments = QProcess::splitCommand(commandLine);
    if (arguments.isEmpty())
        return Outcome::FailedToStart;
    const QString program = arguments.takeFirst();
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program, arguments, QIODevice::NotOpen);
    if (!process->waitForStarted(waitMs))
        return Outcome::FailedToStart;
    m_lastProcessId = process->processId();
    if (!process->waitForFinished(waitMs)) {
        // Destroying the object would kill the uninstaller.
        QProcess* running = process.release();
        QObject::connect(running, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), running,
                         &QObject::deleteLater);
        return Outcome::TimedOut;
    }
    if (process->exitStatus() == QProcess::CrashExit)
        return Outcome::Crashed;
    *exitCode = process->exitCode();
    return *exitCode == 0 ? Outcome::Finished : Outcome::Failed;
}
