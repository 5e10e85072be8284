// System: opening a configuration image.
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/files/KivoKCI.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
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
// Applies to each list of a record on its own: firmware slots, asset slots and angle sensors. Even
// when all 256 node rows carry the same id, one kind of item comes to 256 x 256 = 65536 entries at
// most, however many rows the file holds.
constexpr size_t kMaxRecordsPerNode = 256;
// Counted per node in readHardwareParameters, since those parameters go straight to finished nodes
// and not through a NodeRecord list.
constexpr size_t kMaxHardwareParametersPerNode = 256;
// How stored programs (images, bundles) are populated.
constexpr int kStoredProgramLogLevel = 3;

// A table of the image, empty when the image lacks it. The image has a
// dozen tables: a walk over them costs less than a string made of the name.
const QueryRows& rowsOf(const QueryTables& tables, const char* table)
{
    // The function returns a reference, so the empty result has to outlive the call; one shared
    // object serves every missing table, and a reader's row loop then runs zero times.
    static const QueryRows none;
    const QLatin1String name(table);
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (it.key() == name)
            return it.value();
    }
    return none;
}

// One row of a table; its fields are read by the column indexes its reader
// took from the table once.
class Row
{
public:
    // Takes no copy of the table and checks no bounds; the readers pass row numbers below
    // rowCount().
    Row(const QueryRows& rows, int row)
        : m_rows(rows)
        , m_row(row)
    {
    }
    uint32_t number(int column) const { return unsignedOf(m_rows.value(m_row, column)); }
    int32_t signedNumber(int column) const { return signedOf(m_rows.value(m_row, column)); }
    QByteArray bytes(int column) const { return bytesOf(m_rows.value(m_row, column)); }
    QString text(int column) const { return textOf(m_rows.value(m_row, column)); }

private:
    // A reference, so a Row must not outlive its table. The readers make one per loop turn, over
    // tables that open() holds until all reading is done.
    const QueryRows& m_rows;
    int m_row;
};

// Searches by name, so readers call it once per table and keep the index for all rows. They use
// the index untested: readMeta counts on a missing key column reading as 0.
int column(const QueryRows& rows, const char* name)
{
    return rows.column(QLatin1String(name));
}

// One node while it is being gathered. The node table gives the identity and the version fields,
// three other tables then append to the lists, and readNodes at last moves the parts into a Node.
// Until then the record stays changeable, while the Node receives shared const parts.
struct NodeRecord
{
    NodeIdentity identity;
    AppVersions versions;
    AssetVersions assets;
    AngleSensors sensors;
};

// The columns an application slot is read from (firmware and assets).
struct SlotColumns
{
    explicit SlotColumns(const QueryRows& rows)
        : slot(column(rows, "slot"))
        , id(column(rows, "id"))
        , major(column(rows, "swVersionMajor"))
        , minor(column(rows, "swVersionMinor"))
        , revision(column(rows, "swVersionRev"))
        , build(column(rows, "swVersionBuild"))
        , uncommitted(column(rows, "uncommitted"))
        , prototype(column(rows, "prototype"))
        , stamp(column(rows, "rawTimeStamp"))
    {
    }
    int slot, id, major, minor, revision, build, uncommitted, prototype, stamp;
};

// Fills what firmware and asset rows have in common. The time stamp and the FUG fields are left to
// the caller, because the stamp's source differs between the tables. Numbers are cut to the
// field's width, so a slot of 300 becomes 44.
AppSlot slotOf(const Row& row, const SlotColumns& c)
{
    AppSlot slot;
    slot.slot = uint8_t(row.number(c.slot));
    slot.applicationId = uint16_t(row.number(c.id));
    slot.major = uint8_t(row.number(c.major));
    slot.minor = uint8_t(row.number(c.minor));
    slot.revision = uint16_t(row.number(c.revision));
    slot.build = uint16_t(row.number(c.build));
    slot.uncommitted = uint8_t(row.number(c.uncommitted));
    slot.notProductionRelease = uint8_t(row.number(c.prototype));
    // Derived, not read from the table: 1 when any part of the version is set, else 0. Version
    // 0.0.0 build 7 gives 1, and 0.0.0 build 0 gives 0. The test uses the fields after narrowing,
    // so it has to come after they are assigned.
    slot.flags = (slot.major | slot.minor | slot.revision | slot.build) != 0 ? 1 : 0;
    return slot;
}

