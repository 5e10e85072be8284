#pragma once

#include "KivoCommon/NapiData.h"
#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/VersionList.h"
#include "KivoCommon/system/Container.h"
#include "KivoCommon/system/NodeRecords.h"

#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class KivoQDX;

namespace Kivo {

class FactoryParameter;
class FeatureVersion;
class Firmware;
class ParameterSet_ParameterInterface;
class System;

// One module on the chair's network as the tool knows it: its identity, the
// version information it reported, assets, angle sensors, NAPI versions,
// feature and live-diagnostics capabilities, hardware parameters, and the
// firmware-upgrade state the engine computes for it; and the texts the
// module list, the upgrade pages and the logs show.
//
// Every node is owned by std::shared_ptr; operations that emit or link a
// hardware parameter throw std::bad_weak_ptr on a node no shared pointer owns.
//
// Thread affinity: lives on the engine thread, which makes every change. The
// GUI thread reads it and receives its signals queued. Records are immutable
// values behind shared pointers swapped atomically, so every reader (locked
// or not) sees one whole record, never a freed one; the lock guards the
// upgrade maps and each read-modify-write. Signals are emitted while the lock
// is held: a directly connected receiver must not call a locking operation.
class Node : public QObject, public std::enable_shared_from_this<Node>
{
    Q_OBJECT

public:
    // An upgrade offered for one application.
    struct Upgrade
    {
        int slotType = 0;
        QString versionText;
    };

    Node(NodeIdentity identity, std::shared_ptr<const AppVersions> versionInformation,
         std::shared_ptr<const AssetVersions> assetRecord = nullptr,
         std::shared_ptr<const AngleSensors> angleSensorRecord = nullptr);
    ~Node() override;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Identity (never changes).
    const NodeIdentity& identity() const { return m_identity; }
    uint8_t nodeId() const { return m_identity.nodeId; }
    uint8_t cpuIndex() const { return m_identity.cpuIndex; }
    uint16_t nameHardwareVariant() const { return m_identity.hardwareVariant; }
    uint8_t nameModuleKey() const { return m_identity.moduleKey; }
    uint8_t manufactureYear() const { return m_identity.manufactureYear; }
    uint8_t manufactureMonth() const { return m_identity.manufactureMonth; }
    uint32_t serial() const { return m_identity.serial; }
    uint8_t nmSupported() const { return m_identity.nmSupported; }
    QString manufactureYearText() const;  // "2023" for year byte 12
    QString manufactureMonthText() const; // "01" for month byte 0
    QString serialNumberText() const;
    // Keyed hash of the serial text (SerialNumberHash), for crash tags.
    QString serialNumberHash() const;
    // Their serials are equal.
    static bool isSameModule(const Node& a, const Node& b);

    // Version information (present on every node the engine or a reader makes).
    uint16_t hardwareVariant() const;
    uint16_t hardwareVariantUnlocked() const { return hardwareVariant(); }
    uint8_t hardwareVersionMajor() const;
    uint16_t hardwareVersionMinor() const;
    uint16_t moduleType() const;
    VersionList hardwareVersion() const; // {major, minor, 0, 0}
    uint8_t moduleKey() const;
    uint8_t appSlotsUsed() const;
    uint8_t currentRunningApp() const;
    size_t firmwareSlotCount() const;
    // The first record of that slot, else an all-zero record.
    AppSlot firmwareSlot(int slot) const;
    std::vector<AppSlot> firmwareSlots() const;
    std::vector<AppSlot> assets() const;
    std::vector<AngleSensor> angleSensors() const;
    std::shared_ptr<const AppVersions> versionInfo() const;
    std::shared_ptr<const AssetVersions> assetRecord() const;
    std::shared_ptr<const AngleSensors> angleSensorRecord() const;

    // variant - base, taken as unsigned, is below 50 (0: main modules, 200:
    // the access key).
    bool isHardwareVariantInGroup(uint32_t base) const;
    bool isHardwareVariant1Or2() const;
    // {major, minor, revision, build} of that slot (negative: the running
    // application's); zeros for a null node and for slot 2 of a mapped
    // application.
    static VersionList firmwareVersionList(const std::shared_ptr<Node>& node, int slot);

    // Texts.
    QString variantName() const;
    QString currentApplicationName() const;
    QStringList firmwareVersionTexts(bool withUpgrades) const;
    QStringList firmwareVersionTextsWithUpgrades() const { return firmwareVersionTexts(true); }
    QStringList firmwareVersionTextsPlain() const { return firmwareVersionTexts(false); }
    QString hardwareParametersSummary() const;
    QVariantList angleSensorsInfo() const;
    // The function-key accessory; set is the node's system's parameter set
    // (null: none), which must hold a non-zero (2010, prefix 1).
    QVariantMap functionKeysInfo(const ParameterSet_ParameterInterface* set) const;
    static QString formatSerialNumber(uint8_t month, uint8_t year, uint32_t serial);

    // Hardware parameters.
    void addHardwareParameter(const std::shared_ptr<FactoryParameter>& parameter);
    bool hardwareParameterValue(uint32_t id, uint32_t& value) const;
    std::shared_ptr<FactoryParameter> hardwareParameter(uint32_t id) const;
    std::vector<std::shared_ptr<FactoryParameter>> hardwareParameters() const;
    // Drops the parameters whose node link is empty or expired, keeping order.
    void removeHardwareParameters();

