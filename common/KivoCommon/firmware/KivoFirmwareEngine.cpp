#include "KivoCommon/firmware/KivoFirmwareEngine.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/firmware/KivoKFI.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const KivoFirmwareEngine::Snapshot& emptySnapshot()
{
    static const KivoFirmwareEngine::Snapshot empty = std::make_shared<const Kivo::FirmwareSetList>();
    return empty;
}

template<typename Test>
Kivo::FirmwareSetList setsWithAnImage(const Kivo::FirmwareSetList& sets, Test test)
{
    Kivo::FirmwareSetList kept;
    for (const Kivo::FirmwareSet& set : sets) {
        if (std::any_of(set.begin(), set.end(), test))
            kept.push_back(set);
    }
    return kept;
}

} // namespace

KivoFirmwareEngine::KivoFirmwareEngine()
    : m_scanned(emptySnapshot())
    , m_override(emptySnapshot())
{
}

KivoFirmwareEngine::KivoFirmwareEngine(const KivoFirmwareEngine& other)
{
    std::lock_guard<std::mutex> lock(other.m_mutex);
    m_scanned = other.m_scanned;
    m_override = other.m_override;
    m_overrideActive = other.m_overrideActive;
}

KivoFirmwareEngine& KivoFirmwareEngine::operator=(const KivoFirmwareEngine& other)
{
    if (this == &other)
        return *this;
    std::scoped_lock lock(m_mutex, other.m_mutex);
    m_scanned = other.m_scanned;
    m_override = other.m_override;
    m_overrideActive = other.m_overrideActive;
    return *this;
}

KivoFirmwareEngine& KivoFirmwareEngine::instance()
{
    static KivoFirmwareEngine catalogue = [] {
        KivoFirmwareEngine scanned;
        scanned.scanForFirmware();
        return scanned;
    }();
    return catalogue;
}

void KivoFirmwareEngine::scanForFirmware()
{
    const KivoCoreAPI* core = kivoCoreApi();
    scanFolders(core ? core->firmwareDirectories() : QStringList());
}

void KivoFirmwareEngine::scanFolders(const QStringList& folders)
{
    auto scanned = std::make_shared<Kivo::FirmwareSetList>();
    for (const QString& folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("*.kfiz")},
                                                               QDir::Files | QDir::Readable | QDir::NoSymLinks,
                                                               QDir::Unsorted);
        for (const QFileInfo& file : files) {
            Kivo::FirmwareSet set = KivoKFI(file.absoluteFilePath()).readFirmware();
            const auto isKnown = [&set](const Kivo::FirmwareSet& known) { return isDuplicate(known, set); };
            const bool duplicate = std::any_of(scanned->begin(), scanned->end(), isKnown);
            if (duplicate) {
                qCDebug(logKivoCommon()).noquote()
                    << kivoTag("KivoFirmwareEngine::scanForFirmware", 48) << "Skipping duplicate firmware"
                    << file.absoluteFilePath();
                continue;
            }
            qCDebug(logKivoCommon()).noquote()
                << kivoTag("KivoFirmwareEngine::scanForFirmware", 51) << "Firmware loaded: " << file.absoluteFilePath()
                << "\n";
            scanned->push_back(std::move(set));
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scanned = std::move(scanned);
}

void KivoFirmwareEngine::useFirmwareSets(const Kivo::FirmwareSetList& sets)
{
    auto copy = std::make_shared<const Kivo::FirmwareSetList>(sets);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_override = std::move(copy);
    m_overrideActive = true;
}

void KivoFirmwareEngine::useScannedFirmware()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_override = emptySnapshot();
    m_overrideActive = false;
}

bool KivoFirmwareEngine::isUsingOverride() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_overrideActive;
}

KivoFirmwareEngine::Snapshot KivoFirmwareEngine::activeFirmwareSets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_overrideActive ? m_override : m_scanned;
}

KivoFirmwareEngine::Snapshot KivoFirmwareEngine::scannedFirmwareSets() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_scanned;
}

Kivo::FirmwareSetList KivoFirmwareEngine::compatibleFirmwareSets(int hardwareVariant, int hardwareMajorVersion,
                                                                 const VersionList& installed) const
{
    return setsWithAnImage(*activeFirmwareSets(), [&](const std::shared_ptr<Kivo::Firmware>& image) {
        return image && image->isCompatible(hardwareVariant, hardwareMajorVersion, installed);
    });
}

Kivo::FirmwareSetList KivoFirmwareEngine::firmwareSetsWithVersion(const VersionList& version) const
{
    return setsWithAnImage(*activeFirmwareSets(), [&](const std::shared_ptr<Kivo::Firmware>& image) {
        return image && image->hasVersion(version);
    });
}

QList<VersionList> KivoFirmwareEngine::availableVersions(bool leaveOutApps6To8) const
{
    const Snapshot sets = activeFirmwareSets();
    std::vector<VersionList> versions;
    for (const Kivo::FirmwareSet& set : *sets) {
        if (set.empty() || !set.front())
            continue;
        const int app = set.front()->appId();
        if (leaveOutApps6To8 && app >= 6 && app <= 8)
            continue;
        versions.push_back(set.front()->version());
    }
    // Lexicographic order is a strict weak order; the prefix comparison of
    // versionListLess is not (it calls a list and its extension equivalent).
    std::sort(versions.begin(), versions.end(), [](const VersionList& a, const VersionList& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    });
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    return QList<VersionList>(versions.begin(), versions.end());
}

bool KivoFirmwareEngine::isDuplicate(const Kivo::FirmwareSet& a, const Kivo::FirmwareSet& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const Kivo::FirmwareRecord& x = a[i]->data();
        const Kivo::FirmwareRecord& y = b[i]->data();
        if (x.id != y.id || x.app != y.app || x.major != y.major || x.minor != y.minor || x.rev != y.rev
            || x.build != y.build)
            return false;
    }
    return true;
}