// Kept apart from slotOf because the stamp may come either from the row's bytes or from a map of
// integers read separately.
void setStamp(AppSlot& slot, const Stamp& stamp)
{
    slot.timeStampSeconds = stamp.seconds;
    slot.timeStampMilliseconds = stamp.milliseconds;
}

// Has its own column list because the names differ from those of an application slot: the revision
// is "swVersionRevision" here and "swVersionRev" there.
struct AngleSensorColumns
{
    explicit AngleSensorColumns(const QueryRows& rows)
        : portPrefix(column(rows, "portPrefix"))
        , protocolVersion(column(rows, "protocolVersion"))
        , major(column(rows, "swVersionMajor"))
        , minor(column(rows, "swVersionMinor"))
        , revision(column(rows, "swVersionRevision"))
        , prototype(column(rows, "prototype"))
        , hardwareVariant(column(rows, "hwVariant"))
        , hardwareMajor(column(rows, "hwVersionMajor"))
        , hardwareMinor(column(rows, "hwVersionMinor"))
        , year(column(rows, "manufactureYear"))
        , month(column(rows, "manufactureMonth"))
        , serial(column(rows, "serial"))
    {
    }
    int portPrefix, protocolVersion, major, minor, revision, prototype, hardwareVariant, hardwareMajor, hardwareMinor,
        year, month, serial;
};

// The software revision is kept to 8 bits here, against 16 bits for an application slot; the
// serial keeps all 32 bits.
AngleSensor angleSensorOf(const Row& row, const AngleSensorColumns& c)
{
    AngleSensor sensor;
    sensor.portPrefix = uint8_t(row.number(c.portPrefix));
    sensor.protocolVersion = uint8_t(row.number(c.protocolVersion));
    sensor.softwareMajor = uint8_t(row.number(c.major));
    sensor.softwareMinor = uint8_t(row.number(c.minor));
    sensor.softwareRevision = uint8_t(row.number(c.revision));
    sensor.notProductionRelease = uint8_t(row.number(c.prototype));
    sensor.hardwareVariant = uint16_t(row.number(c.hardwareVariant));
    sensor.hardwareMajor = uint8_t(row.number(c.hardwareMajor));
    sensor.hardwareMinor = uint8_t(row.number(c.hardwareMinor));
    sensor.manufactureYear = uint8_t(row.number(c.year));
    sensor.manufactureMonth = uint8_t(row.number(c.month));
    sensor.serial = row.number(c.serial);
    return sensor;
}

// A node row carries the hardware variant and the module key twice: nameHwVariant and nameKey go
// to the identity, hwVariant and key to the version record. They are separate values and must not
// be swapped.
struct NodeColumns
{
    explicit NodeColumns(const QueryRows& rows)
        : id(column(rows, "id"))
        , cpuIndex(column(rows, "cpuIndex"))
        , nameVariant(column(rows, "nameHwVariant"))
        , nameKey(column(rows, "nameKey"))
        , year(column(rows, "manYear"))
        , month(column(rows, "manMonth"))
        , serial(column(rows, "manSerial"))
        , type(column(rows, "type"))
        , key(column(rows, "key"))
        , description(column(rows, "desc"))
        , hardwareVariant(column(rows, "hwVariant"))
        , hardwareMajor(column(rows, "hwVersionMajor"))
        , hardwareMinor(column(rows, "hwVersionMinor"))
        , slotsUsed(column(rows, "appSlotsUsed"))
        , currentApp(column(rows, "currentApp"))
    {
    }
    int id, cpuIndex, nameVariant, nameKey, year, month, serial, type, key, description, hardwareVariant,
        hardwareMajor, hardwareMinor, slotsUsed, currentApp;
};

