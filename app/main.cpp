#include "gui/instance/SingleInstance.h"
#include "gui/legacy/AdminCheck.h"
#include "gui/legacy/LegacyInstallations.h"
#include "gui/platform/BtServiceControl.h"
#include "gui/platform/CrashReporter.h"
#include "gui/startup/AppIdentity.h"
#include "gui/startup/StudioApplication.h"

#include "bluetooth/service/BluetoothServiceFunctions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

namespace {

// "--exit-after-first-frame" (the start-up benchmark): prints the times of
// the start and quits once the window's first frame is on screen.
constexpr const char* ExitAfterFirstFrame = "--exit-after-first-frame";

void exitAfterFirstFrame(QQuickWindow* window, const QElapsedTimer& sinceMain, qint64 gateMs,
                         const StudioApplication& studio)
{
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [window, &sinceMain, gateMs, &studio] {
        QObject::disconnect(window, &QQuickWindow::frameSwapped, nullptr, nullptr);
        QTextStream(stdout) << "first-frame-ms " << sinceMain.elapsed() << " gate-ms " << gateMs
                            << " log-handshake-ms " << studio.logHandshakeMs() << " engine-handshake-ms "
                            << studio.engineHandshakeMs() << "\n";
        QCoreApplication::quit();
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    AppIdentity::setIdentity();
    AppIdentity::applyGraphicsSetting();
    // Closed on every way out of main, an exception's too.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    CrashReporter crashReporter(dataFolder);

    QApplication app(argc, argv);
    app.setProperty("appSocketName", QLatin1String(AppIdentity::SocketName));
    // Only starts the Bluetooth service (the elevated copy the bridge runs
    // while the first instance holds the instance lock: checked before it).
    if (isStartBtServiceMode(QCoreApplication::arguments()))
        return BtServiceControl(KivoBluetooth::BtKitChoice::fromSettings()).start(false) ? 0 : 1;

    QStringList arguments = QCoreApplication::arguments();
    const bool benchmarkRun = arguments.removeAll(QLatin1String(ExitAfterFirstFrame)) > 0;
    QString error;
    auto options = StudioApplication::parseArguments(arguments, &error);
    if (!options) {
        QTextStream(stderr) << "kivo-studio: " << error << "\n";
        return 2;
    }
    // A second start hands its file to the first and ends.
    const SingleInstanceOutcome instance =
        acquireSingleInstance(QLatin1String(AppIdentity::SocketName), options->fileArgument);
    if (instance.kind == SingleInstanceOutcome::Kind::HandedOver)
        return 0;
    options->instanceLock = instance.lock;
    // Administrators are offered the removal of earlier products (none on Linux).
    LegacyInstallations::offerAtStart(AdminCheck::forPlatform().get());

    StudioApplication studio;
    if (!studio.start(*options))
        return studio.shutdown();
    if (benchmarkRun)
        exitAfterFirstFrame(studio.window(), sinceMain, sinceMain.elapsed(), studio);
    app.exec();
    return studio.shutdown();
}
