// System: opening a configuration image.
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterRows.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ImageRowValues.h"
#include "KivoCommon/system/System.h"

#include <QScopeGuard>

#include <optional>

namespace Kivo {

namespace {

using namespace ImageRowValues;

// Files come from outside: what one node row may gather is bounded, so that
// a file of many duplicate node rows cannot multiply every other row by them.
// A file of this program never comes near: node ids and slots are one byte,
// and a module reports a few dozen hardware parameters.
constexpr int kMaxNodeRows = 256;
constexpr size_t kMaxRecordsPerNode = 256;
constexpr size_t kMaxHardwareParametersPerNode = 256;
// How stored programs (images, bundles) are populated.
constexpr int kStoredProgramLogLevel = 3;

QVariantList rowsOf(const QVariantHash& tables, const char* table)
{
    return tables.value(QLatin1String(table)).toList();
}

QString key(const char* name)
{
    return QLatin1String(name);
}

struct NodeRecord
{
    NodeIdentity identity;
    AppVersions versions;
    AssetVersions assets;
    AngleSensors sensors;
};

AppSlot slotOf(const QVariantHash& row)
{
    AppSlot slot;
    slot.slot = uint8_t(unsignedOf(row, key("slot")));
    slot.applicationId = uint16_t(unsignedOf(row, key("id")));
    slot.major = uint8_t(unsignedOf(row, key("swVersionMajor")));
    slot.minor = uint8_t(unsignedOf(row, key("swVersionMinor")));
    slot.revision = uint16_t(unsignedOf(row, key("swVersionRev")));
    slot.build = uint16_t(unsignedOf(row, key("swVersionBuild")));
    slot.uncommitted = uint8_t(unsignedOf(row, key("uncommitted")));
    slot.notProductionRelease = uint8_t(unsignedOf(row, key("prototype")));
    slot.flags = (slot.major | slot.minor | slot.revision | slot.build) != 0 ? 1 : 0;
    return slot;
}

void setStamp(AppSlot& slot, const Stamp& stamp)
{
    slot.timeStampSeconds = stamp.seconds;
    slot.timeStampMilliseconds = stamp.milliseconds;
}

AngleSensor angleSensorOf(const QVariantHash& row)
{
    AngleSensor sensor;
    sensor.portPrefix = uint8_t(unsignedOf(row, key("portPrefix")));
    sensor.protocolVersion = uint8_t(unsignedOf(row, key("protocolVersion")));
    sensor.softwareMajor = uint8_t(unsignedOf(row, key("swVersionMajor")));
    sensor.softwareMinor = uint8_t(unsignedOf(row, key("swVersionMinor")));
    sensor.softwareRevision = uint8_t(unsignedOf(row, key("swVersionRevision")));
    sensor.notProductionRelease = uint8_t(unsignedOf(row, key("prototype")));
    sensor.hardwareVariant = uint16_t(unsignedOf(row, key("hwVariant")));
    sensor.hardwareMajor = uint8_t(unsignedOf(row, key("hwVersionMajor")));
    sensor.hardwareMinor = uint8_t(unsignedOf(row, key("hwVersionMinor")));
    sensor.manufactureYear = uint8_t(unsignedOf(row, key("manufactureYear")));
    sensor.manufactureMonth = uint8_t(unsignedOf(row, key("manufactureMonth")));
    sensor.serial = unsignedOf(row, key("serial"));
    return sensor;
}

NodeRecord nodeRecordOf(const QVariantHash& row)
{
    NodeRecord record;
    NodeIdentity& identity = record.identity;
    identity.nodeId = uint8_t(unsignedOf(row, key("id")));
    identity.cpuIndex = uint8_t(unsignedOf(row, key("cpuIndex")));
    identity.hardwareVariant = uint16_t(unsignedOf(row, key("nameHwVariant")));
    identity.moduleKey = uint8_t(unsignedOf(row, key("nameKey")));
    identity.manufactureYear = uint8_t(unsignedOf(row, key("manYear")));
    identity.manufactureMonth = uint8_t(unsignedOf(row, key("manMonth")));
    identity.serial = unsignedOf(row, key("manSerial"));
    AppVersions& versions = record.versions;
    versions.moduleType = uint16_t(unsignedOf(row, key("type")));
    versions.moduleKey = uint8_t(unsignedOf(row, key("key")));
    versions.description = textOf(row, key("desc"));
    versions.hardwareVariant = uint16_t(unsignedOf(row, key("hwVariant")));
    versions.hardwareVersionMajor = uint8_t(unsignedOf(row, key("hwVersionMajor")));
    versions.hardwareVersionMinor = uint16_t(unsignedOf(row, key("hwVersionMinor")));
    versions.appSlotsUsed = uint8_t(unsignedOf(row, key("appSlotsUsed")));
    versions.currentRunningApp = uint8_t(unsignedOf(row, key("currentApp")));
    return record;
}

// Each row goes to every record of its node id, converted once; rows of
// unknown nodes are dropped, and so are rows past a record's bound.
template <typename Item, typename Convert, typename ListOf>
void offerToNodes(const QVariantList& rows, std::vector<NodeRecord>& records, Convert convert, ListOf listOf)
{
    for (const QVariant& value : rows) {
        const QVariantHash row = value.toHash();
        const uint8_t nodeId = uint8_t(unsignedOf(row, key("nodeId")));
        std::optional<Item> item;
        for (NodeRecord& record : records) {
            std::vector<Item>& list = listOf(record);
            if (record.identity.nodeId != nodeId || list.size() >= kMaxRecordsPerNode)
                continue;
            if (!item)
                item = convert(row, nodeId);
            list.push_back(*item);
        }
    }
}

EventLogRecord eventLogRecordOf(const QVariantHash& row, const Stamp& stamp)
{
    EventLogRecord record;
    record.seconds = stamp.seconds;
    record.milliseconds = stamp.milliseconds;
    record.hardwareVariant = uint16_t(unsignedOf(row, key("moduleHwVariant")));
    record.moduleKey = uint8_t(unsignedOf(row, key("moduleKey")));
    record.manufactureYear = uint8_t(unsignedOf(row, key("manYear")));
    record.manufactureMonth = uint8_t(unsignedOf(row, key("manMonth")));
    record.serial = unsignedOf(row, key("serial"));
    const uint32_t state = unsignedOf(row, key("eventState"));
    record.shown = (state & 1u) != 0;
    record.firstPowerUp = (state & 2u) != 0;
    record.clockSet = (state & 4u) != 0;
    record.code = uint8_t(unsignedOf(row, key("code")));
    record.subcode = uint8_t(unsignedOf(row, key("subcode")));
    const QByteArray data = bytesOf(row, key("eventData"));
    record.data.assign(data.cbegin(), data.cend());
    return record;
}

} // namespace

bool System::openFile(const QString& path)
{
    KivoKCI image(path);
    return open(image);
}

bool System::open(KivoKCI& image)
{
    if (!image.isValid()) {
        if (image.contentDigestDiffers())
            qCWarning(logKivoCommon()).noquote()
                << kivoTag("Kivo::System::open", __LINE__)
                << QStringLiteral("%1 is damaged: its content does not match the digest stored in it")
                       .arg(image.path());
        return false;
    }
    QVariantHash tables;
    if (!image.readTables(tables))
        return false;
    const auto markRead = qScopeGuard([this] { setReadAttempted(); });

    setPath(image.path());
    setIsFile(true);
    emit nameChanged();

    readMeta(tables);
    const bool integerFirmwareStamps = image.firmwareTimeStampType() == QLatin1String("INTEGER");
    QHash<QString, qint64> firmwareStamps;
    if (integerFirmwareStamps)
        image.firmwareTimeStamps(firmwareStamps);
    readNodes(tables, integerFirmwareStamps, firmwareStamps);
    readHardwareParameters(tables);
    readActiveErrors(tables);
    const bool integerLogStamps = image.eventLogTimeStampType() == QLatin1String("INTEGER");
    QHash<KivoKCI::LogRecordKey, qint64> logStamps;
    if (integerLogStamps)
        image.eventLogTimeStamps(logStamps);
    readEventLogs(tables, integerLogStamps, logStamps);
    readStatistics(tables);
    return readParameterSet(tables);
}

void System::readMeta(const QVariantHash& tables)
{
    for (const QVariant& value : rowsOf(tables, "meta")) {
        const QVariantHash row = value.toHash();
        // A key that is no number reads as 0, which no meta value uses.
        switch (unsignedOf(row, key("key"))) {
        case 4: {
            const QString text = textOf(row, key("value"));
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_diagnosticsParameterText = text;
            break;
        }
        case 5: {
            const QByteArray bytes = bytesOf(row, key("value"));
            if (bytes.size() < kPackedTimestampSize)
                break;
            QDateTime time = makeUtcDateTime();
            fromPackedTimestamp(time, bytes.left(kPackedTimestampSize));
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_diagnosticsReadTime = time;
            break;
        }
        case 6: {
            const uint8_t state = uint8_t(unsignedOf(row, key("value")));
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_diagnosticsErrorState = state;
            break;
        }
        default:
            break;
        }
    }
}

void System::readNodes(const QVariantHash& tables, bool integerTimeStamps, const QHash<QString, qint64>& timeStamps)
{
    std::vector<NodeRecord> records;
    for (const QVariant& value : rowsOf(tables, "node")) {
        if (int(records.size()) == kMaxNodeRows)
            break;
        records.push_back(nodeRecordOf(value.toHash()));
    }
    offerToNodes<AppSlot>(
        rowsOf(tables, "firmware"), records,
        [&](const QVariantHash& row, uint8_t nodeId) {
            AppSlot slot = slotOf(row);
            slot.supportsFug = uint8_t(unsignedOf(row, key("supportsFUG")));
            slot.fugVersion = uint8_t(unsignedOf(row, key("fugVersion")));
            if (integerTimeStamps) {
                const auto found = timeStamps.constFind(QStringLiteral("%1:%2").arg(nodeId).arg(slot.slot));
                setStamp(slot, found == timeStamps.cend() ? Stamp{} : stampFromInteger(found.value()));
            } else {
                setStamp(slot, stampFromBytes(bytesOf(row, key("rawTimeStamp"))));
            }
            return slot;
        },
        [](NodeRecord& record) -> std::vector<AppSlot>& { return record.versions.applications; });
    offerToNodes<AppSlot>(
        rowsOf(tables, "assets"), records,
        [](const QVariantHash& row, uint8_t) {
            AppSlot slot = slotOf(row);
            setStamp(slot, stampFromBytes(bytesOf(row, key("rawTimeStamp"))));
            return slot;
        },
        [](NodeRecord& record) -> std::vector<AppSlot>& { return record.assets.assets; });
    offerToNodes<AngleSensor>(
        rowsOf(tables, "angle_sensor"), records, [](const QVariantHash& row, uint8_t) { return angleSensorOf(row); },
        [](NodeRecord& record) -> std::vector<AngleSensor>& { return record.sensors.sensors; });
    for (NodeRecord& record : records) {
        addNode(std::make_shared<Node>(record.identity, std::make_shared<const AppVersions>(std::move(record.versions)),
                                       std::make_shared<const AssetVersions>(std::move(record.assets)),
                                       std::make_shared<const AngleSensors>(std::move(record.sensors))));
    }
}

void System::readHardwareParameters(const QVariantHash& tables)
{
    const Nodes nodes = nodeSnapshot();
    std::vector<size_t> added(nodes.size(), 0);
    for (const QVariant& value : rowsOf(tables, "hw_parameters")) {
        const QVariantHash row = value.toHash();
        const uint8_t nodeId = uint8_t(unsignedOf(row, key("nodeId")));
        std::shared_ptr<FactoryParameter> parameter;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::shared_ptr<Node>& node = nodes[i];
            if (node->nodeId() != nodeId || added[i] == kMaxHardwareParametersPerNode)
                continue;
            ++added[i];
            // Nodes that share an id share the one parameter.
            if (!parameter)
                parameter = std::make_shared<FactoryParameter>(
                    std::make_pair(unsignedOf(row, key("id")) & 0xFFFFu, unsignedOf(row, key("value"))));
            node->addHardwareParameter(parameter);
        }
    }
}

