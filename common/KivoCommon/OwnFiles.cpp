#include "KivoCommon/OwnFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

constexpr QFileDevice::Permissions OwnerFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions OwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

namespace OwnFiles {

bool makeFolder(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (absolute.isEmpty())
        return false;
    // The missing part of the path, top first; only those are made here.
    QStringList missing;
    for (QString folder = absolute; !QFileInfo::exists(folder) && folder != QDir::rootPath();
         folder = QFileInfo(folder).absolutePath())
        missing.prepend(folder);
    for (const QString& folder : missing) {
        // The mode is set after mkdir: the umask may have taken bits from it.
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, OwnerFolder);
    }
    if (!QFileInfo(absolute).isDir())
        return false;
    return QFile::setPermissions(absolute, OwnerFolder);
}

bool makePrivate(QFileDevice& file)
{
    return file.setPermissions(OwnerFile);
}

void makeSettingsPrivate()
{
    const QString path = QSettings().fileName();
    if (path.isEmpty() || !makeFolder(QFileInfo(path).absolutePath()))
        return;
    QFile file(path);
    // Append creates a missing file and leaves an existing one's content alone.
    if (QFileInfo(path).isFile() || file.open(QIODevice::Append))
        makePrivate(file);
}

} // namespace OwnFiles
