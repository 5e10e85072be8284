#include "KivoCommon/system/Node.h"

#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/kinds/SerialNumber.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/qdx/FirmwareAppAlias.h"
#include "KivoCommon/system/SerialNumberHash.h"

#include <algorithm>
#include <utility>

namespace Kivo {

namespace {

// Hardware variants of a group: [base, base + 50).
constexpr uint32_t kVariantGroupSize = 50;
constexpr int kMappedAppSlot = 2;

template <typename T>
std::shared_ptr<const T> load(const std::shared_ptr<const T>& record)
{
    return std::atomic_load(&record);
}

template <typename T>
void store(std::shared_ptr<const T>& record, std::shared_ptr<const T> value)
{
    std::atomic_store(&record, std::move(value));
}

void registerNodeMetaType()
{
    static const bool registered = [] {
        qRegisterMetaType<std::shared_ptr<Kivo::Node>>("std::shared_ptr<Kivo::Node>");
        return true;
    }();
    (void)registered;
}

} // namespace

Node::Node(NodeIdentity identity, std::shared_ptr<const AppVersions> versionInformation,
           std::shared_ptr<const AssetVersions> assetRecord, std::shared_ptr<const AngleSensors> angleSensorRecord)
    : QObject(nullptr)
    , m_hardwareParameters(std::make_shared<const ParameterList>())
    , m_identity(std::move(identity))
    , m_versionInfo(std::move(versionInformation))
    , m_assets(std::move(assetRecord))
    , m_angleSensors(std::move(angleSensorRecord))
    , m_featureVersion(std::make_shared<FeatureVersion>())
    , m_liveDiagnostics(std::make_shared<const LiveDiagnosticsInfo>())
{
    registerNodeMetaType();
}

Node::~Node() = default;

QString Node::manufactureYearText() const
{
    return QString::number(int(m_identity.manufactureYear) + 2011);
}

QString Node::manufactureMonthText() const
{
    return QStringLiteral("%1").arg(int(m_identity.manufactureMonth) + 1, 2, 10, QLatin1Char('0'));
}

QString Node::serialNumberText() const
{
    return formatSerialNumber(m_identity.manufactureMonth, m_identity.manufactureYear, m_identity.serial);
}

QString Node::serialNumberHash() const
{
    return SerialNumberHash::hash(serialNumberText());
}

bool Node::isSameModule(const Node& a, const Node& b)
{
    return a.m_identity.serial == b.m_identity.serial;
}

QString Node::formatSerialNumber(uint8_t month, uint8_t year, uint32_t serial)
{
    return Kivo::formatSerialNumber(month, year, serial);
}

// Readers of the version information. The record is present on every node
// the program builds; a missing one reads as zeros rather than crashing.
uint16_t Node::hardwareVariant() const
{
    const auto info = versionInfo();
    return info ? info->hardwareVariant : 0;
}

uint8_t Node::hardwareVersionMajor() const
{
    const auto info = versionInfo();
    return info ? info->hardwareVersionMajor : 0;
}

uint16_t Node::hardwareVersionMinor() const
{
    const auto info = versionInfo();
    return info ? info->hardwareVersionMinor : 0;
}

uint16_t Node::moduleType() const
{
    const auto info = versionInfo();
    return info ? info->moduleType : 0;
}

VersionList Node::hardwareVersion() const
{
    const auto info = versionInfo();
    return info ? makeVersionList(info->hardwareVersionMajor, info->hardwareVersionMinor, 0, 0) : zeroVersionList();
}

uint8_t Node::moduleKey() const
{
    const auto info = versionInfo();
    return info ? info->moduleKey : 0;
}

uint8_t Node::appSlotsUsed() const
{
    const auto info = versionInfo();
    return info ? info->appSlotsUsed : 0;
}

uint8_t Node::currentRunningApp() const
{
    const auto info = versionInfo();
    return info ? info->currentRunningApp : 0;
}

size_t Node::firmwareSlotCount() const
{
    const auto info = versionInfo();
    return info ? info->applications.size() : 0;
}

const AppSlot& Node::emptySlot()
{
    static const AppSlot empty;
    return empty;
}

AppSlot Node::firmwareSlot(int slot) const
{
    const auto info = versionInfo();
    if (info) {
        for (const AppSlot& record : info->applications) {
            if (int(record.slot) == slot)
                return record;
        }
    }
    return emptySlot();
}

std::vector<AppSlot> Node::firmwareSlots() const
{
    const auto info = versionInfo();
    return info ? info->applications : std::vector<AppSlot>();
}

std::vector<AppSlot> Node::assets() const
{
    const auto record = assetRecord();
    return record ? record->assets : std::vector<AppSlot>();
}

std::vector<AngleSensor> Node::angleSensors() const
{
    const auto record = angleSensorRecord();
    return record ? record->sensors : std::vector<AngleSensor>();
}

std::shared_ptr<const AppVersions> Node::versionInfo() const
{
    return load(m_versionInfo);
}

std::shared_ptr<const AssetVersions> Node::assetRecord() const
{
    return load(m_assets);
}

std::shared_ptr<const AngleSensors> Node::angleSensorRecord() const
{
    return load(m_angleSensors);
}

bool Node::isHardwareVariantInGroup(uint32_t base) const
{
    return uint32_t(hardwareVariant()) - base < kVariantGroupSize;
}

bool Node::isHardwareVariant1Or2() const
{
    const uint16_t variant = hardwareVariant();
    return variant == 1 || variant == 2;
}

VersionList Node::firmwareVersionList(const std::shared_ptr<Node>& node, int slot)
{
    if (!node)
        return zeroVersionList();
    const int wanted = slot < 0 ? int(node->currentRunningApp()) : slot;
    const AppSlot record = node->firmwareSlot(wanted);
    if (wanted == kMappedAppSlot && isMappedFirmwareApp(record.applicationId))
        return zeroVersionList();
    return makeVersionList(record.major, record.minor, record.revision, record.build);
}

void Node::addHardwareParameter(const std::shared_ptr<FactoryParameter>& parameter)
{
    const std::shared_ptr<Node> self = shared_from_this();
    if (parameter)
        parameter->setNode(self);
    auto list = std::make_shared<ParameterList>(*std::atomic_load(&m_hardwareParameters));
    list->push_back(parameter);
    std::atomic_store(&m_hardwareParameters, std::shared_ptr<const ParameterList>(std::move(list)));
}

std::shared_ptr<FactoryParameter> Node::hardwareParameter(uint32_t id) const
{
    const auto list = std::atomic_load(&m_hardwareParameters);
    for (const std::shared_ptr<FactoryParameter>& parameter : *list) {
        if (parameter && parameter->id() == id)
            return parameter;
    }
    return nullptr;
}

bool Node::hardwareParameterValue(uint32_t id, uint32_t& value) const
{
    const std::shared_ptr<FactoryParameter> parameter = hardwareParameter(id);
    if (!parameter)
        return false;
    value = parameter->rawValue();
    return true;
}

std::vector<std::shared_ptr<FactoryParameter>> Node::hardwareParameters() const
{
    return *std::atomic_load(&m_hardwareParameters);
}

void Node::removeHardwareParameters()
{
    auto list = std::make_shared<ParameterList>(*std::atomic_load(&m_hardwareParameters));
    list->erase(std::remove_if(list->begin(), list->end(),
                               [](const std::shared_ptr<FactoryParameter>& p) { return !p || !p->node(); }),
                list->end());
    std::atomic_store(&m_hardwareParameters, std::shared_ptr<const ParameterList>(std::move(list)));
}

void Node::setNapiData(std::shared_ptr<const NodeNapis> record)
{
    store(m_napis, std::move(record));
}

std::vector<KivoComms::Blobs::NapiData> Node::napiEntries() const
{
    const auto record = load(m_napis);
    return record ? record->napis : std::vector<KivoComms::Blobs::NapiData>();
}

bool Node::isCompatibleWithNapis(const std::vector<KivoComms::Blobs::NapiData>& list) const
{
    const std::vector<KivoComms::Blobs::NapiData> own = napiEntries();
    if (own.empty())
        return true;
    for (const KivoComms::Blobs::NapiData& wanted : list) {
        bool named = false;
        bool equal = false;
        for (const KivoComms::Blobs::NapiData& entry : own) {
            if (KivoComms::Blobs::napiDataHasName(entry, wanted.name)) {
                named = true;
                equal = equal || entry == wanted;
            }
        }
        if (named && !equal)
            return false;
    }
    return true;
}

void Node::setFeatureVersion(std::shared_ptr<FeatureVersion> featureVersion)
{
    std::atomic_store(&m_featureVersion, std::move(featureVersion));
}

std::shared_ptr<FeatureVersion> Node::featureVersion() const
{
    return std::atomic_load(&m_featureVersion);
}

void Node::setLiveDiagnosticsInfo(std::shared_ptr<const LiveDiagnosticsInfo> record)
{
    store(m_liveDiagnostics, std::move(record));
}

std::shared_ptr<const LiveDiagnosticsInfo> Node::liveDiagnosticsInfo() const
{
    return load(m_liveDiagnostics);
}

void Node::setVersionInfo(std::shared_ptr<const AppVersions> record)
{
    const std::shared_ptr<Node> self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_mutex);
    store(m_versionInfo, std::move(record));
    emit firmwareVersionsChanged(self);
}