void System::readActiveErrors(const QVariantHash& tables)
{
    std::vector<std::shared_ptr<ActiveError>> errors;
    for (const QVariant& value : rowsOf(tables, "error_state")) {
        const QVariantHash row = value.toHash();
        ActiveErrorRecord record;
        record.code = uint8_t(unsignedOf(row, key("code")));
        record.subcode = uint8_t(unsignedOf(row, key("subcode")));
        record.nodeAddress = uint8_t(unsignedOf(row, key("nodeAddress")));
        errors.push_back(std::make_shared<ActiveError>(record, findNodeById(record.nodeAddress)));
    }
    setActiveErrors(std::move(errors), true);
}

void System::readEventLogs(const QVariantHash& tables, bool integerTimeStamps,
                           const QHash<KivoKCI::LogRecordKey, qint64>& timeStamps)
{
    std::vector<std::shared_ptr<SystemLog>> eventEntries;
    std::vector<std::shared_ptr<SystemLog>> errorEntries;
    const QDateTime now = QDateTime::currentDateTime();
    for (const QVariant& value : rowsOf(tables, "event_log")) {
        const QVariantHash row = value.toHash();
        const uint32_t logType = unsignedOf(row, key("logType"));
        if (logType != 1 && logType != 2)
            continue;
        // The whole sort order: logs run past 256 records.
        const int sortOrder = signedOf(row, key("sortOrder"));
        Stamp stamp;
        if (integerTimeStamps) {
            const auto found = timeStamps.constFind({int(logType), sortOrder});
            stamp = found == timeStamps.cend() ? Stamp{} : stampFromInteger(found.value());
        } else {
            stamp = stampFromBytes(bytesOf(row, key("rawTimeStamp")));
        }
        auto entry = std::make_shared<SystemLog>(eventLogRecordOf(row, stamp), sortOrder, now);
        (logType == 2 ? eventEntries : errorEntries).push_back(std::move(entry));
    }
    setEventLog(std::move(eventEntries), true);
    setErrorLog(std::move(errorEntries));
}

void System::readStatistics(const QVariantHash& tables)
{
    std::vector<std::shared_ptr<Statistic>> statistics;
    for (const QVariant& value : rowsOf(tables, "statistic")) {
        const QVariantHash row = value.toHash();
        statistics.push_back(std::make_shared<Statistic>(unsignedOf(row, key("statId")), unsignedOf(row, key("value"))));
    }
    setStatistics(std::move(statistics));
}

bool System::readParameterSet(const QVariantHash& tables)
{
    const std::vector<KivoComms::ScalarParameter> scalars = scalarParameterValuesFromRows(rowsOf(tables, "scalar"));
    const std::vector<KivoComms::BlobParameter> blobs = blobParameterValuesFromRows(rowsOf(tables, "blob"));
    const std::shared_ptr<ParameterSet> set = ParameterSet::create(napiTableFromRows(blobs));
    if (!set)
        return false;
    // An image holds no store directory of its own.
    if (set->populate(scalars, blobs, KivoComms::Blobs::CentralDirectory(), kStoredProgramLogLevel))
        setParameterSet(set);
    else
        setInvalidParameterSet(set);
    return true;
}

} // namespace Kivo
