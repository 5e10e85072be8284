// Reading a chair profile from JSON. Every field is optional; a field left
// out keeps the value of a default-built ChairProfile. Numbers may be JSON
// numbers or texts ("0x01800006", "4096"); time stamps are ISO 8601 texts.
//
// {
//   "name": "Sample chair",
//   "mode": "normal" | "firmwareUpgrade",
//   "powered": true, "programmingLock": false, "clockOffsetMs": 0, "rebootMs": 500,
//   "staysInFirmwareUpgradeMode": false,
//   "unknownRequests": "status" | "silence",
//   "interface": { "protocol", "connectionManagement", "modeSwitch",
//                  "firmwareUpgrade", "programming", "diagnostics",
//                  "chairTuning", "statistics", "remoteData", "keyNode" },
//   "certificate": { "headerA", "headerB", "format", "accessLevel", "year",
//                    "month", "serial", "description" },
//   "heartbeat": { "diagnosticsSequence", "functionIndex", "activeUserFunction",
//                  "purpose", "prefix", "gyroState", "primaryInput" },
//   "nodes": [ { "id", "variant", "cpu", "key", "year", "month", "serial",
//                "nameManagement", "moduleType", "moduleKey", "description",
//                "protocol", "hardwareVersion": [major, minor], "currentSlot",
//                "applications": [ { "slot", "appId", "version": [major,
//                    minor, revision, build], "fugVersion", "fugSupport",
//                    "built" } ],
//                "hardwareParameters": { "<id>": value },
//                "napi": [[name, version]], "features": [[id, version]],
//                "featuresVersion", "liveDiagnostics": [values],
//                "assets": [ application records ],
//                "angleSensors": [ { "port", "protocol", "version": [major,
//                    minor, revision], "variant", "hardwareVersion", "year",
//                    "month", "serial" } ], "angleSensorsBusyOnce",
//                "firmwareGranularity": [alignment, multiple] } ],
//   "chairConfigs": [ { "slot" (1-8), "name" } ],
//   "logs": { "<log type>": [ { "time", "variant", "key", "year", "month",
//             "serial", "address", "code", "subcode", "state", "data": hex } ] },
//   "errors": [ { "code", "subcode", "address" } ],
//   "statistics": { "<id>": value },
//   "store": { "capacity", "writeParamsV2Only", "directoryVersion": [major, minor],
//              "napiTable": [ [[name, version]] ],
//              "objects": [ { "napi", "version", "kind", "ids": [base ids],
//                             "functions": [numbers] } ],
//              "scalars": { "<full id>": value }, "blobs": { "<full id>": hex } },
//   "registers": { "napiTable": [ [[name, version]] ], "tableTail": hex,
//                  "scalars": { "<full id>": value }, "blobs": { "<full id>": hex } }
// }
// A profile with "registers" is a controller of the register family.
// A value of the wrong type or out of range refuses the whole profile, with
// the field's path in the reason ("nodes[1].variant: ...").
#include "simulator/ChairProfile.h"
#include "simulator/ProfileJsonReader.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace KivoChairSim {

