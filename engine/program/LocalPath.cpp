/*
 * Parses the name as a URL; a plain path such as C:/a.txt lacks the file scheme and only gets
 * native separators.
 */
#include "engine/program/LocalPath.h"

#include <QDir>
#include <QUrl>

QString localPathFromUrl(const QString& fileName)
{
    const QUrl url(fileName);
    const QString path = url.isLocalFile() ? url.toLocalFile() : fileName;
    return QDir::toNativeSeparators(path);
}
