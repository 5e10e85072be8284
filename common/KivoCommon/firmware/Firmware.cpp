#include "KivoCommon/firmware/Firmware.h"

#include "KivoCommon/qdx/FileDigest.h"
#include "KivoCommon/qdx/FirmwareAppAlias.h"

#include <algorithm>
#include <utility>

namespace Kivo {

Firmware::Firmware(std::unique_ptr<FirmwareRecord> record)
    : QObject(nullptr)
    , m_record(record ? std::move(record) : std::make_unique<FirmwareRecord>())
{
}

Firmware::~Firmware() = default;

VersionList Firmware::version() const
{
    return makeVersionList(m_record->major, m_record->minor, m_record->rev, m_record->build);
}

int Firmware::slotType() const
{
    return isAsset() ? m_record->type - FirstAssetType : m_record->type;
}

uint32_t Firmware::startAddress() const
{
    return m_record->upgradeType == 0 ? m_record->startAddr & 0x00FFFFFFu : m_record->startAddr;
}

bool Firmware::isIapApp() const
{
    return m_record->app >= 0 && isMappedFirmwareApp(unsigned(m_record->app));
}

bool Firmware::isSourceUnchanged() const
{
    if (m_sourceSha256.isEmpty() || m_sourceFile.isEmpty())
        return false;
    return fileDigest(m_sourceFile, QCryptographicHash::Sha256) == m_sourceSha256;
}

void Firmware::addRequirement(std::shared_ptr<FirmwareReq> requirement)
{
    m_requirements.push_back(std::move(requirement));
}

bool Firmware::isCompatible(int hardwareVariant, int hardwareMajorVersion, const VersionList& installed) const
{
    if (m_record->engSample)
        return false;
    for (const std::shared_ptr<FirmwareReq>& req : m_requirements) {
        if (!req)
            continue;
        const VersionList minimum = makeVersionList(req->swMajorMin(), req->swMinorMin(), req->swRevMin(), 0);
        if (req->hwVariant() == hardwareVariant && req->hwVersionMin() <= hardwareMajorVersion
            && hardwareMajorVersion <= req->hwVersionMax() && versionListGreaterOrEqual(installed, minimum))
            return true;
    }
    return false;
}

bool Firmware::hasVersion(const VersionList& v) const
{
    if (m_record->engSample)
        return false;
    const VersionList own = version();
    return versionListGreaterOrEqual(v, own) && versionListLessOrEqual(v, own);
}

void sortByImageType(FirmwareSet& set)
{
    std::stable_sort(set.begin(), set.end(), [](const std::shared_ptr<Firmware>& a, const std::shared_ptr<Firmware>& b) {
        return a->data().type < b->data().type;
    });
}

} // namespace Kivo