namespace {

using namespace KivoComms;
using namespace KivoComms::VersionInformation;

// Names one array element in an error path, counting from zero. Paths nest, so at("nodes", 1)
// gives "nodes[1]" and at("nodes[1].applications", 0) gives "nodes[1].applications[0]".
QString at(const QString& path, int index)
{
    return QStringLiteral("%1[%2]").arg(path).arg(index);
}

// Serves both a node's "applications" and its "assets", which share one record layout. It returns
// a record whatever it met on the way. What was refused is remembered in the reader, and
// fromJson() asks for it once at the end.
ApplicationRecord readApplication(ProfileJsonReader& in, const QJsonObject& o, const QString& path)
{
    ApplicationRecord record;
    in.read(o, "slot", path, record.slot);
    in.read(o, "appId", path, record.applicationId);
    in.read(o, "fugVersion", path, record.firmwareUpgradeVersion, 0, 63);
    // Set before the read, so an entry that leaves out "fugSupport" counts as supporting firmware
    // upgrade. Only an explicit false turns it off.
    record.supportsFirmwareUpgrade = true;
    in.readBool(o, "fugSupport", path, record.supportsFirmwareUpgrade);
    if (const auto version = in.tuple(o, "version", path, 4, 0xFFFF)) {
        record.softwareVersionMajor = uint8_t((*version)[0]);
        record.softwareVersionMinor = uint8_t((*version)[1]);
        record.softwareRevision = uint16_t((*version)[2] & 0x3FF);
        record.softwareBuild = uint16_t((*version)[3]);
    }
    in.readTime(o, "built", path, record.timeStamp);
    return record;
}

// The limits are bit widths rather than calendar or product rules: 15 is the top of four bits, 31
// of five and 0xFFFFF of twenty. A month of 0 or 13 is therefore accepted here.
AngleSensorEntry readAngleSensor(ProfileJsonReader& in, const QJsonObject& o, const QString& path)
{
    AngleSensorEntry sensor;
    in.read(o, "port", path, sensor.portPrefix);
    in.read(o, "protocol", path, sensor.protocolVersion, 0, 15);
    in.read(o, "variant", path, sensor.hardwareVariant);
    in.read(o, "year", path, sensor.manufactureYear, 0, 31);
    in.read(o, "month", path, sensor.manufactureMonth, 0, 15);
    in.read(o, "serial", path, sensor.serial, 0, 0xFFFFF);
    // The three numbers are taken together or not at all: without a tuple the record keeps all its
    // default version numbers. With the limit of 15, the casts to uint8_t lose nothing.
    if (const auto version = in.tuple(o, "version", path, 3, 15)) {
        sensor.softwareVersionMajor = uint8_t((*version)[0]);
        sensor.softwareVersionMinor = uint8_t((*version)[1]);
        sensor.softwareRevision = uint8_t((*version)[2]);
    }
    if (const auto hardware = in.tuple(o, "hardwareVersion", path, 2, 15)) {
        sensor.hardwareVersionMajor = uint8_t((*hardware)[0]);
        sensor.hardwareVersionMinor = uint8_t((*hardware)[1]);
    }
    return sensor;
}

// Needs node.name to be filled in already, because the variant and CPU index of the version record
// are copied from it at the end. readNode() calls it after reading the name for that reason.
void readNodeVersion(ProfileJsonReader& in, const QJsonObject& o, const QString& path, NodeProfile& node)
{
    NodeVersionRecord& version = node.version;
    in.read(o, "protocol", path, version.protocolVersion);
    in.read(o, "moduleType", path, version.moduleType, 0, 0x3FF);
    in.read(o, "moduleKey", path, version.moduleKey, 0, 63);
    in.readText(o, "description", path, version.description);
    in.read(o, "currentSlot", path, version.currentApplicationSlot);
    if (const auto hardware = in.tuple(o, "hardwareVersion", path, 2, 0x3FF)) {
        version.hardwareVersionMajor = uint8_t((*hardware)[0] & 0x3F);
        version.hardwareVersionMinor = uint16_t((*hardware)[1]);
    }
    const QJsonArray applications = in.array(o, "applications", path);
    for (int i = 0; i < applications.size(); ++i) {
        // The index goes into the path, so a reason can point at one application, as in
        // "nodes[0].applications[2]", instead of at the whole list.
        const QString itemPath = at(path + QStringLiteral(".applications"), i);
        version.applications.push_back(readApplication(in, in.object(applications.at(i), itemPath), itemPath));
    }
    // These three fields are derived, not read, so the version record cannot disagree with the
    // node's name or with its own application list. Two listed applications give
    // applicationSlotsUsed 2, whatever slot numbers they carry.
    version.hardwareVariant = node.name.hardwareVariant;
    version.cpuIndex = node.name.cpuIndex;
    version.applicationSlotsUsed = static_cast<uint8_t>(version.applications.size());
}

// Builds a node on its own and returns it by value; readChair() decides whether its id is already
// taken. The name comes first, then the version record that borrows from it, then the lists that
// stand alone.
NodeProfile readNode(ProfileJsonReader& in, const QJsonObject& o, const QString& path)
{
    NodeProfile node;
    in.read(o, "id", path, node.id);
    in.read(o, "variant", path, node.name.hardwareVariant);
    in.read(o, "cpu", path, node.name.cpuIndex);
    // The limits 7, 31, 15 and 0xFFFFF are the largest values of 3, 5, 4 and 20 bits. The log
    // records in readLogs() use the same limits for the same name fields, so widening one here
    // means widening it there too.
    in.read(o, "key", path, node.name.moduleKey, 0, 7);
    in.read(o, "year", path, node.name.manufactureYear, 0, 31);
    in.read(o, "month", path, node.name.manufactureMonth, 0, 15);
    in.read(o, "serial", path, node.name.serial, 0, 0xFFFFF);
    node.name.nameManagementSupported = true;
    in.readBool(o, "nameManagement", path, node.name.nameManagementSupported);
    readNodeVersion(in, o, path, node);

    const QJsonObject parameters = in.object(o.value(QLatin1String("hardwareParameters")),
                                             path + QStringLiteral(".hardwareParameters"));
    // The parameter id is the JSON key and therefore always a text, such as "12" or "0x0C". The
    // list follows the iteration order of the JSON object, not the numeric order of the ids, and
    // two spellings of one id give two entries.
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        const QString itemPath = path + QStringLiteral(".hardwareParameters.") + it.key();
        HardwareParameter parameter;
        // The fallback 0 only lets the loop go on when there is no usable number. It is not meant
        // as a real id or value, since a refused number makes fromJson() drop the whole profile.
        parameter.id = uint16_t(in.integer(it.key(), itemPath, 0, 0xFFFF).value_or(0));
        parameter.value = int32_t(in.integer(it.value(), itemPath, INT32_MIN, INT32_MAX).value_or(0));
        node.hardwareParameters.push_back(parameter);
    }
    // Each inner pair is [name, version]. The limit of 255 applies to both numbers, so the version
    // fits its single byte unchanged.
    for (const auto& pair : in.tuples(in.array(o, "napi", path), path + QStringLiteral(".napi"), 2, 255))
        node.napis.push_back({Blobs::NapiName(pair[0]), uint8_t(pair[1])});
    for (const auto& pair : in.tuples(in.array(o, "features", path), path + QStringLiteral(".features"), 2, 0xFFFF))
        node.features.push_back({uint16_t(pair[0]), uint8_t(pair[1])});
    in.read(o, "featuresVersion", path, node.featuresVersion);
    const QJsonArray diagnostics = in.array(o, "liveDiagnostics", path);
    // Each entry keeps its place in the list, because a value that cannot be used is filled with 0
    // instead of being skipped.
    for (int i = 0; i < diagnostics.size(); ++i)
        node.liveDiagnostics.push_back(
            uint16_t(in.integer(diagnostics.at(i), at(path + QStringLiteral(".liveDiagnostics"), i), 0, 0xFFFF)
                         .value_or(0)));
    const QJsonArray assets = in.array(o, "assets", path);
    for (int i = 0; i < assets.size(); ++i) {
        const QString itemPath = at(path + QStringLiteral(".assets"), i);
        node.assets.push_back(readApplication(in, in.object(assets.at(i), itemPath), itemPath));
    }
    const QJsonArray sensors = in.array(o, "angleSensors", path);
    for (int i = 0; i < sensors.size(); ++i) {
        const QString itemPath = at(path + QStringLiteral(".angleSensors"), i);
        node.angleSensors.push_back(readAngleSensor(in, in.object(sensors.at(i), itemPath), itemPath));
    }
    in.readBool(o, "angleSensorsBusyOnce", path, node.angleSensorsBusyOnce);
    // The two numbers are [alignment, multiple], in that order. Without the field the node keeps
    // the defaults of NodeProfile, 4 and 16.
    if (const auto granularity = in.tuple(o, "firmwareGranularity", path, 2, 0xFFFF)) {
        node.firmwareAlignment = uint16_t((*granularity)[0]);
        node.firmwareMultiple = uint16_t((*granularity)[1]);
    }
    return node;
}

