/*
 * Reads a version information request and writes the chair's reply to it. encodeReply() puts the
 * id first and hands the first record that is set to its put function. These functions append to
 * one shared vector, so the order of their statements is the wire layout. Bit fields are masked or
 * cut to their width, so an oversized value loses its high bits and does not spill into its
 * neighbour.
 */
#include "comms/messages/VersionInfoChairSide.h"

#include "comms/messages/ChairSideWriting.h"

namespace KivoComms {

namespace VersionInformation {

namespace {

constexpr std::size_t DescriptionSize = 16;

uint8_t flag(bool value, int index)
{
    return static_cast<uint8_t>(value ? 1u << index : 0u);
}

// Keeps the low 8 bits: 0x123 becomes 0x23 and -1 becomes 0xFF.
uint8_t low(int32_t value)
{
    return static_cast<uint8_t>(value);
}

// Bytes 2 and 3: 10-bit module type, 6-bit key.
void putModuleTypeAndKey(ByteVector& bytes, uint16_t moduleType, uint8_t moduleKey)
{
    // The type's upper eight bits come first and its lower two share a byte with the key: type
    // 0x155 and key 5 give 0x55 0x45.
    bytes.push_back(static_cast<uint8_t>(moduleType >> 2));
    bytes.push_back(static_cast<uint8_t>(((moduleType & 0x03) << 6) | (moduleKey & 0x3F)));
}

void putNodeVersion(ByteVector& bytes, const NodeVersionRecord& record)
{
    bytes.push_back(low(record.requestType));
    bytes.push_back(record.protocolVersion);
    putModuleTypeAndKey(bytes, record.moduleType, record.moduleKey);
    // The description takes exactly 16 bytes, cut or padded with spaces and without a terminator,
    // so the fields after it stay at fixed offsets.
    std::string description = record.description.substr(0, DescriptionSize);
    description.resize(DescriptionSize, ' ');
    bytes.insert(bytes.end(), description.begin(), description.end());
    appendUInt16(bytes, record.hardwareVariant);
    // The minor version has 10 bits, the upper two of them stored below the major version: major 3
    // and minor 0x105 give 0x0D 0x05.
    bytes.push_back(
        static_cast<uint8_t>((record.hardwareVersionMajor << 2) | ((record.hardwareVersionMinor >> 8) & 0x03)));
    bytes.push_back(static_cast<uint8_t>(record.hardwareVersionMinor));
    bytes.push_back(record.cpuIndex);
    bytes.push_back(record.applicationSlotsUsed);
    bytes.push_back(record.currentApplicationSlot);
    // The loop follows the applications list, not applicationSlotsUsed, which is sent just as the
    // record holds it.
    for (const ApplicationRecord& application : record.applications)
        encodeApplicationRecord(bytes, application);
}

void putNapiInfo(ByteVector& bytes, const NapiInfoRecord& record)
{
    bytes.push_back(record.requestType);
    bytes.push_back(record.header);
    // No count is written; the two-byte entries run to the end of the payload.
    for (const Blobs::NapiData& napi : record.napis) {
        bytes.push_back(static_cast<uint8_t>(napi.name));
        bytes.push_back(napi.version);
    }
}

void putHardwareParameters(ByteVector& bytes, const HardwareParametersRecord& record)
{
    bytes.push_back(record.requestType);
    // The count is a single byte and so is right for up to 255 parameters.
    bytes.push_back(static_cast<uint8_t>(record.parameters.size()));
    for (const HardwareParameter& parameter : record.parameters) {
        // Each entry takes eight bytes: two zero bytes, the id, then the low 32 bits of the value.
        appendUInt16(bytes, 0);
        appendUInt16(bytes, parameter.id);
        appendUInt32(bytes, static_cast<uint32_t>(parameter.value));
    }
}

void putLiveDiagnostics(ByteVector& bytes, const LiveDiagnosticsRecord& record)
{
    bytes.push_back(record.requestType);
    bytes.push_back(static_cast<uint8_t>(record.values.size()));
    for (uint16_t value : record.values)
        appendUInt16(bytes, value);
}

void putFeatures(ByteVector& bytes, const FeaturesSupported& record)
{
    bytes.push_back(record.requestType);
    bytes.push_back(record.responseVersion);
    // As with the NAPI list there is no count; entries of three bytes run to the end.
    for (const Feature& feature : record.features) {
        appendUInt16(bytes, feature.id);
        bytes.push_back(feature.version);
    }
}

void putAsset(ByteVector& bytes, const AssetRecord& record)
{
    bytes.push_back(low(record.requestType));
    bytes.push_back(record.protocolVersion);
    putModuleTypeAndKey(bytes, record.moduleType, record.moduleKey);
    bytes.push_back(static_cast<uint8_t>(record.assets.size()));
    for (const ApplicationRecord& asset : record.assets)
        encodeApplicationRecord(bytes, asset);
}

void putAngleSensors(ByteVector& bytes, const AngleSensorRecord& record)
{
    bytes.push_back(low(record.requestType));
    bytes.push_back(record.protocolVersion);
    bytes.push_back(low(record.status));
    // Taken from the record, not from sensors.size(), so changing the list alone does not change
    // this count.
    bytes.push_back(record.numberOfAngleSensors);
    for (const AngleSensorEntry& sensor : record.sensors) {
        bytes.push_back(sensor.portPrefix);
        // Each small field gets a whole byte but keeps only its low bits; a software major version
        // of 0x12 goes out as 2. One sensor takes 15 bytes.
        bytes.push_back(sensor.protocolVersion & 0x0F);
        bytes.push_back(sensor.softwareVersionMajor & 0x0F);
        bytes.push_back(sensor.softwareVersionMinor & 0x0F);
        bytes.push_back(sensor.softwareRevision & 0x0F);
        bytes.push_back(flag(sensor.notForProduction, 0));
        appendUInt16(bytes, sensor.hardwareVariant);
        bytes.push_back(sensor.hardwareVersionMajor & 0x0F);
        bytes.push_back(sensor.hardwareVersionMinor & 0x0F);
        bytes.push_back(sensor.manufactureYear & 0x1F);
        bytes.push_back(sensor.manufactureMonth & 0x0F);
        // The serial has 20 bits: 0x54321 is written as 0x05 and then the 16-bit value 0x4321.
        bytes.push_back(static_cast<uint8_t>((sensor.serial >> 16) & 0x0F));
        appendUInt16(bytes, static_cast<uint16_t>(sensor.serial));
    }
}

} // namespace

// Node version and asset replies share this record. It takes 15 bytes, the last five being the
// time stamp.
void encodeApplicationRecord(ByteVector& bytes, const ApplicationRecord& record)
{
    bytes.push_back(record.slot);
    // The upgrade version sits above two flag bits: version 5 with upgrade support and flagBit0
    // clear gives 0x14 | 0x02 = 0x16.
    bytes.push_back(static_cast<uint8_t>((record.firmwareUpgradeVersion << 2) | flag(record.supportsFirmwareUpgrade, 1)
                                         | flag(record.flagBit0, 0)));
    appendUInt16(bytes, record.applicationId);
    bytes.push_back(record.softwareVersionMajor);
    bytes.push_back(record.softwareVersionMinor);
    // The revision has 10 bits, split eight and two: 0x2A7 gives 0xA9 here and 0xC0 in the next
    // byte, whose bits 5 to 2 stay zero.
    bytes.push_back(static_cast<uint8_t>(record.softwareRevision >> 2));
    bytes.push_back(static_cast<uint8_t>(((record.softwareRevision & 0x03) << 6) | flag(record.flag7Bit1, 1)
                                         | flag(record.flag7Bit0, 0)));
    appendUInt16(bytes, record.softwareBuild);
    ChairSide::putBytes(bytes, record.timeStamp.encode());
}

} // namespace VersionInformation

bool decodeRequest(const ByteVector& payload, RequestVersionInfo& request)
{
    // A payload that is too short leaves the request untouched; bytes after the second are
    // ignored.
    if (payload.size() < 2)
        return false;
    request.node = payload[0];
    request.infoType = payload[1];
    return true;
}

ByteVector encodeReply(const ReplyVersionInfo& reply)
{
    using namespace VersionInformation;
    // The braces make a vector holding the id; parentheses would make one of that many zero bytes.
    // With no record set, the reply is just the id and the low byte of the request type.
    ByteVector bytes{reply.id};
    if (reply.nodeVersion)
        putNodeVersion(bytes, *reply.nodeVersion);
    else if (reply.napiInfo)
        putNapiInfo(bytes, *reply.napiInfo);
    else if (reply.hardwareParameters)
        putHardwareParameters(bytes, *reply.hardwareParameters);
    else if (reply.liveDiagnostics)
        putLiveDiagnostics(bytes, *reply.liveDiagnostics);
    else if (reply.features)
        putFeatures(bytes, *reply.features);
    else if (reply.asset)
        putAsset(bytes, *reply.asset);
    else if (reply.angleSensors)
        putAngleSensors(bytes, *reply.angleSensors);
    else
        bytes.push_back(low(reply.requestType));
    return bytes;
}

} // namespace KivoComms
