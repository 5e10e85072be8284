#include "KivoCommon/update/UpdateManifest.h"

#include "KivoCommon/update/FileDigest.h"
#include "KivoCommon/update/UpdateFileTarget.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

UpdateManifest::UpdateManifest(VersionList programVersion, QString dataDirectory, QStringList firmwareDirectories)
    : m_programVersion(std::move(programVersion))
    , m_dataDirectory(std::move(dataDirectory))
    , m_firmwareDirectories(std::move(firmwareDirectories))
{
}

void UpdateManifest::read(const QJsonObject& manifest)
{
    parseInstallerEntries(manifest.value(QLatin1String("pc-app2")).toArray());
    parseFirmwareEntries(manifest.value(QLatin1String("firmware3")).toArray());
    parseFirmwareEntries(manifest.value(QLatin1String("firmware4")).toArray());
    checkFileEntry(manifest.value(QLatin1String("qdx3")), QStringLiteral("qdx.db"));
    checkFileEntry(manifest.value(QLatin1String("restrictions")), QStringLiteral("restrictions.oem"));
    // Only a string counts: a JSON number reads as "" and so as 0.
    m_interval = manifest.value(QLatin1String("update-interval")).toString().toUInt();
}

UpdateEntry UpdateManifest::entryFrom(const QJsonObject& object)
{
    return {QUrl(object.value(QLatin1String("url")).toString()), object.value(QLatin1String("sha")).toString(),
            object.value(QLatin1String("sha256")).toString()};
}

VersionList UpdateManifest::versionFromText(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("\\d+(\\.\\d+){1,3}"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return {};
    VersionList version = parseVersionList(match.captured(0));
    if (version.size() == 2)
        version << 0;
    return version;
}

void UpdateManifest::parseInstallerEntries(const QJsonArray& entries)
{
    for (const QJsonValue& value : entries) {
        const UpdateEntry entry = entryFrom(value.toObject());
        // From the file name only: a host such as 10.1.2.3 is no version.
        const VersionList version = versionFromText(UpdateFileTarget::fileNameFromUrl(entry.url));
        if (version.size() < 3 || !versionListLess(m_programVersion, version))
            continue;
        m_offered << entry;
        return;
    }
}

void UpdateManifest::parseFirmwareEntries(const QJsonArray& entries)
{
    QSet<QString> local;
    for (const QString& folder : m_firmwareDirectories) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.kfiz")}, QDir::Files);
        for (const QFileInfo& file : files)
            local.insert(file.fileName().toLower());
    }
    for (const QJsonValue& value : entries) {
        const UpdateEntry entry = entryFrom(value.toObject());
        // The hash is not consulted: a file present under that name stays.
        if (!local.contains(UpdateFileTarget::fileNameFromUrl(entry.url).toLower()))
            m_background << entry;
    }
}

void UpdateManifest::checkFileEntry(const QJsonValue& value, const QString& localFileName)
{
    if (!value.isObject() || !value.toObject().contains(QLatin1String("url")))
        return;
    const UpdateEntry entry = entryFrom(value.toObject());
    const QString path = QDir(m_dataDirectory).filePath(localFileName);
    const bool useSha256 = !entry.sha256.isEmpty();
    const QString localHash = QFileInfo::exists(path)
                                  ? (useSha256 ? FileDigest::sha256(path) : FileDigest::sha1(path))
                                  : QString();
    const QString expected = (useSha256 ? entry.sha256 : entry.sha).toUpper();
    if (localHash == expected)
        return;
    if (localFileName.endsWith(QLatin1String(".oem")))
        m_background << entry;
    else
        m_offered << entry;
}
