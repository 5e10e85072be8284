/*
 * Answers questions about paths from file system metadata, without opening a file. The answers
 * hold for the moment of the call, as nothing is locked or remembered.
 */
#include "KivoCommon/files/FileChecks.h"

#include <QFileInfo>

namespace FileChecks {

QString notReadable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("%1 does not exist").arg(path);
    if (!info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    return QString();
}

QString inputNamedBy(const QString& output, const QStringList& inputs)
{
    const QString target = QFileInfo(output).canonicalFilePath();
    // A path that does not exist has an empty canonical path. Without this return, a new output
    // would match the first input that is missing too.
    if (target.isEmpty())
        return QString();
    for (const QString& input : inputs) {
        if (QFileInfo(input).canonicalFilePath() == target)
            return input;
    }
    return QString();
}

QString notSaveTarget(const QString& path)
{
    const QFileInfo info(path);
    // Asked first: a link to nothing does not "exist", and a save would
    // still follow it.
    if (info.isSymLink())
        return QStringLiteral("%1 is a symbolic link, which a save does not follow").arg(path);
    // A path where nothing exists passes, since a save may create the file.
    if (info.exists() && !info.isFile())
        return QStringLiteral("%1 is not a regular file").arg(path);
    return QString();
}

} // namespace FileChecks
