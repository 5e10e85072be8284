#pragma once

#include "KivoCommon/VersionList.h"
#include "KivoCommon/firmware/FirmwareRecord.h"
#include "KivoCommon/firmware/FirmwareReq.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {

// One firmware image as the catalogue, the bundles and the upgrade see it:
// its record (identity, kind, start address, image file) and the
// requirements that say where it may be installed. Always held by
// std::shared_ptr; the image file goes with the last owner.
//
// Thread affinity: used by one thread at a time; nothing is locked.
class Firmware : public QObject
{
    Q_OBJECT

public:
    static constexpr int32_t FirstAssetType = 256;
    static constexpr int32_t IapApplicationId = 22;

    explicit Firmware(std::unique_ptr<FirmwareRecord> record);
    ~Firmware() override;

    FirmwareRecord& data() { return *m_record; }
    const FirmwareRecord& data() const { return *m_record; }

    int appId() const { return m_record->app; }
    // {major, minor, rev, build}
    VersionList version() const;
    int upgradeType() const { return m_record->upgradeType; }
    bool isAsset() const { return m_record->type >= FirstAssetType; }
    // The asset slot for an asset, else the image type.
    int slotType() const;
    // The top 8 bits are not part of a normal firmware image's address.
    uint32_t startAddress() const;
    bool isIapApp() const;
    bool isMarketRelease() const { return !m_record->engSample; }

    const std::vector<std::shared_ptr<FirmwareReq>>& requirements() const { return m_requirements; }
    void addRequirement(std::shared_ptr<FirmwareReq> requirement);

    QString sourceFile() const { return m_sourceFile; }
    void setSourceFile(const QString& path) { m_sourceFile = path; }
    // The SHA-256 of the source file as the catalogue accepted it (a scan,
    // an import, a verified download); empty when nobody verified it.
    QByteArray sourceSha256() const { return m_sourceSha256; }
    void setSourceSha256(const QByteArray& digest) { m_sourceSha256 = digest; }
    // A digest was recorded and the source file still has it: the file was
    // not changed since it was accepted. Hashes the file on every call.
    bool isSourceUnchanged() const;

    // Read from the image file on every call; empty when there is none.
    QByteArray imageData() const { return m_record->imageData(); }

    // A market-release image whose first requirement for this hardware
    // variant and major version asks for no more than the installed
    // application version (compared over the common prefix). An image
    // without requirements fits nowhere.
    bool isCompatible(int hardwareVariant, int hardwareMajorVersion, const VersionList& installed) const;
    // A market-release image whose version agrees with v over their common
    // prefix ({6, 2} matches every 6.2.x.y).
    bool hasVersion(const VersionList& v) const;

private:
    std::unique_ptr<FirmwareRecord> m_record;
    std::vector<std::shared_ptr<FirmwareReq>> m_requirements;
    QString m_sourceFile;
    QByteArray m_sourceSha256;
};

// The images of one firmware file or bundle module, by ascending type.
using FirmwareSet = std::vector<std::shared_ptr<Firmware>>;
// The sets of a catalogue, bundle or folder, in their order.
using FirmwareSetList = std::vector<FirmwareSet>;

// Ascending image type; images of equal type keep their order.
void sortByImageType(FirmwareSet& set);

} // namespace Kivo
