// System: the tables of a configuration image and the save to a file.
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/ImageParameterRows.h"
#include "KivoCommon/system/ImageRowValues.h"
#include "KivoCommon/system/System.h"

namespace Kivo {

namespace {

// Stored under meta key 1; readMeta does not look at it when an image is opened.
constexpr int kImageFormat = 2;
// The configuration log goes into an image only from chairs whose log feature is at this version.
constexpr int kConfigurationLogFeatureVersion = 2;

using Row = QVariantHash;

// Keeps large 32-bit numbers such as serials positive: 3000000000 stored as a signed int would
// turn into -1294967296.
QVariant unsignedValue(uint32_t value)
{
    return QVariant(uint(value));
}

Row metaRow(int key, const QVariant& value)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}};
}

// The key numbers are part of the file format. Keys 4, 5 and 6 are the ones readMeta takes back,
// so its switch and this list must change together.
QVariantList metaRows(const System& system)
{
    // There may be no core API object; the writer's name is then stored empty and the save goes
    // on.
    const KivoCoreAPI* core = kivoCoreApi();
    const QString writer = core ? core->applicationIdentifier() : QString();
    const QDateTime readTime = system.diagnosticsReadTime();
    // An unset read time packs as the epoch, which a reader would take for a
    // diagnostics read; an empty value it ignores.
    const QByteArray readStamp = readTime.isValid() ? toPackedTimestamp(readTime) : QByteArray("", 0);
    return {metaRow(1, kImageFormat),
            metaRow(2, toPackedTimestamp(QDateTime::currentDateTimeUtc())),
            metaRow(3, writer.toUtf8()),
            metaRow(4, system.diagnosticsParameterText().toUtf8()),
            metaRow(5, readStamp),
            metaRow(6, int(system.diagnosticsErrorState())),
            metaRow(7, 0)};
}

// The counterpart of eventLogRecordOf. Log type and sort order come from outside the record and
// are written as columns of their own, because together they identify a record when stamps are
// looked up on reading.
Row eventLogRow(int logType, const SystemLog& entry)
{
    const EventLogRecord& record = entry.record();
    // A record without a time still gets a full-size stamp, the packed form of an invalid
    // QDateTime, and not an empty value as the meta read time does.
    const QByteArray stamp = record.hasTimeStamp ? ImageRowValues::stampBytes(record.seconds, record.milliseconds)
                                                 : toPackedTimestamp(QDateTime());
    // Uses the bits eventLogRecordOf tests: a record that is shown with the clock set, but is no
    // first power-up, gives 1 | 4 = 5.
    const int state = (record.shown ? 1 : 0) | (record.firstPowerUp ? 2 : 0) | (record.clockSet ? 4 : 0);
    return {{QStringLiteral("log_type"), logType},
            {QStringLiteral("sort_order"), entry.sortOrder()},
            {QStringLiteral("hw_variant"), int(record.hardwareVariant)},
            {QStringLiteral("module_key"), int(record.moduleKey)},
            {QStringLiteral("manufacture_year"), int(record.manufactureYear)},
            {QStringLiteral("manufacture_month"), int(record.manufactureMonth)},
            {QStringLiteral("serial"), unsignedValue(record.serial)},
            {QStringLiteral("code"), int(record.code)},
            {QStringLiteral("subcode"), int(record.subcode)},
            {QStringLiteral("time_stamp"), stamp},
            {QStringLiteral("state"), state},
            {QStringLiteral("event_specific"),
             QByteArray(reinterpret_cast<const char*>(record.data.data()), int(record.data.size()))}};
}

// Appends to the rows already there, so several logs can go into the one event_log table, told
// apart by logType. It walks a snapshot of the log and expects no null entries in it.
void addLogRows(int logType, const Container<SystemLog>& log, QVariantList& rows)
{
    for (const std::shared_ptr<SystemLog>& entry : log.snapshot())
        rows << eventLogRow(logType, *entry);
}

// Serves both firmware and asset slots. The slot's flags are not written, because slotOf derives
// them again from the version numbers.
Row slotRow(uint8_t nodeId, const AppSlot& slot, bool withUpgradeFields)
{
    Row row{{QStringLiteral("node_id"), int(nodeId)},
            {QStringLiteral("slot"), int(slot.slot)},
            {QStringLiteral("app_id"), int(slot.applicationId)},
            {QStringLiteral("sw_version_major"), int(slot.major)},
            {QStringLiteral("sw_version_minor"), int(slot.minor)},
            {QStringLiteral("sw_version_rev"), int(slot.revision)},
            {QStringLiteral("sw_version_build"), int(slot.build)},
            {QStringLiteral("uncommitted"), slot.uncommitted != 0},
            {QStringLiteral("not_production_release"), slot.notProductionRelease != 0},
            {QStringLiteral("time_stamp"),
             ImageRowValues::stampBytes(slot.timeStampSeconds, slot.timeStampMilliseconds)}};
    // Firmware rows alone carry these two columns, matching readNodes, which looks them up only in
    // the firmware table.
    if (withUpgradeFields) {
        row.insert(QStringLiteral("fug_version"), int(slot.fugVersion));
        row.insert(QStringLiteral("supports_fug"), slot.supportsFug != 0);
    }
    return row;
}

