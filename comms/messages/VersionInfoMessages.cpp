#include "comms/messages/VersionInfoMessages.h"

#include "comms/messages/ReplyDecoding.h"

namespace KivoComms {

namespace VersionInformation {

namespace {

using ReplyDecoding::bit;

constexpr std::size_t DescriptionSize = 16;
constexpr std::size_t NodeVersionHeaderSize = 27;
constexpr std::size_t AssetHeaderSize = 5;
constexpr std::size_t AngleSensorHeaderSize = 4;

// Bytes 2 and 3 of a node version or asset body: 10-bit module type, 6-bit key.
template <typename Record>
void readModuleTypeAndKey(ByteScanner& body, Record& record)
{
    const uint8_t high = body.readUInt8();
    const uint8_t low = body.readUInt8();
    record.moduleType = static_cast<uint16_t>((high << 2) | (low >> 6));
    record.moduleKey = low & 0x3F;
}

// Application records from the cursor on, while a whole one is left.
bool readApplicationRecords(ByteScanner& body, std::vector<ApplicationRecord>& records)
{
    while (body.has(ApplicationRecord::Size)) {
        std::optional<ApplicationRecord> record = ApplicationRecord::decode(body);
        if (!record)
            return false;
        records.push_back(*record);
    }
    return true;
}

std::optional<NodeVersionRecord> decodeNodeVersion(ByteScanner& body)
{
    if (body.size() < NodeVersionHeaderSize || body.peekUInt8() != NodeVersionInfo)
        return std::nullopt;
    NodeVersionRecord record;
    record.requestType = body.readUInt8();
    record.protocolVersion = body.readUInt8();
    readModuleTypeAndKey(body, record);
    const ByteVector text = body.readBytes(DescriptionSize);
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ')
        --length;
    record.description.assign(text.begin(), text.begin() + std::ptrdiff_t(length));
    record.hardwareVariant = body.readUInt16();
    const uint8_t versionHigh = body.readUInt8();
    const uint8_t versionLow = body.readUInt8();
    record.hardwareVersionMajor = versionHigh >> 2;
    record.hardwareVersionMinor = static_cast<uint16_t>(((versionHigh & 0x03) << 8) | versionLow);
    record.cpuIndex = body.readUInt8();
    record.applicationSlotsUsed = body.readUInt8();
    record.currentApplicationSlot = body.readUInt8();
    if (!readApplicationRecords(body, record.applications))
        return std::nullopt;
    return record;
}

std::optional<NapiInfoRecord> decodeNapiInfo(ByteScanner& body)
{
    if (body.size() < 2 || body.peekUInt8() != NapiInfo)
        return std::nullopt;
    NapiInfoRecord record;
    record.requestType = body.readUInt8();
    record.header = body.readUInt8();
    while (body.has(2)) {
        Blobs::NapiData napi;
        napi.name = Blobs::NapiName(body.readUInt8());
        napi.version = body.readUInt8();
        record.napis.push_back(napi);
    }
    return record;
}

std::optional<HardwareParametersRecord> decodeHardwareParameters(ByteScanner& body)
{
    if (body.size() < 2 || body.size() != 8u * body.peekUInt8(1) + 2)
        return std::nullopt;
    HardwareParametersRecord record;
    record.requestType = body.readUInt8();
    record.count = body.readUInt8();
    for (int i = 0; i < record.count; ++i) {
        body.skip(2);
        HardwareParameter parameter;
        parameter.id = body.readUInt16();
        parameter.value = body.readInt32();
        record.parameters.push_back(parameter);
    }
    return record;
}

std::optional<LiveDiagnosticsRecord> decodeLiveDiagnostics(ByteScanner& body)
{
    if (body.size() < 2 || body.peekUInt8() != LiveDiagnosticsInfo)
        return std::nullopt;
    LiveDiagnosticsRecord record;
    record.requestType = body.readUInt8();
    record.count = body.readUInt8();
    while (record.values.size() < record.count && body.has(2))
        record.values.push_back(body.readUInt16());
    return record;
}

std::optional<FeaturesSupported> decodeFeatures(ByteScanner& body)
{
    FeaturesSupported record;
    record.requestType = body.readUInt8();
    if (body.atEnd())
        return record;
    if ((body.size() - 2) % 3 != 0)
        return std::nullopt;
    record.responseVersion = body.readUInt8();
    while (!body.atEnd()) {
        Feature feature;
        feature.id = body.readUInt16();
        feature.version = body.readUInt8();
        record.features.push_back(feature);
    }
    return record;
}

std::optional<AssetRecord> decodeAsset(ByteScanner& body)
{
    if (body.size() < AssetHeaderSize || body.peekUInt8() != AssetVersionInfo
        || body.size() != ApplicationRecord::Size * body.peekUInt8(4) + AssetHeaderSize)
        return std::nullopt;
    AssetRecord record;
    record.requestType = body.readUInt8();
    record.protocolVersion = body.readUInt8();
    readModuleTypeAndKey(body, record);
    record.numberOfAssets = body.readUInt8();
    if (!readApplicationRecords(body, record.assets))
        return std::nullopt;
    return record;
}

AngleSensorEntry readAngleSensor(ByteScanner& body)
{
    AngleSensorEntry entry;
    entry.portPrefix = body.readUInt8();
    entry.protocolVersion = body.readUInt8() & 0x0F;
    entry.softwareVersionMajor = body.readUInt8() & 0x0F;
    entry.softwareVersionMinor = body.readUInt8() & 0x0F;
    entry.softwareRevision = body.readUInt8() & 0x0F;
    entry.notForProduction = bit(body.readUInt8(), 0);
    entry.hardwareVariant = body.readUInt16();
    entry.hardwareVersionMajor = body.readUInt8() & 0x0F;
    entry.hardwareVersionMinor = body.readUInt8() & 0x0F;
    entry.manufactureYear = body.readUInt8() & 0x1F;
    entry.manufactureMonth = body.readUInt8() & 0x0F;
    const uint32_t serialHigh = body.readUInt8() & 0x0F;
    entry.serial = (serialHigh << 16) | body.readUInt16();
    return entry;
}

std::optional<AngleSensorRecord> decodeAngleSensors(ByteScanner& body)
{
    if (body.size() < AngleSensorHeaderSize || body.peekUInt8() != AngleSensorInfo
        || (body.size() - AngleSensorHeaderSize) % AngleSensorEntry::Size != 0)
        return std::nullopt;
    AngleSensorRecord record;
    record.requestType = body.readUInt8();
    record.protocolVersion = body.readUInt8();
    record.status = body.readUInt8();
    record.numberOfAngleSensors = body.readUInt8();
    while (!body.atEnd())
        record.sensors.push_back(readAngleSensor(body));
    return record;
}

// Decodes the body into the reply's member; false when the body is refused.
template <typename Record, typename Decode>
bool attach(ByteScanner& body, std::optional<Record>& member, Decode decode)
{
    member = decode(body);
    return member.has_value();
}

} // namespace

std::optional<ApplicationRecord> ApplicationRecord::decode(ByteScanner& scanner)
{
    if (!scanner.has(Size))
        return std::nullopt;
    ApplicationRecord record;
    record.slot = scanner.readUInt8();
    const uint8_t upgrade = scanner.readUInt8();
    record.flagBit0 = bit(upgrade, 0);
    record.supportsFirmwareUpgrade = bit(upgrade, 1);
    record.firmwareUpgradeVersion = upgrade >> 2;
    record.applicationId = scanner.readUInt16();
    record.softwareVersionMajor = scanner.readUInt8();
    record.softwareVersionMinor = scanner.readUInt8();
    const uint8_t revisionHigh = scanner.readUInt8();
    const uint8_t revisionLow = scanner.readUInt8();
    record.softwareRevision = static_cast<uint16_t>((revisionHigh << 2) | (revisionLow >> 6));
    record.flag7Bit0 = bit(revisionLow, 0);
    record.flag7Bit1 = bit(revisionLow, 1);
    record.softwareBuild = scanner.readUInt16();
    record.timeStamp = TimeStamp::read(scanner);
    return record;
}

} // namespace VersionInformation

ByteVector encodePayload(const RequestVersionInfo& request)
{
    return {request.node, static_cast<uint8_t>(request.infoType)};
}

std::unique_ptr<ReplyVersionInfo> decodeReply(const ByteVector& payload, const RequestVersionInfo& request)
{
    using namespace VersionInformation;
    return ReplyDecoding::decode<ReplyVersionInfo>(payload, [&request](ByteScanner& scanner, ReplyVersionInfo& reply) {
        if (scanner.atEnd())
            return true;
        if (scanner.size() < 2)
            return false;
        reply.empty = false;
        reply.requestType = request.infoType;
        reply.id = scanner.readUInt8();
        ByteScanner body = scanner.readScanner(scanner.remaining());
        switch (request.infoType) {
        case NodeVersionInfo:
            return attach(body, reply.nodeVersion, decodeNodeVersion);
        case NapiInfo:
            return attach(body, reply.napiInfo, decodeNapiInfo);
        case HardwareParameters:
            return attach(body, reply.hardwareParameters, decodeHardwareParameters);
        case LiveDiagnosticsInfo:
            return attach(body, reply.liveDiagnostics, decodeLiveDiagnostics);
        case SystemFeatures:
            return attach(body, reply.features, decodeFeatures);
        case AssetVersionInfo:
            // A bare node byte and type byte: the node has no assets.
            return body.size() < 2 ? true : attach(body, reply.asset, decodeAsset);
        case AngleSensorInfo:
            return body.size() < 2 ? true : attach(body, reply.angleSensors, decodeAngleSensors);
        default:
            return true;
        }
    });
}

} // namespace KivoComms