void Node::setAssets(std::shared_ptr<const AssetVersions> record)
{
    const std::shared_ptr<Node> self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_mutex);
    store(m_assets, std::move(record));
    emit firmwareVersionsChanged(self);
}

void Node::setAngleSensors(std::shared_ptr<const AngleSensors> record)
{
    const std::shared_ptr<Node> self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_mutex);
    store(m_angleSensors, std::move(record));
    emit angleSensorsChanged(self);
}

void Node::setFirmwareMissing(bool missing)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_firmwareMissing.load() == missing)
        return;
    const std::shared_ptr<Node> self = shared_from_this(); // before the change: a throw leaves it as it was
    m_firmwareMissing.exchange(missing);
    emit missingFirmwareStatusChanged(self);
    emit firmwareVersionsChanged(self);
}

bool Node::isFirmwareMissing() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmwareMissing.load();
}

void Node::clearAvailableUpgrades()
{
    const std::shared_ptr<Node> self = shared_from_this();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_firmwareUpgrades.clear();
    m_assetUpgrades.clear();
    emit firmwareVersionsChanged(self);
}

void Node::setAvailableUpgrade(int slotType, int applicationId, bool isAsset, const QString& versionText)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::map<int, Upgrade>& upgrades = isAsset ? m_assetUpgrades : m_firmwareUpgrades;
    const auto found = upgrades.find(applicationId);
    const QString current = found == upgrades.end() ? QString() : found->second.versionText;
    if (current == versionText) {
        if (found == upgrades.end())
            upgrades.emplace(applicationId, Upgrade{}); // a new entry starts with slot type 0 and no text
        return;
    }
    const std::shared_ptr<Node> self = shared_from_this(); // before the change: a throw leaves the maps as they were
    upgrades[applicationId] = Upgrade{slotType, versionText};
    emit firmwareVersionsChanged(self);
}

