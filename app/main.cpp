#include "gui/platform/CrashReporter.h"
#include "gui/startup/AppIdentity.h"
#include "gui/startup/StudioApplication.h"

#include "bluetooth/service/BluetoothServiceFunctions.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    AppIdentity::setIdentity();
    AppIdentity::applyGraphicsSetting();
    // Closed on every way out of main, an exception's too.
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    CrashReporter crashReporter(dataFolder);

    QApplication app(argc, argv);
    app.setProperty("appSocketName", QLatin1String(AppIdentity::SocketName));
    if (isStartBtServiceMode(QCoreApplication::arguments()))
        return runStartBtServiceMode();

    QString error;
    auto options = StudioApplication::parseArguments(QCoreApplication::arguments(), &error);
    if (!options) {
        QTextStream(stderr) << "kivo-studio: " << error << "\n";
        return 2;
    }
    QDir().mkpath(dataFolder);
    options->instanceLockPath = QDir(dataFolder).absoluteFilePath(QStringLiteral("kivo-studio.lock"));

    StudioApplication studio;
    if (!studio.start(*options))
        return studio.shutdown();
    app.exec();
    return studio.shutdown();
}