// Reads only the node row itself. The lists for applications, assets and sensors start empty and
// are filled by offerToNodes, which matches on identity.nodeId.
NodeRecord nodeRecordOf(const Row& row, const NodeColumns& c)
{
    NodeRecord record;
    NodeIdentity& identity = record.identity;
    identity.nodeId = uint8_t(row.number(c.id));
    identity.cpuIndex = uint8_t(row.number(c.cpuIndex));
    identity.hardwareVariant = uint16_t(row.number(c.nameVariant));
    identity.moduleKey = uint8_t(row.number(c.nameKey));
    identity.manufactureYear = uint8_t(row.number(c.year));
    identity.manufactureMonth = uint8_t(row.number(c.month));
    identity.serial = row.number(c.serial);
    AppVersions& versions = record.versions;
    versions.moduleType = uint16_t(row.number(c.type));
    versions.moduleKey = uint8_t(row.number(c.key));
    versions.description = row.text(c.description);
    versions.hardwareVariant = uint16_t(row.number(c.hardwareVariant));
    versions.hardwareVersionMajor = uint8_t(row.number(c.hardwareMajor));
    versions.hardwareVersionMinor = uint16_t(row.number(c.hardwareMinor));
    versions.appSlotsUsed = uint8_t(row.number(c.slotsUsed));
    versions.currentRunningApp = uint8_t(row.number(c.currentApp));
    return record;
}

// Each row goes to every record of its node id, converted once; rows of
// unknown nodes are dropped, and so are rows past a record's bound.
template <typename Item, typename Convert, typename ListOf>
void offerToNodes(const QueryRows& rows, std::vector<NodeRecord>& records, Convert convert, ListOf listOf)
{
    // The items' tables refer to their node by "nodeId", while the node table itself calls the
    // column "id".
    const int nodeIdColumn = column(rows, "nodeId");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Row row(rows, r);
        // Narrowed just as nodeRecordOf narrows the node's own id, so both sides compare alike:
        // 259 in both tables reads as 3 and still matches.
        const uint8_t nodeId = uint8_t(row.number(nodeIdColumn));
        // Stays empty until some record takes the row, so a row without a taker costs no
        // conversion.
        std::optional<Item> item;
        for (NodeRecord& record : records) {
            std::vector<Item>& list = listOf(record);
            // A full record is passed over before any conversion, and the search goes on, as
            // another record with the same id may still have room. Rows are offered in table
            // order, so the first 256 are the ones kept.
            if (record.identity.nodeId != nodeId || list.size() >= kMaxRecordsPerNode)
                continue;
            if (!item)
                item = convert(row, nodeId);
            // Copied and not moved, since a later record with the same node id may need the same
            // item.
            list.push_back(*item);
        }
    }
}

// The stamp column is used only when the image does not keep its log stamps as integers;
// readEventLogs makes that choice.
struct EventLogColumns
{
    explicit EventLogColumns(const QueryRows& rows)
        : logType(column(rows, "logType"))
        , sortOrder(column(rows, "sortOrder"))
        , hardwareVariant(column(rows, "moduleHwVariant"))
        , moduleKey(column(rows, "moduleKey"))
        , year(column(rows, "manYear"))
        , month(column(rows, "manMonth"))
        , serial(column(rows, "serial"))
        , state(column(rows, "eventState"))
        , code(column(rows, "code"))
        , subcode(column(rows, "subcode"))
        , data(column(rows, "eventData"))
        , stamp(column(rows, "rawTimeStamp"))
    {
    }
    int logType, sortOrder, hardwareVariant, moduleKey, year, month, serial, state, code, subcode, data, stamp;
};

