#include "KivoCommon/update/UpdateFileTarget.h"

#include "KivoCommon/KivoCoreAPI.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

UpdateFileTarget::UpdateFileTarget(const KivoCoreAPI& core)
    : m_core(core)
{
}

QString UpdateFileTarget::fileNameFromUrl(const QUrl& url)
{
    // The encoded path keeps "%2F" apart from "/", so the segment is cut
    // first and decoded after: "..%2Fqdx.db" stays one segment "../qdx.db".
    const QString encoded = url.path(QUrl::FullyEncoded);
    const QString segment = encoded.mid(encoded.lastIndexOf(QLatin1Char('/')) + 1);
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

bool UpdateFileTarget::isAcceptedName(const QString& name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._ ()+-]+\\.(msi|kfiz|db|oem)$"));
    return name != QLatin1String(".") && name != QLatin1String("..") && pattern.match(name).hasMatch();
}

bool UpdateFileTarget::folderFor(const QString& name, QString& folder) const
{
    if (!isAcceptedName(name))
        return false;
    if (name.endsWith(QLatin1String(".msi")))
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    else if (name.endsWith(QLatin1String(".kfiz")))
        folder = m_core.firmwareDirectory();
    else
        folder = m_core.dataDirectory();
    return !folder.isEmpty();
}

QString UpdateFileTarget::localPathFor(const QString& name) const
{
    QString folder;
    if (!folderFor(name, folder))
        return QString();
    QDir().mkpath(folder);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (canonicalFolder.isEmpty())
        return QString();
    const QString path = QDir(canonicalFolder).filePath(name);
    // The name cannot hold a separator, but the folder check is what counts.
    if (QFileInfo(path).absolutePath() != canonicalFolder)
        return QString();
    return path;
}