// Writes straight into the profile's own InterfaceVersion through a reference, so a version number
// left out of the JSON stays as the default-built profile has it. The mode, power and lock flags
// are not taken from this object; readChair() reads them from the top level.
void readInterface(ProfileJsonReader& in, const QJsonObject& o, ChairProfile& profile)
{
    const QString path = QStringLiteral("interface");
    InterfaceVersion& v = profile.interface;
    in.read(o, "protocol", path, v.protocolVersion);
    in.read(o, "connectionManagement", path, v.connectionManagement);
    in.read(o, "modeSwitch", path, v.modeSwitch);
    in.read(o, "firmwareUpgrade", path, v.firmwareUpgrade);
    in.read(o, "programming", path, v.programming);
    in.read(o, "diagnostics", path, v.diagnostics);
    in.read(o, "chairTuning", path, v.chairTuning);
    in.read(o, "statistics", path, v.statistics);
    in.read(o, "remoteData", path, v.remoteData);
    in.read(o, "keyNode", path, v.bluetoothController);
}

void readCertificate(ProfileJsonReader& in, const QJsonObject& o, ChairProfile& profile)
{
    const QString path = QStringLiteral("certificate");
    in.read(o, "headerA", path, profile.certificateHeaderA);
    in.read(o, "headerB", path, profile.certificateHeaderB);
    DecodedCertificate& c = profile.certificate;
    in.read(o, "format", path, c.format);
    in.read(o, "accessLevel", path, c.accessLevel);
    in.read(o, "year", path, c.manufactureYear, 0, 31);
    in.read(o, "month", path, c.manufactureMonth, 0, 15);
    in.read(o, "serial", path, c.serial, 0, 0xFFFFF);
    in.readText(o, "description", path, c.description);
    // Makes the description exactly 16 long, whether or not the JSON gave one. "Chair" gets eleven
    // spaces after it, and a text of 20 loses its last four characters.
    c.description.resize(16, ' ');
}

