// The texts of a node (module list, upgrade pages, diagnostics display) and
// its hardware-parameter defaults.
#include "KivoCommon/system/Node.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/qdx/FirmwareAppAlias.h"
#include "KivoCommon/qdx/FunctionKeyTexts.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/TranslatedText.h"

#include <QtGlobal>

#include <set>

namespace Kivo {

namespace {

constexpr uint16_t kGuiApplicationId = 56;
constexpr int kEngineeringLevel = 64;
constexpr uint32_t kFunctionKeyStateParameter = 150;
constexpr uint32_t kFunctionKeyEnableBaseId = 2010;
constexpr int32_t kAngleSensorChannelReason = 8;

// The metadata vectors of the two parameter-set types' NAPI tables, in
// table order. Kept here alone, so this one place can later ask the NAPI
// catalogue for the tables instead.
const std::vector<int32_t> kVosk1VectorIds = {806408};
const std::vector<int32_t> kVosk2VectorIds = {806410, 806409};

QString firmwareLabel(uint16_t applicationId)
{
    return applicationId == kGuiApplicationId ? qtTrId("KivoCommon.firmware_update.gui.label")
                                              : qtTrId("KivoCommon.firmware_update.firmware.label");
}

QString upgradeArrow(const QString& current, const QString& offered)
{
    return translatedText("KivoCommon.firmware_update.upgrade_arrow", {current, offered});
}

// The table of those vectors, leading byte 1; none when a vector is missing.
std::optional<KivoComms::Blobs::NapiTableData> metadataTable(const std::vector<int32_t>& vectorIds, KivoQDX& qdx)
{
    KivoComms::Blobs::NapiTableData table;
    table.version = KivoComms::Blobs::NapiTableData::UsableVersion;
    for (const int32_t vectorId : vectorIds) {
        KivoComms::Blobs::NapiVector vector = qdx.napisOfVector(vectorId);
        if (vector.empty())
            return std::nullopt;
        table.vectors.push_back(std::move(vector));
    }
    return table;
}

} // namespace

int Node::versionComponentCount() const
{
    return int(AccessLevels::instance()->currentAccessLevel()) >= kEngineeringLevel ? 4 : 3;
}

QString Node::slotVersionText(const AppSlot& slot, int components) const
{
    return versionListToString(makeVersionList(slot.major, slot.minor, slot.revision, slot.build), components);
}

QString Node::variantName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto info = versionInfo();
    const QString shortName = KivoQDX::instance().variantShortName(info ? info->hardwareVariant : 0);
    return shortName.isEmpty() && info ? info->description : shortName;
}

QString Node::currentApplicationName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const AppSlot running = firmwareSlot(currentRunningApp());
    return KivoQDX::instance().applicationDisplayName(running.applicationId);
}

void Node::appendSlotLines(QStringList& lines, const std::vector<AppSlot>& applications,
                           const std::map<int, Upgrade>& upgrades, bool withUpgrades, bool assetLines) const
{
    const int components = versionComponentCount();
    const QString assetLabel = qtTrId("KivoCommon.firmware_update.asset.label");
    std::set<int> reported;
    for (const AppSlot& slot : applications) {
        reported.insert(slot.applicationId);
        if (!assetLines && (slot.slot == 0 || slot.slot == 1 || isMappedFirmwareApp(slot.applicationId)))
            continue;
        QString text = (assetLines ? assetLabel : firmwareLabel(slot.applicationId)) + slotVersionText(slot, components);
        const auto upgrade = upgrades.find(slot.applicationId);
        if (withUpgrades && upgrade != upgrades.end())
            text = upgradeArrow(text, upgrade->second.versionText);
        if (assetLines || !text.isEmpty())
            lines.append(text);
    }
    // Offered applications the node does not report, whatever withUpgrades says.
    const QString missing = qtTrId("KivoCommon.firmware_update.version_missing");
    for (const auto& [applicationId, upgrade] : upgrades) {
        if (reported.count(applicationId))
            continue;
        const QString label = assetLines ? assetLabel : firmwareLabel(uint16_t(applicationId));
        lines.append(upgradeArrow(label + missing, upgrade.versionText));
    }
}

QStringList Node::firmwareVersionTexts(bool withUpgrades) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList lines;
    if (const auto info = versionInfo())
        appendSlotLines(lines, info->applications, m_firmwareUpgrades, withUpgrades, false);
    if (const auto assets = assetRecord())
        appendSlotLines(lines, assets->assets, m_assetUpgrades, withUpgrades, true);
    return lines;
}

