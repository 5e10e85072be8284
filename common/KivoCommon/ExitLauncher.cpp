#include "KivoCommon/ExitLauncher.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/ShellLauncher.h"

#include <QCoreApplication>
#include <QSettings>

#include <mutex>

namespace {

struct Hooks
{
    std::mutex mutex;
    InstallerTrustCheck trustCheck;
    ExitLaunchHook launch;
};

Hooks& hooks()
{
    static Hooks instance;
    return instance;
}

bool isTrusted(const QString& path)
{
    InstallerTrustCheck check;
    {
        std::lock_guard<std::mutex> lock(hooks().mutex);
        check = hooks().trustCheck;
    }
    return check && check(path);
}

bool launch(const QString& path)
{
    ExitLaunchHook hook;
    {
        std::lock_guard<std::mutex> lock(hooks().mutex);
        hook = hooks().launch;
    }
    return hook ? hook(path) : openWithShell(path);
}

} // namespace

void setExecuteOnExit(const QString& path, bool force)
{
    QSettings settings;
    // An empty record launches nothing, so it does not block a new one.
    if (force || settings.value(QLatin1String(kExecuteOnExitKey)).toString().isEmpty())
        settings.setValue(QLatin1String(kExecuteOnExitKey), path);
}

void executeSelfOnExit(bool force)
{
    setExecuteOnExit(QCoreApplication::applicationFilePath(), force);
}

void clearExecuteOnExit()
{
    QSettings settings;
    settings.remove(QLatin1String(kExecuteOnExitKey));
}

void runExecuteOnExit()
{
    QSettings settings;
    const QString path = settings.value(QLatin1String(kExecuteOnExitKey)).toString();
    if (path.isEmpty() || path.size() > kExecuteOnExitMaxLength)
        return;

    // The setting is user-writable: only this program or a trusted installer runs.
    if (path == QCoreApplication::applicationFilePath() || isTrusted(path)) {
        if (!launch(path))
            qCWarning(logCore()).noquote() << "could not launch" << path << "at exit";
    } else {
        qCWarning(logCore()).noquote() << "not launching untrusted file" << path << "at exit";
    }
    settings.remove(QLatin1String(kExecuteOnExitKey));
}

void setInstallerTrustCheck(InstallerTrustCheck check)
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().trustCheck = std::move(check);
}

void setExitLaunchHook(ExitLaunchHook hook)
{
    std::lock_guard<std::mutex> lock(hooks().mutex);
    hooks().launch = std::move(hook);
}
