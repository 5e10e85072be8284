#include "gui/startup/AppIdentity.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QSettings>
#include <QThread>

namespace AppIdentity {

void setIdentity()
{
    QCoreApplication::setOrganizationDomain(QStringLiteral("com"));
    QCoreApplication::setOrganizationName(QStringLiteral("Halvren"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
    QCoreApplication::setApplicationVersion(QLatin1String(Version));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Kivo Studio"));
    QQuickStyle::setStyle(QStringLiteral("Fusion"));
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
}

int applyGraphicsSetting()
{
    const int graphics = QSettings().value(QStringLiteral("graphics"), 0).toInt();
    Qt::ApplicationAttribute attribute;
    switch (graphics) {
    case 1:
        attribute = Qt::AA_UseDesktopOpenGL;
        break;
    case 2:
        attribute = Qt::AA_UseOpenGLES;
        break;
    case 3:
        attribute = Qt::AA_UseSoftwareOpenGL;
        break;
    default:
        return -1;
    }
    QCoreApplication::setAttribute(attribute);
    return attribute;
}

void setApplicationProperties()
{
    QCoreApplication* app = QCoreApplication::instance();
    app->setProperty("appSocketName", QLatin1String(SocketName));
    app->setProperty("appName", QStringLiteral("Kivo Studio"));
    app->setProperty("appProgramIdentifier", QStringLiteral("Kivo Studio PC"));
    app->setProperty("mainThread", QVariant::fromValue(app->thread()));
    app->setProperty("appVersionLong", QLatin1String(VersionLong));
    app->setProperty("appYear", Year);
}

} // namespace AppIdentity