// The counterpart of angleSensorOf: a field added to one has to be added to the other, or it is
// lost between saving and opening.
Row angleSensorRow(uint8_t nodeId, const AngleSensor& sensor)
{
    return {{QStringLiteral("node_id"), int(nodeId)},
            {QStringLiteral("port_prefix"), int(sensor.portPrefix)},
            {QStringLiteral("protocol_version"), int(sensor.protocolVersion)},
            {QStringLiteral("sw_version_major"), int(sensor.softwareMajor)},
            {QStringLiteral("sw_version_minor"), int(sensor.softwareMinor)},
            {QStringLiteral("sw_version_revision"), int(sensor.softwareRevision)},
            {QStringLiteral("not_production_release"), sensor.notProductionRelease != 0},
            {QStringLiteral("hw_variant"), int(sensor.hardwareVariant)},
            {QStringLiteral("hw_version_major"), int(sensor.hardwareMajor)},
            {QStringLiteral("hw_version_minor"), int(sensor.hardwareMinor)},
            {QStringLiteral("manufacture_year"), int(sensor.manufactureYear)},
            {QStringLiteral("manufacture_month"), int(sensor.manufactureMonth)},
            {QStringLiteral("serial"), unsignedValue(sensor.serial)}};
}

// Takes the identity from the node and the rest from the version record, so hardware variant and
// module key appear twice: with the prefix name_ from the node and with vi_ from the versions. The
// record may be a default one, when the node has no version information.
Row nodeRow(const Node& node, const AppVersions& versions)
{
    // The name KivoQDX gives for the variant comes first, and the description held in the version
    // record is used only if that name is empty. Saving an opened image can therefore change the
    // stored description.
    QString description = KivoQDX::instance().variantShortName(versions.hardwareVariant);
    if (description.isEmpty())
        description = versions.description;
    return {{QStringLiteral("node_id"), int(node.nodeId())},
            {QStringLiteral("name_hw_variant"), int(node.nameHardwareVariant())},
            {QStringLiteral("name_module_key"), int(node.nameModuleKey())},
            {QStringLiteral("manufacture_year"), int(node.manufactureYear())},
            {QStringLiteral("manufacture_month"), int(node.manufactureMonth())},
            {QStringLiteral("serial"), unsignedValue(node.serial())},
            {QStringLiteral("module_type"), int(versions.moduleType)},
            {QStringLiteral("vi_module_key"), int(versions.moduleKey)},
            {QStringLiteral("module_description"), description},
            {QStringLiteral("vi_hw_variant"), int(versions.hardwareVariant)},
            {QStringLiteral("hw_version_major"), int(versions.hardwareVersionMajor)},
            {QStringLiteral("hw_version_minor"), int(versions.hardwareVersionMinor)},
            {QStringLiteral("cpu_index"), int(node.cpuIndex())},
            {QStringLiteral("app_slots_used"), int(versions.appSlotsUsed)},
            {QStringLiteral("current_running_app"), int(versions.currentRunningApp)}};
}

// Collects the rows of five tables during a single walk over the nodes, so the rows of each table
// stay in node order.
struct NodeTables
{
    QVariantList hardwareParameters;
    QVariantList firmware;
    QVariantList assets;
    QVariantList angleSensors;
    QVariantList nodes;
};

// Adds one node's share to each of the five lists. Missing version, asset or sensor records are
// accepted and simply add no rows to their tables.
void addNodeRows(const Node& node, NodeTables& tables)
{
    const uint8_t id = node.nodeId();
    for (const std::shared_ptr<FactoryParameter>& parameter : node.hardwareParameters()) {
        // Empty pointers in the list are skipped. The id is limited to 16 bits, the width
        // readHardwareParameters keeps.
        if (parameter)
            tables.hardwareParameters << Row{{QStringLiteral("id"), int(parameter->id() & 0xFFFFu)},
                                             {QStringLiteral("node_id"), int(id)},
                                             {QStringLiteral("value"), unsignedValue(parameter->rawValue())}};
    }
    const std::shared_ptr<const AppVersions> versions = node.versionInfo();
    // Stands in when the node has no version information, so that the node still gets its row. It
    // is declared at function level because info may refer to it until nodeRow is called at the
    // end.
    const AppVersions none;
    const AppVersions& info = versions ? *versions : none;
    for (const AppSlot& slot : info.applications)
        tables.firmware << slotRow(id, slot, true);
    if (const std::shared_ptr<const AssetVersions> assets = node.assetRecord()) {
        for (const AppSlot& slot : assets->assets)
            tables.assets << slotRow(id, slot, false);
    }
    if (const std::shared_ptr<const AngleSensors> sensors = node.angleSensorRecord()) {
        for (const AngleSensor& sensor : sensors->sensors)
            tables.angleSensors << angleSensorRow(id, sensor);
    }
    tables.nodes << nodeRow(node, info);
}

} // namespace