// The caller resolves the stamp first and passes it in, so this function need not know which form
// the image uses. The log type and the sort order are no part of the record; readEventLogs handles
// them.
EventLogRecord eventLogRecordOf(const Row& row, const EventLogColumns& c, const Stamp& stamp)
{
    EventLogRecord record;
    record.seconds = stamp.seconds;
    record.milliseconds = stamp.milliseconds;
    record.hardwareVariant = uint16_t(row.number(c.hardwareVariant));
    record.moduleKey = uint8_t(row.number(c.moduleKey));
    record.manufactureYear = uint8_t(row.number(c.year));
    record.manufactureMonth = uint8_t(row.number(c.month));
    record.serial = row.number(c.serial);
    // Three flags packed in one number, laid out as eventLogRow writes them: 1 shown, 2 first
    // power-up, 4 clock set. A state of 5 is therefore shown with the clock set, but no first
    // power-up. Higher bits are ignored.
    const uint32_t state = row.number(c.state);
    record.shown = (state & 1u) != 0;
    record.firstPowerUp = (state & 2u) != 0;
    record.clockSet = (state & 4u) != 0;
    record.code = uint8_t(row.number(c.code));
    record.subcode = uint8_t(row.number(c.subcode));
    // Held in a local because both iterators must come from the same array; two calls of bytes()
    // would give two different ones.
    const QByteArray data = row.bytes(c.data);
    record.data.assign(data.cbegin(), data.cend());
    return record;
}

// A stored program's (id, value) words as ParameterRows takes them from
// table-dictionary rows: any value convertible to a number counts, and
// SQLite's signed 32-bit words keep their bits.
uint32_t storedWordOf(const QVariant& value)
{
    // Goes through 64 bits and then keeps the low 32, so a stored -2 becomes 4294967294, the word
    // it had before SQLite's signed form. A value that does not convert to a number gives 0.
    return uint32_t(value.toLongLong());
}

// Makes one record per row in table order. Rows with a repeated id are all passed on; nothing is
// merged or dropped here.
std::vector<KivoComms::ScalarParameter> scalarsOf(const QueryRows& rows)
{
    const int id = column(rows, "id");
    const int value = column(rows, "value");
    std::vector<KivoComms::ScalarParameter> records;
    records.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r)
        records.push_back({storedWordOf(rows.value(r, id)), storedWordOf(rows.value(r, value))});
    return records;
}

// Like scalarsOf, but the value is taken as bytes. A row with an empty value still yields a
// record, with an empty vector.
std::vector<KivoComms::BlobParameter> blobsOf(const QueryRows& rows)
{
    const int id = column(rows, "id");
    const int value = column(rows, "value");
    std::vector<KivoComms::BlobParameter> records;
    records.reserve(size_t(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QByteArray bytes = rows.value(r, value).toByteArray();
        records.push_back({storedWordOf(rows.value(r, id)), std::vector<uint8_t>(bytes.cbegin(), bytes.cend())});
    }
    return records;
}

} // namespace

// The image object lives only for this call, so open() has to take everything the system needs out
// of it before returning.
bool System::openFile(const QString& path)
{
    KivoKCI image(path);
    return open(image);
}

// Loads all tables into memory once, and the read functions then each take their part from that
// copy. A failure before the tables are loaded returns with no member of the system changed. After
// that point path, nodes, logs and statistics are set even when the result is false, because the
// parameter set is read last and alone decides the result.
bool System::open(KivoKCI& image)
{
    if (!image.isValid()) {
        // Only a digest mismatch gets a message here; an image that is invalid for another reason
        // just returns false.
        if (image.contentDigestDiffers())
            qCWarning(logKivoCommon()).noquote()
                << kivoTag("Kivo::System::open", __LINE__)
                << QStringLiteral("%1 is damaged: its content does not match the digest stored in it")
                       .arg(image.path());
        return false;
    }
    QueryTables tables;
    if (!image.readTables(tables))
        return false;
    // Armed only once the tables are loaded, and run on leaving the function, after the last
    // reader has finished. It also runs when readParameterSet returns false, so such a read counts
    // as attempted.
    const auto markRead = qScopeGuard([this] { setReadAttempted(); });

    // Path and file flag are set before the signal, so that a slot called directly from it already
    // sees the new values.
    setPath(image.path());
    setIsFile(true);
    emit nameChanged();

    readMeta(tables);
    // The declared type of the column decides where stamps come from. With INTEGER they are
    // fetched from the image as 64-bit numbers into a map keyed by node and slot; with any other
    // type the map stays empty and each row's bytes are used.
    const bool integerFirmwareStamps = image.firmwareTimeStampType() == QLatin1String("INTEGER");
    QHash<KivoKCI::SlotKey, qint64> firmwareStamps;
    if (integerFirmwareStamps)
        image.firmwareTimeStamps(firmwareStamps);
    // Has to run before the next two steps: hardware parameters are attached to nodes that already
    // exist, and active errors look their node up by id.
    readNodes(tables, integerFirmwareStamps, firmwareStamps);
    readHardwareParameters(tables);
    readActiveErrors(tables);
    // The same choice as for firmware, made separately because the two columns can be declared
    // differently within one image.
    const bool integerLogStamps = image.eventLogTimeStampType() == QLatin1String("INTEGER");
    QHash<KivoKCI::LogRecordKey, qint64> logStamps;
    if (integerLogStamps)
        image.eventLogTimeStamps(logStamps);
    readEventLogs(tables, integerLogStamps, logStamps);
    readStatistics(tables);
    return readParameterSet(tables);
}

