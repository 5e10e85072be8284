#include "gui/bundle/BundleFirmwareListModel.h"

#include "gui/bundle/FirmwareSetText.h"

#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/firmware/OEMVersions.h"

#include <algorithm>

namespace {

const QVector<int>& allRoles()
{
    static const QVector<int> roles{BundleFirmwareListModel::fileNameRole,    BundleFirmwareListModel::fileUrlRole,
                                    BundleFirmwareListModel::appRole,         BundleFirmwareListModel::versionRole,
                                    BundleFirmwareListModel::isEngSampleRole,
                                    BundleFirmwareListModel::supportedHardwareVariantsRole};
    return roles;
}

bool equalOverCommonLength(const VersionList& a, const VersionList& b)
{
    return !versionListLess(a, b) && !versionListLess(b, a);
}

} // namespace

BundleFirmwareListModel::BundleFirmwareListModel(QObject* parent)
    : BundleFirmwareListModel(KivoFirmwareEngine::instance(), OEMVersions().bundleFirmwareVersions(), parent)
{
}

BundleFirmwareListModel::BundleFirmwareListModel(const KivoFirmwareEngine& catalogue,
                                                 const QStringList& marketReleases, QObject* parent)
    : QAbstractListModel(parent)
    , m_catalogue(catalogue)
    , m_mrVersions(offeredReleases(m_catalogue, marketReleases))
{
}

QStringList BundleFirmwareListModel::offeredReleases(const KivoFirmwareEngine& catalogue,
                                                     const QStringList& marketReleases)
{
    QStringList offered{qtTrId("gui.bundle.item.custom")};
    const QList<VersionList> available = catalogue.availableVersions(true);
    QStringList releases = marketReleases;
    releases.removeDuplicates();
    for (const QString& release : releases) {
        const VersionList version = parseVersionList(release);
        for (const VersionList& candidate : available) {
            if (equalOverCommonLength(version, candidate)) {
                offered << release;
                break;
            }
        }
    }
    return offered;
}

int BundleFirmwareListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BundleFirmwareListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return QVariant();
    const Firmware& row = m_rows[size_t(index.row())];
    switch (role) {
    case fileNameRole:
        return row.fileName;
    case fileUrlRole:
        return row.fileUrl;
    case appRole:
        return row.app;
    case versionRole:
        return row.version;
    case isEngSampleRole:
        return row.isEngSample;
    case supportedHardwareVariantsRole:
        return row.supportedHardwareVariants;
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> BundleFirmwareListModel::roleNames() const
{
    return {{fileNameRole, "fileName"},
            {fileUrlRole, "fileUrl"},
            {appRole, "app"},
            {versionRole, "version"},
            {isEngSampleRole, "isEngSample"},
            {supportedHardwareVariantsRole, "supportedHardwareVariants"}};
}

bool BundleFirmwareListModel::rowOf(const Kivo::FirmwareSet& set, Firmware& row)
{
    // A file that opens but holds no image has nothing to describe.
    if (set.empty() || !set.front())
        return false;
    const Kivo::Firmware& first = *set.front();
    if (FirmwareSetText::isLeftOutOfNewBundles(first.appId()))
        return false;
    row.fileUrl = first.sourceFile();
    row.fileName = QUrl(row.fileUrl, QUrl::TolerantMode).fileName();
    row.app = first.appId();
    row.version = FirmwareSetText::shortVersion(first.version());
    row.isEngSample = first.data().engSample;
    row.supportedHardwareVariants = FirmwareSetText::supportedHardwareVariants(set);
    return true;
}

int BundleFirmwareListModel::rowOfApp(int32_t app) const
{
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].app == app)
            return int(i);
    }
    return -1;
}

void BundleFirmwareListModel::insertAtEnd(Firmware row)
{
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_rows.push_back(std::move(row));
    endInsertRows();
}

void BundleFirmwareListModel::emitChangedFrom(int firstRow)
{
    // Also with no new row: the dialog recounts on dataChanged. The range
    // stays on rows that exist (at least the last one) while there are any.
    const int last = rowCount() - 1;
    emit dataChanged(index(std::max(0, std::min(firstRow, last))), index(last), allRoles());
}

void BundleFirmwareListModel::append(const QList<QUrl>& fileUrls)
{
    const int before = rowCount();
    for (const QUrl& url : fileUrls) {
        KivoKFI file(url.isLocalFile() ? url.toLocalFile() : url.toString());
        if (!file.isValid())
            continue;
        Firmware row;
        if (!rowOf(file.readFirmware(), row))
            continue;
        const int existing = rowOfApp(row.app);
        if (existing >= 0)
            set(existing, row);
        else
            insertAtEnd(std::move(row));
    }
    emitChangedFrom(before);
}

void BundleFirmwareListModel::appendFirmwareByMRVersion(const QString& mrVersion)
{
    for (int row = rowCount() - 1; row >= 0; --row)
        remove(row);
    emit dataCleared();
    // The custom entry names no release: its text would parse as version 0
    // and list whatever 0.x firmware the catalogue holds.
    if (!m_mrVersions.isEmpty() && mrVersion == m_mrVersions.front())
        return;
    const VersionList version = parseVersionList(mrVersion);
    for (const Kivo::FirmwareSet& images : m_catalogue.firmwareSetsWithVersion(version)) {
        Firmware row;
        if (!rowOf(images, row))
            continue;
        const int existing = rowOfApp(row.app);
        if (existing < 0)
            insertAtEnd(std::move(row));
        else if (versionListLessOrEqual(parseVersionList(m_rows[size_t(existing)].version),
                                        parseVersionList(row.version)))
            set(existing, row);
    }
    if (rowCount() > 0)
        emitChangedFrom(0);
}

void BundleFirmwareListModel::set(int row, const Firmware& firmwareData)
{
    if (row < 0 || row >= rowCount())
        return;
    m_rows[size_t(row)] = firmwareData;
    const QModelIndex at = index(row);
    emit dataChanged(at, at, allRoles());
}

void BundleFirmwareListModel::remove(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

QVariantMap BundleFirmwareListModel::get(int row) const
{
    const bool inRange = row >= 0 && row < rowCount();
    return {{QStringLiteral("fileName"), inRange ? m_rows[size_t(row)].fileName : QString()},
            {QStringLiteral("fileUrl"), inRange ? m_rows[size_t(row)].fileUrl : QString()}};
}

QList<QUrl> BundleFirmwareListModel::getUrls() const
{
    QList<QUrl> urls;
    for (const Firmware& row : m_rows)
        urls << QUrl(row.fileUrl, QUrl::TolerantMode);
    return urls;
}