// Gathers the whole system as table name to list of rows, without touching a file; writeToFile
// passes the result to the image. Lists and nodes are read through snapshots, so the walks do not
// run over the live containers.
QVariantHash System::toDict() const
{
    QVariantList scalars;
    QVariantList blobs;
    // Falls back on the set that could not be populated, so its parameters are still offered for
    // the image. With neither set present, the scalar and blob tables are written empty.
    std::shared_ptr<ParameterSet> set = parameterSet();
    if (!set)
        set = invalidParameterSet();
    if (set)
        addImageParameterRows(*set, scalars, blobs);

    QVariantList statistics;
    for (const std::shared_ptr<Statistic>& statistic : m_statistics->snapshot()) {
        // Statistics that report themselves empty get no row, so after reopening they are absent
        // from the list.
        if (!statistic->isEmpty())
            statistics << Row{{QStringLiteral("stat_id"), unsignedValue(statistic->id())},
                              {QStringLiteral("value"), unsignedValue(statistic->rawValue())}};
    }

    QVariantList logs;
    // The numbers must agree with readEventLogs: 2 for events, 1 for errors. Type 3, the
    // configuration log, is added only at exactly the log feature version named above; a higher
    // version does not qualify.
    addLogRows(2, *m_eventLog, logs);
    addLogRows(1, *m_errorLog, logs);
    if (featureVersion()->logFeatureVersion() == kConfigurationLogFeatureVersion)
        addLogRows(3, *m_configurationLog, logs);

    QVariantList errors;
    for (const std::shared_ptr<ActiveError>& error : m_activeErrors->snapshot()) {
        const std::shared_ptr<Node> node = error->node();
        // The row's address is taken from the node, so an error without one cannot be written and
        // is left out.
        if (!node)
            continue;
        // The raw code holds two numbers: the low byte is the code and the bits above it the
        // subcode. A raw code of 0x0312 gives code 18 and subcode 3, which readActiveErrors reads
        // back as separate fields.
        errors << Row{{QStringLiteral("node_address"), int(node->nodeId())},
                      {QStringLiteral("extra"), 0},
                      {QStringLiteral("code"), int(error->rawCode() & 0xFF)},
                      {QStringLiteral("subcode"), int(error->rawCode() >> 8)}};
    }

    NodeTables nodeTables;
    for (const std::shared_ptr<Node>& node : nodeSnapshot())
        addNodeRows(*node, nodeTables);

    // All eleven tables are present even when they have no rows. The names are those rowsOf is
    // asked for on opening, and a name that differed would read as an empty table there.
    return {{QStringLiteral("scalar"), scalars},
            {QStringLiteral("blob"), blobs},
            {QStringLiteral("meta"), metaRows(*this)},
            {QStringLiteral("node"), nodeTables.nodes},
            {QStringLiteral("firmware"), nodeTables.firmware},
            {QStringLiteral("assets"), nodeTables.assets},
            {QStringLiteral("angle_sensor"), nodeTables.angleSensors},
            {QStringLiteral("error_state"), errors},
            {QStringLiteral("event_log"), logs},
            {QStringLiteral("statistic"), statistics},
            {QStringLiteral("hw_parameters"), nodeTables.hardwareParameters}};
}

// Builds a new image from the current state and uses the target path only in the last step, so a
// failure before that does not touch an existing file. Each failure is logged and returns false
// with the system's path and saved marks unchanged.
bool System::writeToFile(const QString& path)
{
    const char* const function = "Kivo::System::writeToFile";
    // An empty argument means saving to the system's own path; if that is empty too, there is
    // nowhere to write and the call fails.
    const QString target = path.isEmpty() ? this->path() : path;
    if (target.isEmpty()) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 1370) << "filename is empty";
        return false;
    }
    const QVariantHash tables = toDict();
    KivoKCI image;
    if (!image.isValid()) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 1379) << "could not open kci file";
        return false;
    }
    if (!image.writeTables(tables)) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 1383) << "could not write kci file";
        return false;
    }
    if (!image.saveAs(target)) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(function, 1388) << "could not save the kci file";
        return false;
    }
    // A system that came from a file now belongs to the new path, and its parameters count as
    // saved. For any other system the file is just an exported copy, so path and unsaved marks
    // stay as they are. This has to follow saveAs, or a failed save would hide unsaved changes.
    if (isFile()) {
        if (const std::shared_ptr<ParameterSet> set = parameterSet())
            set->markAllSaved();
        // Set before the signal, so that a directly called slot reads the new path.
        setPath(target);
        emit nameChanged();
    }
    return true;
}

} // namespace Kivo