// Takes back three of the values metaRows writes, under keys 4, 5 and 6; other keys are skipped.
// If a key occurs twice, the later usable row wins.
void System::readMeta(const QueryTables& tables)
{
    const QueryRows& rows = rowsOf(tables, "meta");
    // Older images name the key column "id": their rows read key 0 here.
    const int keyColumn = column(rows, "key");
    const int valueColumn = column(rows, "value");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Row row(rows, r);
        // A key that is no number reads as 0, which no meta value uses.
        switch (row.number(keyColumn)) {
        case 4: {
            const QString text = row.text(valueColumn);
            // The value is decoded before the lock is taken, so the mutex is held just for the
            // assignment. The other two cases do the same.
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_diagnosticsParameterText = text;
            break;
        }
        case 5: {
            const QByteArray bytes = row.bytes(valueColumn);
            // A value too short for a full stamp leaves the read time as it was. This is the way
            // an unset time comes back, since metaRows stores it as an empty value.
            if (bytes.size() < kPackedTimestampSize)
                break;
            QDateTime time = makeUtcDateTime();
            // Bytes beyond the packed size are cut off, so a longer value is still read by its
            // leading part.
            fromPackedTimestamp(time, bytes.left(kPackedTimestampSize));
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_diagnosticsReadTime = time;
            break;
        }
        case 6: {
            const uint8_t state = uint8_t(row.number(valueColumn));
            std::lock_guard<std::mutex> lock(m_valuesMutex);
            m_diagnosticsErrorState = state;
            break;
        }
        default:
            break;
        }
    }
}

