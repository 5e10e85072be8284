#include "KivoCommon/firmware/OEMVersions.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/firmware/OemRestrictionsFile.h"
#include "KivoCommon/qdx/FileDigest.h"
#include "KivoCommon/qdx/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>
#include <mutex>

namespace {

const char* const versionQuery = "select value from meta where key = 'version';";

// One warning per untrusted file content, not one per question.
bool firstWarningFor(const QByteArray& digest)
{
    static std::mutex mutex;
    static QByteArray last;
    std::lock_guard<std::mutex> lock(mutex);
    if (!last.isNull() && last == digest)
        return false;
    last = digest;
    return true;
}

} // namespace

OEMVersions::OEMVersions(QObject* parent)
    : OEMVersions(shippedCopyPath(), dataCopyPath(), parent)
{
}

OEMVersions::OEMVersions(const QString& shippedPath, const QString& dataPath, QObject* parent)
    : QObject(parent)
{
    VersionList dataVersion = zeroVersionList();
    if (!dataPath.isEmpty() && QFileInfo(dataPath).isFile()) {
        if (isTrustedDataCopy(dataPath)) {
            dataVersion = fileVersion(dataPath);
        } else if (firstWarningFor(fileDigest(dataPath, QCryptographicHash::Sha256))) {
            qCWarning(logKivoCommon()).noquote()
                << kivoTag("OEMVersions::OEMVersions", __LINE__) << "the OEM restrictions in the data folder"
                << QDir::toNativeSeparators(dataPath) << "do not match the digest recorded in"
                << recordedDigestSetting() << "and are not used";
        }
    }
    const VersionList shippedVersion = fileVersion(shippedPath);
    m_path = versionListGreater(dataVersion, shippedVersion) ? dataPath : shippedPath;

    if (!QFileInfo(m_path).isFile())
        return;
    m_database = std::make_unique<OemRestrictionsFile>(m_path);
    if (!m_database->isValid() || version().isEmpty())
        m_database.reset();
}

OEMVersions::~OEMVersions() = default;

QString OEMVersions::fileName()
{
    return QStringLiteral("restrictions.oem");
}

QString OEMVersions::shippedCopyPath()
{
    return QDir(programFolder()).absoluteFilePath(QStringLiteral("databases/") + fileName());
}

QString OEMVersions::dataCopyPath()
{
    const KivoCoreAPI* core = kivoCoreApi();
    return core ? QDir(core->dataDirectory()).absoluteFilePath(fileName()) : QString();
}

QString OEMVersions::recordedDigestSetting()
{
    return QStringLiteral("Oem/RestrictionsSha256");
}

bool OEMVersions::isTrustedDataCopy(const QString& path)
{
    const QByteArray recorded = QSettings().value(recordedDigestSetting()).toString().toLatin1().toLower();
    if (recorded.size() != 64)
        return false;
    const QByteArray actual = fileDigest(path, QCryptographicHash::Sha256).toHex();
    return !actual.isEmpty() && actual == recorded;
}

VersionList OEMVersions::fileVersion(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return zeroVersionList();
    OemRestrictionsFile file(path);
    QStringList values;
    if (!file.texts(QString::fromLatin1(versionQuery), {}, values) || values.isEmpty())
        return zeroVersionList();
    return parseVersionList(values.first());
}

QStringList OEMVersions::texts(const char* sql, const QStringList& parameters)
{
    QStringList values;
    if (m_database)
        m_database->texts(QString::fromLatin1(sql), parameters, values);
    return values;
}

QString OEMVersions::maxConfigVersion(const QString& systemName)
{
    return texts("select maxConfigVersion from config where systemName = ?;", {systemName}).value(0);
}

VersionList OEMVersions::maxFirmwareVersion(const QString& systemName)
{
    const QStringList values = texts("select maxFirmwareVersion from config where systemName = ?;", {systemName});
    return values.isEmpty() ? zeroVersionList() : parseVersionList(values.first());
}

QString OEMVersions::version()
{
    return texts(versionQuery).value(0);
}

QStringList OEMVersions::bundleFirmwareVersions()
{
    QStringList versions = texts("SELECT mrVersion FROM populateBundleFirmware ORDER BY mrVersion DESC;");
    versions.removeAll(QString());
    // By number, not by text: "10.0" is newer than "9.0".
    std::stable_sort(versions.begin(), versions.end(), [](const QString& a, const QString& b) {
        const VersionList x = parseVersionList(a);
        const VersionList y = parseVersionList(b);
        return std::lexicographical_compare(y.begin(), y.end(), x.begin(), x.end());
    });
    return versions;
}