QString Node::hardwareParametersSummary() const
{
    QStringList lines;
    lines.append(m_identity.logText);
    if (const auto info = versionInfo())
        lines.append(info->logText);
    const std::vector<std::shared_ptr<FactoryParameter>> parameters = hardwareParameters();
    lines.append(QStringLiteral("%1 hardware parameter(s)...").arg(parameters.size()));
    for (const std::shared_ptr<FactoryParameter>& parameter : parameters) {
        if (parameter)
            lines.append(QStringLiteral("    ") + parameter->text());
    }
    return lines.join(QLatin1Char('\n'));
}

QVariantList Node::angleSensorsInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QVariantList result;
    const auto record = angleSensorRecord();
    if (!record)
        return result;
    KivoQDX& qdx = KivoQDX::instance();
    for (const AngleSensor& sensor : record->sensors) {
        const std::pair<QString, QString> names = qdx.moduleName(kAngleSensorChannelReason, sensor.portPrefix);
        QVariantMap entry;
        entry.insert(QStringLiteral("familyName"), qtTrId("qdx.moduleName.tiltSensor"));
        entry.insert(QStringLiteral("hwVariantName"), qdx.variantShortName(sensor.hardwareVariant));
        entry.insert(QStringLiteral("serialNumber"),
                     formatSerialNumber(sensor.manufactureMonth, sensor.manufactureYear, sensor.serial));
        entry.insert(QStringLiteral("firmwareVersion"),
                     QStringLiteral("%1.%2.%3").arg(sensor.softwareMajor).arg(sensor.softwareMinor).arg(sensor.softwareRevision));
        entry.insert(QStringLiteral("hardwareMajorVersion"), QString::number(sensor.hardwareMajor));
        entry.insert(QStringLiteral("hardwareMinorVersion"), QString::number(sensor.hardwareMinor));
        entry.insert(QStringLiteral("angleSensorLocation"),
                     qtTrId("gui.controlinput.port") + names.first + QStringLiteral(", ") + names.second);
        entry.insert(QStringLiteral("portPrefix"), int(sensor.portPrefix));
        result.append(entry);
    }
    return result;
}

QVariantMap Node::functionKeysInfo(const ParameterSet_ParameterInterface* set) const
{
    uint32_t state = 0;
    if (!hardwareParameterValue(kFunctionKeyStateParameter, state) || !set)
        return QVariantMap();
    const std::shared_ptr<Parameter> enable = set->findParameter(PId(kFunctionKeyEnableBaseId, 1, false));
    if (!enable || enable->wordValue().raw() == 0)
        return QVariantMap();
    QVariantMap info;
    info.insert(QStringLiteral("required"), state != 0);
    if (state == 0)
        return info;
    info.insert(QStringLiteral("familyName"), qtTrId("qdx.moduleName.functionKey"));
    info.insert(QStringLiteral("hwVariantName"), functionKeyLabelText(int(state)));
    if (state >= 1 && state <= 4)
        info.insert(QStringLiteral("details"), functionKeyDetailTexts(int(state)));
    return info;
}

QString parameterSetKind(const KivoComms::Blobs::NapiTableData& table, KivoQDX& qdx)
{
    if (const auto vosk1 = metadataTable(kVosk1VectorIds, qdx); vosk1 && *vosk1 == table)
        return QStringLiteral("VOSK1");
    if (const auto vosk2 = metadataTable(kVosk2VectorIds, qdx); vosk2 && *vosk2 == table)
        return QStringLiteral("VOSK2");
    return QString();
}

std::shared_ptr<FactoryParameter> hardwareParameterOrDefault(const std::shared_ptr<Node>& node, uint32_t id,
                                                             const ParameterSet_ParameterInterface* set)
{
    return hardwareParameterOrDefault(node, id, set, KivoQDX::instance());
}

std::shared_ptr<FactoryParameter> hardwareParameterOrDefault(const std::shared_ptr<Node>& node, uint32_t id,
                                                             const ParameterSet_ParameterInterface* set,
                                                             KivoQDX& qdx)
{
    if (node) {
        if (std::shared_ptr<FactoryParameter> own = node->hardwareParameter(id))
            return own;
    }
    struct Defaults
    {
        uint32_t id;
        double vosk1;
        double vosk2;
        double other;
    };
    static const Defaults defaults[] = {
        {1, 43.0, 53.0, 93.0}, {2, 43.0, 53.0, 120.0}, {3, 5.0, 5.0, 5.0}, {100, 0.15, 0.15, 0.15}};
    for (const Defaults& row : defaults) {
        if (row.id != id)
            continue;
        const QString kind = node && set ? parameterSetKind(set->napiTable(), qdx) : QString();
        const double value = kind == QLatin1String("VOSK1") ? row.vosk1
            : kind == QLatin1String("VOSK2")                ? row.vosk2
                                                            : row.other;
        return std::make_shared<FactoryParameter>(
            std::make_pair(id, uint32_t(ScalarValue::fromDouble(value).raw())));
    }
    return nullptr;
}

} // namespace Kivo