// Works in three stages: node rows become records, the other tables are distributed over the
// records by node id, and the finished records become Nodes. The order matters, as a row offered
// before its record exists would be dropped.
void System::readNodes(const QueryTables& tables, bool integerTimeStamps,
                       const QHash<KivoKCI::SlotKey, qint64>& timeStamps)
{
    std::vector<NodeRecord> records;
    const QueryRows& nodeRows = rowsOf(tables, "node");
    const NodeColumns nodeColumns(nodeRows);
    // Stops at the bound and keeps the first 256 rows. Two rows with the same id make two records,
    // and both receive that id's firmware, assets and sensors.
    for (int r = 0; r < nodeRows.rowCount() && int(records.size()) < kMaxNodeRows; ++r)
        records.push_back(nodeRecordOf(Row(nodeRows, r), nodeColumns));

    const QueryRows& firmwareRows = rowsOf(tables, "firmware");
    const SlotColumns firmwareColumns(firmwareRows);
    // These two columns belong to firmware only, so they are looked up here and not in
    // SlotColumns, which asset rows share.
    const int supportsFug = column(firmwareRows, "supportsFUG");
    const int fugVersion = column(firmwareRows, "fugVersion");
    offerToNodes<AppSlot>(
        firmwareRows, records,
        [&](const Row& row, uint8_t nodeId) {
            AppSlot slot = slotOf(row, firmwareColumns);
            slot.supportsFug = uint8_t(row.number(supportsFug));
            slot.fugVersion = uint8_t(row.number(fugVersion));
            if (integerTimeStamps) {
                // The key uses the narrowed node id and slot. A slot without an entry in the map
                // gets a default Stamp, and the slot itself is kept.
                const auto found = timeStamps.constFind({nodeId, slot.slot});
                setStamp(slot, found == timeStamps.cend() ? Stamp{} : stampFromInteger(found.value()));
            } else {
                setStamp(slot, stampFromBytes(row.bytes(firmwareColumns.stamp)));
            }
            return slot;
        },
        [](NodeRecord& record) -> std::vector<AppSlot>& { return record.versions.applications; });

    const QueryRows& assetRows = rowsOf(tables, "assets");
    const SlotColumns assetColumns(assetRows);
    offerToNodes<AppSlot>(
        assetRows, records,
        [&](const Row& row, uint8_t) {
            AppSlot slot = slotOf(row, assetColumns);
            // The integerTimeStamps flag describes the firmware column alone, so asset stamps are
            // taken from the row's bytes whatever the flag says.
            setStamp(slot, stampFromBytes(row.bytes(assetColumns.stamp)));
            return slot;
        },
        [](NodeRecord& record) -> std::vector<AppSlot>& { return record.assets.assets; });

    const QueryRows& sensorRows = rowsOf(tables, "angle_sensor");
    const AngleSensorColumns sensorColumns(sensorRows);
    offerToNodes<AngleSensor>(
        sensorRows, records, [&](const Row& row, uint8_t) { return angleSensorOf(row, sensorColumns); },
        [](NodeRecord& record) -> std::vector<AngleSensor>& { return record.sensors.sensors; });

    // The lists must be complete by now, because the nodes get them as shared const records.
    // Moving them out is allowed since the records are not used again.
    for (NodeRecord& record : records) {
        addNode(std::make_shared<Node>(record.identity, std::make_shared<const AppVersions>(std::move(record.versions)),
                                       std::make_shared<const AssetVersions>(std::move(record.assets)),
                                       std::make_shared<const AngleSensors>(std::move(record.sensors))));
    }
}

// Works on the nodes already in the system, so it has to follow readNodes. A row whose node id
// matches none of them is dropped.
void System::readHardwareParameters(const QueryTables& tables)
{
    const Nodes nodes = nodeSnapshot();
    // One counter per entry of the snapshot, at the same index, so that nodes sharing an id are
    // still bounded separately.
    std::vector<size_t> added(nodes.size(), 0);
    const QueryRows& rows = rowsOf(tables, "hw_parameters");
    const int nodeIdColumn = column(rows, "nodeId");
    const int idColumn = column(rows, "id");
    const int valueColumn = column(rows, "value");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Row row(rows, r);
        const uint8_t nodeId = uint8_t(row.number(nodeIdColumn));
        // Created when the first node takes the row, so an unmatched row allocates nothing. The id
        // is cut to 16 bits, as addNodeRows does when writing, so 65537 becomes 1; the value keeps
        // its 32 bits.
        std::shared_ptr<FactoryParameter> parameter;
        for (size_t i = 0; i < nodes.size(); ++i) {
            const std::shared_ptr<Node>& node = nodes[i];
            if (node->nodeId() != nodeId || added[i] == kMaxHardwareParametersPerNode)
                continue;
            ++added[i];
            // Nodes that share an id share the one parameter.
            if (!parameter)
                parameter = std::make_shared<FactoryParameter>(
                    std::make_pair(row.number(idColumn) & 0xFFFFu, row.number(valueColumn)));
            node->addHardwareParameter(parameter);
        }
    }
}