// Two fields carry a validity flag that has no JSON key of its own, so the flags are worked out
// from which keys are present.
void readHeartbeat(ProfileJsonReader& in, const QJsonObject& o, ChairProfile& profile)
{
    const QString path = QStringLiteral("heartbeat");
    HeartbeatReply& h = profile.heartbeat;
    in.read(o, "diagnosticsSequence", path, h.diagnosticsSequence);
    in.read(o, "functionIndex", path, h.functionIndex);
    in.read(o, "activeUserFunction", path, h.activeUserFunction);
    in.read(o, "purpose", path, h.activeFunctionPurpose, 0, 255);
    in.read(o, "prefix", path, h.activeFunctionPrefix);
    in.read(o, "gyroState", path, h.gyroState, 0, 255);
    in.read(o, "primaryInput", path, h.primaryInputId);
    // Presence counts, not the value: "activeUserFunction": 0 is a valid function 0, while leaving
    // the key out marks the field as not valid. Both flags are assigned in every case, so a
    // profile without a heartbeat object ends up with both false.
    h.activeFunctionValid = o.contains(QLatin1String("activeUserFunction"));
    h.primaryInputValid = o.contains(QLatin1String("primaryInput"));
}

// Each key of the object is a log type from 1 to 255 and holds that type's events. Events are
// appended in document order, and two spellings of one type, such as "1" and "0x01", share one
// list.
void readLogs(ProfileJsonReader& in, const QJsonObject& logs, ChairProfile& profile)
{
    for (auto it = logs.begin(); it != logs.end(); ++it) {
        const QString path = QStringLiteral("logs.") + it.key();
        const int type = int(in.integer(it.key(), path, 1, 255).value_or(1));
        const QJsonArray events = it.value().toArray();
        for (int i = 0; i < events.size(); ++i) {
            const QString itemPath = at(path, i);
            const QJsonObject e = in.object(events.at(i), itemPath);
            EventRecord event;
            in.readTime(e, "time", itemPath, event.timeStamp);
            // Tells an event without a time from one whose time happens to equal the default
            // stamp. An event with no "time" is still kept, just marked as having no valid stamp.
            event.timeStampValid = e.contains(QLatin1String("time"));
            in.read(e, "variant", itemPath, event.nodeName.variant);
            in.read(e, "key", itemPath, event.nodeName.moduleKey, 0, 7);
            in.read(e, "year", itemPath, event.nodeName.manufactureYear, 0, 31);
            in.read(e, "month", itemPath, event.nodeName.manufactureMonth, 0, 15);
            in.read(e, "serial", itemPath, event.nodeName.serial, 0, 0xFFFFF);
            in.read(e, "address", itemPath, event.nodeName.address);
            in.read(e, "code", itemPath, event.code);
            in.read(e, "subcode", itemPath, event.subcode);
            in.readBool(e, "state", itemPath, event.state);
            // readBytes() is handed the value itself rather than the object and a key, so the
            // missing field has to be caught here. Without "data" the event keeps its default
            // bytes.
            if (e.contains(QLatin1String("data")))
                in.readBytes(e.value(QLatin1String("data")), itemPath + QStringLiteral(".data"), event.data);
            // The map entry comes into being with its first event, so a log type with an empty
            // list does not appear in profile.logs at all.
            profile.logs[type].push_back(event);
        }
    }
}

