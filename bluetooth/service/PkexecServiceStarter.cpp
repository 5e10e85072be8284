/*
 * Runs the program through pkexec and reduces the way that process ends to whether the launch
 * counts as made.
 */
#include "bluetooth/service/PkexecServiceStarter.h"

#include "bluetooth/service/BluetoothServiceFunctions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace KivoBluetooth {

PkexecServiceStarter::PkexecServiceStarter(QString program)
    : m_program(std::move(program))
{
}

bool PkexecServiceStarter::launch()
{
    const QString pkexec = QStandardPaths::findExecutable(QStringLiteral("pkexec"));
    const QString program = m_program.isEmpty() ? QCoreApplication::applicationFilePath() : m_program;
    if (pkexec.isEmpty() || program.isEmpty())
        return false;

    QProcess process;
    process.setProgram(pkexec);
    process.setArguments({program, QLatin1String(StartBtServiceArgument)});
    process.start();
    if (!process.waitForStarted())
        return false;
    QElapsedTimer waited;
    waited.start();
    // Waits in slices of 10 ms with event handling between them, so other slots of the application
    // can run before launch returns.
    while (!process.waitForFinished(10)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Event handling may itself notice the exit; waitForFinished then returns false for a
        // process no longer running, and the loop would go on to the limit.
        if (process.state() == QProcess::NotRunning)
            break;
        if (waited.elapsed() > WaitLimitMs)
            return true; // launched; the user may still answer the prompt
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return true;
    const int code = process.exitCode();
    // Exit code 1, the copy's report that the service does not run, still gives true here; only
    // 126 and 127 give false.
    return code != Dismissed && code != NotAuthorised;
}

} // namespace KivoBluetooth
