/*
 * Copies decoded wire records field by field into the matching Kivo types. Applications and assets
 * arrive as the same record type, so toAppVersions and toAssetVersions both build their lists
 * through toAppSlot. Most version-information converters fill a new object and return it as a
 * shared pointer to const, so holders can share it without changing it. The functions keep no
 * state and check no ranges; values pass on as the decoder left them.
 */
#include "comms/messages/NodeRecordAdapters.h"

#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"

#include <QString>

#include <utility>

namespace KivoComms {

Kivo::NodeIdentity toNodeIdentity(const NodeIdEntry& entry)
{
    Kivo::NodeIdentity identity;
    identity.nodeId = entry.nodeId;
    identity.cpuIndex = entry.name.cpuIndex;
    identity.hardwareVariant = entry.name.hardwareVariant;
    identity.moduleKey = entry.name.moduleKey;
    identity.manufactureYear = entry.name.manufactureYear;
    identity.manufactureMonth = entry.name.manufactureMonth;
    identity.serial = entry.name.serial;
    identity.nmSupported = entry.name.nameManagementSupported ? 1 : 0;
    // The text is made here from the whole entry, so users of the identity need no access to the
    // wire record to log it.
    identity.logText = QString::fromStdString(nodeIdToString(&entry));
    return identity;
}

Kivo::AppSlot toAppSlot(const VersionInformation::ApplicationRecord& record)
{
    Kivo::AppSlot slot;
    slot.slot = record.slot;
    // Carries just this one bit, as 1 or 0; the two bits of record byte 7 go to separate fields
    // below.
    slot.flags = record.flagBit0 ? 1 : 0;
    slot.supportsFug = record.supportsFirmwareUpgrade ? 1 : 0;
    slot.fugVersion = record.firmwareUpgradeVersion;
    slot.applicationId = record.applicationId;
    slot.major = record.softwareVersionMajor;
    slot.minor = record.softwareVersionMinor;
    slot.revision = record.softwareRevision;
    slot.build = record.softwareBuild;
    slot.timeStampSeconds = record.timeStamp.seconds;
    slot.timeStampMilliseconds = record.timeStamp.milliseconds;
    // Bits 0 and 1 of record byte 7.
    slot.uncommitted = record.flag7Bit0 ? 1 : 0;
    slot.notProductionRelease = record.flag7Bit1 ? 1 : 0;
    return slot;
}

std::shared_ptr<const Kivo::AppVersions> toAppVersions(const VersionInformation::NodeVersionRecord& record)
{
    auto versions = std::make_shared<Kivo::AppVersions>();
    versions->moduleType = record.moduleType;
    versions->moduleKey = record.moduleKey;
    // Each byte becomes one Latin-1 character, so no byte value can fail to convert. The length is
    // passed along, so the description needs no terminator.
    versions->description = QString::fromLatin1(record.description.data(), int(record.description.size()));
    versions->hardwareVariant = record.hardwareVariant;
    versions->hardwareVersionMajor = record.hardwareVersionMajor;
    versions->hardwareVersionMinor = record.hardwareVersionMinor;
    versions->index = record.cpuIndex;
    versions->appSlotsUsed = record.applicationSlotsUsed;
    versions->currentRunningApp = record.currentApplicationSlot;
    // Keeps the record's order. appSlotsUsed comes from a record field of its own and is not
    // derived from the number of entries.
    for (const VersionInformation::ApplicationRecord& application : record.applications)
        versions->applications.push_back(toAppSlot(application));
    versions->logText = QString::fromStdString(versionInfoToString(&record));
    return versions;
}

std::shared_ptr<const Kivo::AssetVersions> toAssetVersions(const VersionInformation::AssetRecord& record)
{
    auto assets = std::make_shared<Kivo::AssetVersions>();
    // Taken from the record, not from assets.size(); the loop below copies the entries present,
    // whatever this count says.
    assets->assetCount = record.numberOfAssets;
    for (const VersionInformation::ApplicationRecord& asset : record.assets)
        assets->assets.push_back(toAppSlot(asset));
    return assets;
}

// Builds one sensor per entry, in record order. A record without sensors gives an object with an
// empty list, not a null pointer.
std::shared_ptr<const Kivo::AngleSensors> toAngleSensors(const VersionInformation::AngleSensorRecord& record)
{
    auto sensors = std::make_shared<Kivo::AngleSensors>();
    for (const VersionInformation::AngleSensorEntry& entry : record.sensors) {
        Kivo::AngleSensor sensor;
        sensor.portPrefix = entry.portPrefix;
        sensor.protocolVersion = entry.protocolVersion;
        sensor.softwareMajor = entry.softwareVersionMajor;
        sensor.softwareMinor = entry.softwareVersionMinor;
        sensor.softwareRevision = entry.softwareRevision;
        sensor.notProductionRelease = entry.notForProduction ? 1 : 0;
        sensor.hardwareVariant = entry.hardwareVariant;
        sensor.hardwareMajor = entry.hardwareVersionMajor;
        sensor.hardwareMinor = entry.hardwareVersionMinor;
        sensor.manufactureYear = entry.manufactureYear;
        sensor.manufactureMonth = entry.manufactureMonth;
        sensor.serial = entry.serial;
        sensors->sensors.push_back(sensor);
    }
    return sensors;
}

std::shared_ptr<const Kivo::NodeNapis> toNodeNapis(const VersionInformation::NapiInfoRecord& record)
{
    auto napis = std::make_shared<Kivo::NodeNapis>();
    // The record is const, so this copies and leaves it usable.
    napis->napis = record.napis;
    return napis;
}

std::shared_ptr<const Kivo::LiveDiagnosticsInfo> toLiveDiagnosticsInfo(
    const VersionInformation::LiveDiagnosticsRecord& record)
{
    auto info = std::make_shared<Kivo::LiveDiagnosticsInfo>();
    info->count = record.count;
    info->values = record.values;
    return info;
}

// Each parameter becomes a separate object that its holders may modify, unlike the const results
// above. The casts make make_pair deduce two uint32_t, so id 7 with value 300 is passed as the
// pair (7, 300).
std::vector<std::shared_ptr<Kivo::FactoryParameter>> toFactoryParameters(
    const VersionInformation::HardwareParametersRecord& record)
{
    std::vector<std::shared_ptr<Kivo::FactoryParameter>> parameters;
    for (const VersionInformation::HardwareParameter& parameter : record.parameters)
        parameters.push_back(
            std::make_shared<Kivo::FactoryParameter>(std::make_pair(uint32_t(parameter.id), uint32_t(parameter.value))));
    return parameters;
}

Kivo::ActiveErrorRecord toActiveErrorRecord(const ErrorRecord& record)
{
    // Filled by position, so these three have to follow the order Kivo::ActiveErrorRecord expects;
    // no field names guard against a swap.
    return Kivo::ActiveErrorRecord{record.code, record.subcode, record.address};
}

// Takes an rvalue so that the data bytes can be moved instead of copied. A caller with a named
// record has to write std::move and must not rely on the content of its data afterwards.
Kivo::EventLogRecord toEventLogRecord(EventRecord&& record)
{
    Kivo::EventLogRecord log;
    log.seconds = record.timeStamp.seconds;
    log.milliseconds = record.timeStamp.milliseconds;
    log.hardwareVariant = record.nodeName.variant;
    log.moduleKey = record.nodeName.moduleKey;
    log.manufactureYear = record.nodeName.manufactureYear;
    log.manufactureMonth = record.nodeName.manufactureMonth;
    log.serial = record.nodeName.serial;
    log.shown = record.state;
    log.firstPowerUp = record.firstPower;
    log.clockSet = record.timeStampValid;
    log.code = record.code;
    log.subcode = record.subcode;
    // Inside the function record is an lvalue, so the move has to be spelled out; without it the
    // bytes would be copied.
    log.data = std::move(record.data);
    return log;
}

} // namespace KivoComms
