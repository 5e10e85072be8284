#include "KivoCommon/KivoCore.h"

#include "KivoCommon/OwnFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QVariant>

#include <atomic>
#include <memory>
#include <mutex>

namespace {

std::atomic<KivoCore*> g_instance{nullptr};

QString ensuredFolder(const QString& path)
{
    OwnFiles::makeFolder(path);
    return path;
}

QString dataFirmwareFolder(const QString& dataDirectory)
{
    return QDir(dataDirectory).filePath(QStringLiteral("firmware"));
}

} // namespace

KivoCore* KivoCore::create()
{
    static std::once_flag once;
    static std::unique_ptr<KivoCore> core;
    std::call_once(once, [] {
        OwnFiles::makeSettingsPrivate();
        core.reset(new KivoCore);
        g_instance = core.get();
    });
    publishKivoCoreApi(core.get());
    return core.get();
}

KivoCore* KivoCore::instance()
{
    return g_instance;
}

QString KivoCore::dataDirectory() const
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return ensuredFolder(QDir(location).absolutePath());
}

QString KivoCore::applicationIdentifier() const
{
    const QCoreApplication* app = QCoreApplication::instance();
    const QString identifier = app ? app->property("appProgramIdentifier").toString() : QString();
    return QStringLiteral("%1 %2").arg(identifier, QCoreApplication::applicationVersion());
}

QStringList KivoCore::firmwareDirectories() const
{
    // The data folder's one is created, so the list always has a first entry
    // and downloads never land in the current folder.
    QStringList candidates = {
        ensuredFolder(dataFirmwareFolder(dataDirectory())),
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .filePath(QStringLiteral("Kivo Studio/firmware")),
    };
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("firmware"));
    QStringList folders;
    QSet<QString> seen; // by canonical path, so links and ".." count once
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (!info.isDir())
            continue;
        const QString canonical = info.canonicalFilePath();
        if (seen.contains(canonical))
            continue;
        seen.insert(canonical);
        folders << QDir::cleanPath(info.absoluteFilePath());
    }
    return folders;
}

QString KivoCore::firmwareDirectory() const
{
    const QStringList folders = firmwareDirectories();
    // Even when the data folder cannot be created, name where it should be.
    return folders.isEmpty() ? dataFirmwareFolder(dataDirectory()) : folders.first();
}