// Format 1, then each vector's count and (name, version) pairs.
ByteVector readNapiTable(ProfileJsonReader& in, const QJsonObject& o, const QString& path)
{
    // Example: [[[1, 2], [3, 4]], [[5, 6]]] holds two vectors and becomes 01 02, then 02 01 02 03
    // 04, then 01 05 06. An empty table becomes 01 00. Each count takes one byte, so neither the
    // table nor a vector may hold more than 255 items.
    const QJsonArray table = in.array(o, "napiTable", path);
    ByteVector blob{0x01, static_cast<uint8_t>(table.size())};
    for (int i = 0; i < table.size(); ++i) {
        const auto pairs = in.tuples(table.at(i).toArray(), at(path + QStringLiteral(".napiTable"), i), 2, 255);
        blob.push_back(static_cast<uint8_t>(pairs.size()));
        for (const auto& pair : pairs)
            blob.insert(blob.end(), {uint8_t(pair[0]), uint8_t(pair[1])});
    }
    return blob;
}

// Shared by the store and the register bank, which keep their values in maps of the same shape. It
// adds to maps that may already have entries, and a listed id replaces the entry it finds.
void readValues(ProfileJsonReader& in, const QJsonObject& o, const QString& path,
                std::map<uint32_t, uint32_t>& scalarValues, std::map<uint32_t, ByteVector>& blobValues)
{
    const QJsonObject scalars = in.object(o.value(QLatin1String("scalars")), path + QStringLiteral(".scalars"));
    for (auto it = scalars.begin(); it != scalars.end(); ++it) {
        const QString itemPath = path + QStringLiteral(".scalars.") + it.key();
        const auto id = in.integer(it.key(), itemPath, 0, UINT32_MAX);
        // The range spans signed and unsigned 32-bit numbers, so a profile may write either form.
        // The cast keeps the bit pattern: -1 is stored as 0xFFFFFFFF, the same as 4294967295.
        const auto value = in.integer(it.value(), itemPath, INT32_MIN, UINT32_MAX);
        // Nothing is stored unless both halves could be read, so no made-up id 0 or value 0 gets
        // into the map. When "0x10" and "16" are both listed they mean the same id, and the one
        // visited later wins.
        if (id && value)
            scalarValues[uint32_t(*id)] = uint32_t(*value);
    }
    const QJsonObject blobs = in.object(o.value(QLatin1String("blobs")), path + QStringLiteral(".blobs"));
    for (auto it = blobs.begin(); it != blobs.end(); ++it) {
        const QString itemPath = path + QStringLiteral(".blobs.") + it.key();
        const auto id = in.integer(it.key(), itemPath, 0, UINT32_MAX);
        ByteVector bytes;
        in.readBytes(it.value(), itemPath, bytes);
        if (id)
            blobValues[uint32_t(*id)] = bytes;
    }
}

