#include "gui/platform/Launcher.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/update/InstallerVerifier.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

void Launcher::install()
{
    setInstallerTrustCheck([](const QString& path) { return InstallerVerifier::isTrusted(path); });
    setExitLaunchHook([](const QString& path) { return launch(path); });
}

bool Launcher::mayLaunch(const QString& path)
{
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty() || !file.isFile() || !file.isExecutable())
        return false;
    if (canonical == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
        return true;
    return InstallerVerifier::isTrusted(canonical);
}

bool Launcher::launch(const QString& path)
{
    if (!mayLaunch(path)) {
        qCWarning(logMain()).noquote() << kivoTag("Launcher::launch", __LINE__) << "refused at launch:" << path;
        return false;
    }
    return QProcess::startDetached(QFileInfo(path).canonicalFilePath(), {});
}