// Makes an error from every row, whether or not a node with that address is found. Of these,
// toDict writes back only the errors that have a node.
void System::readActiveErrors(const QueryTables& tables)
{
    std::vector<std::shared_ptr<ActiveError>> errors;
    const QueryRows& rows = rowsOf(tables, "error_state");
    const int codeColumn = column(rows, "code");
    const int subcodeColumn = column(rows, "subcode");
    const int addressColumn = column(rows, "nodeAddress");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Row row(rows, r);
        ActiveErrorRecord record;
        record.code = uint8_t(row.number(codeColumn));
        record.subcode = uint8_t(row.number(subcodeColumn));
        record.nodeAddress = uint8_t(row.number(addressColumn));
        errors.push_back(std::make_shared<ActiveError>(record, findNodeById(record.nodeAddress)));
    }
    setActiveErrors(std::move(errors), true);
}

// Splits one table into two logs by its type column: 2 goes to the event log and 1 to the error
// log, the same numbers toDict uses. Both lists are built completely before they are handed over.
void System::readEventLogs(const QueryTables& tables, bool integerTimeStamps,
                           const QHash<KivoKCI::LogRecordKey, qint64>& timeStamps)
{
    std::vector<std::shared_ptr<SystemLog>> eventEntries;
    std::vector<std::shared_ptr<SystemLog>> errorEntries;
    // Taken once before the loop, so all entries of one read share the same reference time.
    const QDateTime now = QDateTime::currentDateTime();
    const QueryRows& rows = rowsOf(tables, "event_log");
    const EventLogColumns columns(rows);
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Row row(rows, r);
        const uint32_t logType = row.number(columns.logType);
        // Leaves out other types, among them the configuration log records that toDict writes as
        // type 3.
        if (logType != 1 && logType != 2)
            continue;
        // The whole sort order: logs run past 256 records.
        const int sortOrder = row.signedNumber(columns.sortOrder);
        Stamp stamp;
        if (integerTimeStamps) {
            // Both logs may use the same sort order, so the key needs the type as well: (1, 300)
            // and (2, 300) are different records. A record missing from the map is kept with a
            // default Stamp.
            const auto found = timeStamps.constFind({int(logType), sortOrder});
            stamp = found == timeStamps.cend() ? Stamp{} : stampFromInteger(found.value());
        } else {
            stamp = stampFromBytes(row.bytes(columns.stamp));
        }
        auto entry = std::make_shared<SystemLog>(eventLogRecordOf(row, columns, stamp), sortOrder, now);
        (logType == 2 ? eventEntries : errorEntries).push_back(std::move(entry));
    }
    setEventLog(std::move(eventEntries), true);
    setErrorLog(std::move(errorEntries));
}

// Each row becomes one statistic, in table order, with repeated ids kept.
void System::readStatistics(const QueryTables& tables)
{
    std::vector<std::shared_ptr<Statistic>> statistics;
    const QueryRows& rows = rowsOf(tables, "statistic");
    const int idColumn = column(rows, "statId");
    const int valueColumn = column(rows, "value");
    for (int r = 0; r < rows.rowCount(); ++r) {
        const Row row(rows, r);
        statistics.push_back(std::make_shared<Statistic>(row.number(idColumn), row.number(valueColumn)));
    }
    setStatistics(std::move(statistics));
}

// Returns false only when no set can be created at all, and open() passes that on as its own
// result. A set that was created but cannot be populated still counts as read and is kept as the
// invalid one.
bool System::readParameterSet(const QueryTables& tables)
{
    const std::vector<KivoComms::ScalarParameter> scalars = scalarsOf(rowsOf(tables, "scalar"));
    const std::vector<KivoComms::BlobParameter> blobs = blobsOf(rowsOf(tables, "blob"));
    // The blob rows are needed twice: first for the table the set is created with, then as content
    // for populate(). They are therefore converted before the set exists.
    const std::shared_ptr<ParameterSet> set = ParameterSet::create(napiTableFromRows(blobs));
    // Neither setter has been called at this point, so this call leaves the system's parameter
    // sets untouched.
    if (!set)
        return false;
    // An image holds no store directory of its own.
    if (set->populate(scalars, blobs, KivoComms::Blobs::CentralDirectory(), kStoredProgramLogLevel))
        setParameterSet(set);
    else
        setInvalidParameterSet(set);
    // True for both outcomes above. The invalid set remains available, and toDict falls back on it
    // when the image is saved again.
    return true;
}

} // namespace Kivo