// The order matters for blobs: the table built from "napiTable" goes in first and readValues()
// comes last, so an entry in "blobs" with the same id replaces the built table.
void readStore(ProfileJsonReader& in, const QJsonObject& o, StoreProfile& store)
{
    const QString path = QStringLiteral("store");
    in.read(o, "capacity", path, store.capacity, 0, 1 << 20);
    in.readBool(o, "writeParamsV2Only", path, store.writeParamsV2Only);
    if (const auto version = in.tuple(o, "directoryVersion", path, 2, 255)) {
        store.directoryVersionMajor = uint8_t((*version)[0]);
        store.directoryVersionMinor = uint8_t((*version)[1]);
    }
    // Asks for the key first because readNapiTable() gives bytes even for no table at all. Without
    // this check a profile lacking the field would get an empty table, 01 00, in place of whatever
    // the store starts with.
    if (o.contains(QLatin1String("napiTable")))
        store.blobs[StoreProfile::NapiTableId] = readNapiTable(in, o, path);
    const QJsonArray objects = in.array(o, "objects", path);
    for (int i = 0; i < objects.size(); ++i) {
        const QString itemPath = at(path + QStringLiteral(".objects"), i);
        const QJsonObject item = in.object(objects.at(i), itemPath);
        StoreObject object;
        in.read(item, "napi", itemPath, object.napiName);
        in.read(item, "version", itemPath, object.napiVersion);
        in.read(item, "kind", itemPath, object.kind, 1, 2);
        const QJsonArray ids = in.array(item, "ids", itemPath);
        // A base id may use 24 bits at most, unlike the full 32-bit ids that key "scalars" and
        // "blobs".
        for (int k = 0; k < ids.size(); ++k)
            object.baseIds.push_back(
                uint32_t(in.integer(ids.at(k), at(itemPath + QStringLiteral(".ids"), k), 0, 0xFFFFFF).value_or(0)));
        const QJsonArray functions = in.array(item, "functions", itemPath);
        // Function numbers start at 1, so the fallback is 1 and not 0, which stays inside the
        // accepted range.
        for (int k = 0; k < functions.size(); ++k)
            object.functions.push_back(uint8_t(
                in.integer(functions.at(k), at(itemPath + QStringLiteral(".functions"), k), 1, 255).value_or(1)));
        store.objects.push_back(object);
    }
    readValues(in, o, path, store.scalars, store.blobs);
}

// Follows the same order as readStore(): the built table first, then the single values, which may
// replace it. The blob goes under the register bank's own table id, not the store's.
void readRegisters(ProfileJsonReader& in, const QJsonObject& o, RegisterBankProfile& registers)
{
    const QString path = QStringLiteral("registers");
    if (o.contains(QLatin1String("napiTable")))
        registers.blobs[RegisterBank::NapiTableId] = readNapiTable(in, o, path);
    if (o.contains(QLatin1String("tableTail")))
        in.readBytes(o.value(QLatin1String("tableTail")), path + QStringLiteral(".tableTail"), registers.tableTail);
    readValues(in, o, path, registers.scalars, registers.blobs);
}

