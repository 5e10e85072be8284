#include "gui/legacy/UninstallRegistry.h"

#include <QSettings>

QString UninstallRegistry::entryKey(const QString& productCode)
{
    return QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\{") +
           productCode + QStringLiteral("}_is1");
}

UninstallRegistry::Entry NativeUninstallRegistry::entry(const QString& productCode) const
{
#ifdef Q_OS_WIN
    // The earlier installers may have been 32-bit ones, whose entries a
    // 64-bit program sees only in the 32-bit view.
    for (const QSettings::Format view : {QSettings::Registry64Format, QSettings::Registry32Format}) {
        const QSettings settings(entryKey(productCode), view);
        Entry found{settings.value(QStringLiteral("DisplayName")).toString(),
                    settings.value(QStringLiteral("QuietUninstallString")).toString()};
        if (!found.quietUninstallString.isEmpty())
            return found;
    }
#else
    // No registry, and none of the earlier products, elsewhere.
    Q_UNUSED(productCode)
#endif
    return Entry();
}
