/*
 * Hands a path to the shell on Windows and starts it as a detached process elsewhere, refusing an
 * empty path on both.
 */
#include "KivoCommon/ShellLauncher.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#else
#include <QProcess>
#include <QStringList>
#endif

bool openWithShell(const QString& path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, reinterpret_cast<LPCWSTR>(path.utf16()),
                                           nullptr, nullptr, SW_SHOWNORMAL);
    // The shell reports success with a value above 32.
    return reinterpret_cast<quintptr>(result) > 32;
#else
    // The whole path is the program name, so spaces do not split it into arguments.
    return QProcess::startDetached(path, QStringList());
#endif
}