    // NAPI data.
    void setNapiData(std::shared_ptr<const NodeNapis> record);
    std::vector<KivoComms::Blobs::NapiData> napiEntries() const;
    // No NAPI entries: compatible. Otherwise each listed NAPI whose name the
    // node has must be among the node's entries of that name.
    bool isCompatibleWithNapis(const std::vector<KivoComms::Blobs::NapiData>& list) const;

    // Capabilities.
    void setFeatureVersion(std::shared_ptr<FeatureVersion> featureVersion);
    std::shared_ptr<FeatureVersion> featureVersion() const;
    void setLiveDiagnosticsInfo(std::shared_ptr<const LiveDiagnosticsInfo> record);
    std::shared_ptr<const LiveDiagnosticsInfo> liveDiagnosticsInfo() const;

    // Record replacement; each emits.
    void setVersionInfo(std::shared_ptr<const AppVersions> record);
    void setAssets(std::shared_ptr<const AssetVersions> record);
    void setAngleSensors(std::shared_ptr<const AngleSensors> record);

    // The owning system (set by the system when it adds the node).
    void setSystem(std::weak_ptr<System> system) { m_system = std::move(system); }
    std::shared_ptr<System> system() const { return m_system.lock(); }

    // Flags.
    void setAngleSensorInfoRead(bool read) { m_angleSensorInfoRead = read; }
    bool isAngleSensorInfoRead() const { return m_angleSensorInfoRead; }
    void setUpgradeAvailable(bool available) { m_upgradeAvailable = available; }
    bool isUpgradeAvailable() const { return m_upgradeAvailable; }
    // Emits missingFirmwareStatusChanged then firmwareVersionsChanged when it changes.
    void setFirmwareMissing(bool missing);
    bool isFirmwareMissing() const;

    // Upgrade state.
    void clearAvailableUpgrades();
    void setAvailableUpgrade(int slotType, int applicationId, bool isAsset, const QString& versionText);
    std::map<int, Upgrade> firmwareUpgrades() const;
    std::map<int, Upgrade> assetUpgrades() const;
    // Appends a slot record for an image whose application the node does not
    // report yet (flag 1, no FUG, time stamp 0, not-production = engineering
    // sample) and emits; nothing when one is there.
    void recordInstalledFirmware(const Firmware& firmware);

signals:
    void angleSensorsChanged(std::shared_ptr<Kivo::Node> node);
    void firmwareVersionsChanged(std::shared_ptr<Kivo::Node> node);
    void missingFirmwareStatusChanged(std::shared_ptr<Kivo::Node> node);

private:
    using ParameterList = std::vector<std::shared_ptr<FactoryParameter>>;

    static const AppSlot& emptySlot();
    int versionComponentCount() const;
    QString slotVersionText(const AppSlot& slot, int components) const;
    void appendSlotLines(QStringList& lines, const std::vector<AppSlot>& applications, const std::map<int, Upgrade>& upgrades,
                         bool withUpgrades, bool assetLines) const;

    std::shared_ptr<const NodeNapis> m_napis;
    std::shared_ptr<const ParameterList> m_hardwareParameters;
    std::weak_ptr<System> m_system;
    std::atomic<bool> m_angleSensorInfoRead{false};
    mutable std::mutex m_mutex;
    const NodeIdentity m_identity;
    std::shared_ptr<const AppVersions> m_versionInfo;
    std::shared_ptr<const AssetVersions> m_assets;
    std::shared_ptr<const AngleSensors> m_angleSensors;
    std::map<int, Upgrade> m_firmwareUpgrades;
    std::map<int, Upgrade> m_assetUpgrades;
    std::atomic<bool> m_firmwareMissing{false};
    std::shared_ptr<FeatureVersion> m_featureVersion;
    std::shared_ptr<const LiveDiagnosticsInfo> m_liveDiagnostics;
    std::atomic<bool> m_upgradeAvailable{false};
};

// The node's hardware parameter of that id, else a default that belongs to
// no node: ids 1, 2, 3 and 100, whose values follow the kind of the node's
// parameter set (set: the system's set, may be null); null for other ids.
std::shared_ptr<FactoryParameter> hardwareParameterOrDefault(const std::shared_ptr<Node>& node, uint32_t id,
                                                             const ParameterSet_ParameterInterface* set);
std::shared_ptr<FactoryParameter> hardwareParameterOrDefault(const std::shared_ptr<Node>& node, uint32_t id,
                                                             const ParameterSet_ParameterInterface* set,
                                                             KivoQDX& qdx);

// "VOSK1" or "VOSK2" when the table equals that parameter-set type's table
// in the metadata database, else empty.
QString parameterSetKind(const KivoComms::Blobs::NapiTableData& table, KivoQDX& qdx);

} // namespace Kivo

Q_DECLARE_METATYPE(std::shared_ptr<Kivo::Node>)

// Nodes in a container match by module, so a node read again replaces its
// older object.
template <>
struct ContainerMatch<Kivo::Node>
{
    static bool same(const std::shared_ptr<Kivo::Node>& entry, const std::shared_ptr<Kivo::Node>& item)
    {
        return entry && item ? Kivo::Node::isSameModule(*entry, *item) : entry == item;
    }
};