std::map<int, Node::Upgrade> Node::firmwareUpgrades() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_firmwareUpgrades;
}

std::map<int, Node::Upgrade> Node::assetUpgrades() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_assetUpgrades;
}

void Node::recordInstalledFirmware(const Firmware& firmware)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const FirmwareRecord& image = firmware.data();
    AppSlot slot;
    slot.slot = uint8_t(firmware.slotType());
    slot.flags = 1;
    slot.applicationId = uint16_t(image.app);
    slot.major = uint8_t(image.major);
    slot.minor = uint8_t(image.minor);
    slot.revision = uint16_t(image.rev);
    slot.build = uint16_t(image.build);
    slot.notProductionRelease = image.engSample ? 1 : 0;
    const auto hasApp = [&](const std::vector<AppSlot>& applications) {
        return std::any_of(applications.begin(), applications.end(),
                           [&](const AppSlot& s) { return s.applicationId == slot.applicationId; });
    };
    if (firmware.isAsset()) {
        const auto current = load(m_assets);
        if (!current || hasApp(current->assets))
            return; // the caller asks only for a node with the record; without one nothing is recorded
        const std::shared_ptr<Node> self = shared_from_this();
        auto updated = std::make_shared<AssetVersions>(*current);
        updated->assets.push_back(slot);
        updated->assetCount = uint8_t(updated->assets.size());
        store(m_assets, std::shared_ptr<const AssetVersions>(std::move(updated)));
        emit firmwareVersionsChanged(self);
    } else {
        const auto current = load(m_versionInfo);
        if (!current || hasApp(current->applications))
            return;
        const std::shared_ptr<Node> self = shared_from_this();
        auto updated = std::make_shared<AppVersions>(*current);
        updated->applications.push_back(slot);
        updated->appSlotsUsed = uint8_t(updated->applications.size());
        store(m_versionInfo, std::shared_ptr<const AppVersions>(std::move(updated)));
        emit firmwareVersionsChanged(self);
    }
}

} // namespace Kivo