// Reads the document section by section into one profile and does not stop at a refused field. The
// sections write to separate members, except that each node is checked against the nodes read
// before it.
void readChair(ProfileJsonReader& in, const QJsonObject& root, ChairProfile& profile)
{
    in.readText(root, "name", QStringLiteral("name"), profile.name);
    // A missing mode means normal. Any other text is refused rather than mapped to a default, so a
    // misspelt mode does not quietly start the chair in the wrong state.
    const QString mode = root.value(QLatin1String("mode")).toString(QStringLiteral("normal"));
    if (mode == QLatin1String("normal"))
        profile.mode = 1;
    else if (mode == QLatin1String("firmwareUpgrade"))
        profile.mode = 0;
    else
        in.fail(QStringLiteral("mode"), QStringLiteral("expected \"normal\" or \"firmwareUpgrade\""));
    // Top-level fields have no parent object to name, so "chair" stands in as their path.
    in.readBool(root, "powered", QStringLiteral("chair"), profile.powered);
    in.readBool(root, "programmingLock", QStringLiteral("chair"), profile.programmingLock);
    // The limit of 2^40 ms either way is about 34.8 years, which leaves room for a chair clock
    // that is decades off while keeping sums with it far from overflowing 64 bits.
    in.read(root, "clockOffsetMs", QStringLiteral("chair"), profile.clockOffsetMs, -(int64_t(1) << 40),
            int64_t(1) << 40);
    // At most one day: 24 * 3600 * 1000 is 86,400,000 ms, which fits an int.
    in.read(root, "rebootMs", QStringLiteral("chair"), profile.rebootMs, 0, 24 * 3600 * 1000);
    in.readBool(root, "staysInFirmwareUpgradeMode", QStringLiteral("chair"), profile.staysInFirmwareUpgradeMode);
    const QString unknown = root.value(QLatin1String("unknownRequests")).toString(QStringLiteral("status"));
    if (unknown == QLatin1String("status"))
        profile.unknownRequests = ChairProfile::UnknownRequests::GeneralStatus;
    else if (unknown == QLatin1String("silence"))
        profile.unknownRequests = ChairProfile::UnknownRequests::Silence;
    else
        in.fail(QStringLiteral("unknownRequests"), QStringLiteral("expected \"status\" or \"silence\""));

    readInterface(in, in.object(root.value(QLatin1String("interface")), QStringLiteral("interface")), profile);
    readCertificate(in, in.object(root.value(QLatin1String("certificate")), QStringLiteral("certificate")), profile);
    readHeartbeat(in, in.object(root.value(QLatin1String("heartbeat")), QStringLiteral("heartbeat")), profile);

    const QJsonArray nodes = in.array(root, "nodes", QStringLiteral("chair"));
    for (int i = 0; i < nodes.size(); ++i) {
        const QString path = at(QStringLiteral("nodes"), i);
        NodeProfile node = readNode(in, in.object(nodes.at(i), path), path);
        // The check has to come before push_back(), or each node would find itself. A node without
        // an "id" has id 0, so two such nodes count as listed twice.
        if (profile.node(node.id))
            in.fail(path + QStringLiteral(".id"), QStringLiteral("node %1 is listed twice").arg(node.id));
        profile.nodes.push_back(node);
    }
    const QJsonArray configs = in.array(root, "chairConfigs", QStringLiteral("chair"));
    for (int i = 0; i < configs.size(); ++i) {
        const QString path = at(QStringLiteral("chairConfigs"), i);
        const QJsonObject item = in.object(configs.at(i), path);
        ChairConfigSlot slot;
        in.read(item, "slot", path, slot.slot, 1, 8);
        in.readText(item, "name", path, slot.name);
        profile.chairConfigs.push_back(slot);
    }
    readLogs(in, in.object(root.value(QLatin1String("logs")), QStringLiteral("logs")), profile);
    const QJsonArray errors = in.array(root, "errors", QStringLiteral("chair"));
    for (int i = 0; i < errors.size(); ++i) {
        const QString path = at(QStringLiteral("errors"), i);
        const QJsonObject item = in.object(errors.at(i), path);
        ErrorRecord error;
        in.read(item, "code", path, error.code);
        in.read(item, "subcode", path, error.subcode);
        in.read(item, "address", path, error.address);
        profile.errors.push_back(error);
    }
    const QJsonObject statistics = in.object(root.value(QLatin1String("statistics")), QStringLiteral("statistics"));
    for (auto it = statistics.begin(); it != statistics.end(); ++it) {
        const QString path = QStringLiteral("statistics.") + it.key();
        const auto id = in.integer(it.key(), path, 0, 0xFFFF);
        const auto value = in.integer(it.value(), path, 0, UINT32_MAX);
        // As in readValues(), an entry needs both a usable id and a usable value to be stored.
        if (id && value)
            profile.statistics[uint16_t(*id)] = uint32_t(*value);
    }
    readStore(in, in.object(root.value(QLatin1String("store")), QStringLiteral("store")), profile.store);
    // The key's presence alone makes the chair a register-family controller, so even "registers":
    // {} counts. emplace() must come first, as readRegisters() writes into the object inside the
    // optional.
    if (root.contains(QLatin1String("registers"))) {
        profile.registers.emplace();
        readRegisters(in, in.object(root.value(QLatin1String("registers")), QStringLiteral("registers")),
                      *profile.registers);
    }
}

} // namespace

// Works in two stages: Qt parses the text, then readChair() interprets it. The caller gets a
// complete profile or nothing, never a partly read one. error may be null, and it is written only
// on failure.
std::optional<ChairProfile> ChairProfile::fromJson(const QByteArray& json, QString* error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Text can be valid JSON and still be no profile, for instance a top-level array, so the two
    // cases are told apart in the reason.
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        if (error)
            *error = parseError.error != QJsonParseError::NoError
                ? QStringLiteral("not JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                : QStringLiteral("expected a JSON object");
        return std::nullopt;
    }
    ProfileJsonReader in;
    ChairProfile profile;
    readChair(in, document.object(), profile);
    // The only place where refusals are acted on. The read functions above carry on with fallback
    // values, which is harmless because a failed reader means their profile is thrown away here.
    if (in.failed()) {
        if (error)
            *error = in.error();
        return std::nullopt;
    }
    return profile;
}

} // namespace KivoChairSim
