#pragma once

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"
#include "comms/messages/TimeStamp.h"

#include "KivoCommon/NapiData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Version information of one node, in the layout of the kind requested.
//
// RequestVersionInfo payload: node, type (low 8 bits).
// ReplyVersionInfo payload: byte 0 the answering node, then the body, which
// starts with the repeated type byte; offsets below count from the body.
// Empty payload: status 0, empty; 1 byte: status 3. A layout violation gives
// status 3 and no record; an unsupported type gives no record, status 0.
//
// type 0 node version (>= 27 bytes, body[0] = 0)
//   0 type, 1 protocolVersion, 2-3 moduleType (10 bits: byte 2 high) and
//   moduleKey (byte 3 bits 5-0), 4-19 description (trailing blanks removed),
//   20-21 hardwareVariant, 22-23 hardwareVersionMajor (byte 22 bits 7-2) and
//   hardwareVersionMinor (10 bits), 24 cpuIndex, 25 applicationSlotsUsed,
//   26 currentApplicationSlot, 27... whole 15-byte application records
// application record (15 bytes)
//   0 slot, 1 bit 0 flagBit0, bit 1 supportsFirmwareUpgrade, bits 7-2
//   firmwareUpgradeVersion, 2-3 applicationId, 4 softwareVersionMajor,
//   5 softwareVersionMinor, 6-7 softwareRevision (10 bits: byte 6 high) with
//   byte 7 bit 0 flag7Bit0 and bit 1 flag7Bit1, 8-9 softwareBuild,
//   10-14 time stamp
// type 3 NAPI (>= 2 bytes, body[0] = 3): 1 header, then (name, version) pairs
// type 4 hardware parameters (exactly 8n + 2 bytes, n = body[1]): entries of
//   8 bytes: 0-1 not read, 2-3 id, 4-7 value (signed)
// type 5 live diagnostics (>= 2 bytes, body[0] = 5): 1 count n, then up to n
//   16-bit values
// type 7 features: 1 responseVersion (0 for a 1-byte body), then 3-byte
//   features (id 16 bits, version); (length - 2) a multiple of 3
// type 8 asset (payload < 3 bytes: no record, status 0; else > 4 bytes,
//   body[0] = 8, exactly 15n + 5, n = body[4]): 1 protocolVersion, 2-3 module
//   type and key as type 0, 4 numberOfAssets, 5... application records
// type 10 angle sensors (payload < 3 bytes: no record, status 0; else > 3
//   bytes, body[0] = 10, (length - 4) a multiple of 15): 1 protocolVersion,
//   2 status, 3 numberOfAngleSensors (not compared), 4... 15-byte entries:
//   0 portPrefix, 1-4 protocolVersion, softwareVersionMajor,
//   softwareVersionMinor, softwareRevision (low nibbles), 5 bit 0
//   notForProduction, 6-7 hardwareVariant, 8-9 hardwareVersionMajor and
//   Minor (low nibbles), 10 manufactureYear (bits 4-0), 11 manufactureMonth
//   (bits 3-0), 12-14 serial (20 bits)
//
// Plain data; owned by one thread at a time.

namespace KivoComms {

namespace VersionInformation {

// The kind of version information asked for; other values are unsupported
// kinds, answered without a record.
enum Type : int32_t {
    NodeVersionInfo = 0,
    NapiInfo = 3,
    HardwareParameters = 4,
    LiveDiagnosticsInfo = 5,
    SystemFeatures = 7,
    AssetVersionInfo = 8,
    AngleSensorInfo = 10,
};

// One firmware slot of a node or an asset.
struct ApplicationRecord
{
    static constexpr std::size_t Size = 15;

    uint8_t slot = 0;
    bool flagBit0 = false;
    bool supportsFirmwareUpgrade = false;
    uint8_t firmwareUpgradeVersion = 0; // 6 bits
    uint16_t applicationId = 0;
    uint8_t softwareVersionMajor = 0;
    uint8_t softwareVersionMinor = 0;
    uint16_t softwareRevision = 0; // 10 bits
    bool flag7Bit0 = false;
    bool flag7Bit1 = false;
    uint16_t softwareBuild = 0;
    TimeStamp timeStamp; // build time

    // The next 15 bytes; nothing (cursor unmoved) when fewer are left.
    static std::optional<ApplicationRecord> decode(ByteScanner& scanner);
};

struct NodeVersionRecord
{
    int32_t requestType = NodeVersionInfo;
    uint8_t protocolVersion = 0;
    uint16_t moduleType = 0; // 10 bits
    uint8_t moduleKey = 0;   // 6 bits
    // 16 bytes less trailing blanks; other bytes, zeros included, stay.
    std::string description;
    uint16_t hardwareVariant = 0;
    uint8_t hardwareVersionMajor = 0;  // 6 bits
    uint16_t hardwareVersionMinor = 0; // 10 bits
    uint8_t cpuIndex = 0;
    uint8_t applicationSlotsUsed = 0;
    uint8_t currentApplicationSlot = 0;
    std::vector<ApplicationRecord> applications;
};

struct NapiInfoRecord
{
    uint8_t requestType = NapiInfo;
    uint8_t header = 0;
    std::vector<Blobs::NapiData> napis;
};

struct HardwareParameter
{
    uint16_t id = 0;
    int32_t value = 0;
};

struct HardwareParametersRecord
{
    uint8_t requestType = HardwareParameters;
    uint8_t count = 0;
    std::vector<HardwareParameter> parameters;
};

struct LiveDiagnosticsRecord
{
    uint8_t requestType = LiveDiagnosticsInfo;
    uint8_t count = 0;
    std::vector<uint16_t> values;
};

struct Feature
{
    uint16_t id = 0;
    uint8_t version = 0;
};

struct FeaturesSupported
{
    uint8_t requestType = SystemFeatures;
    uint8_t responseVersion = 0;
    std::vector<Feature> features;
};

struct AssetRecord
{
    int32_t requestType = AssetVersionInfo;
    uint8_t protocolVersion = 0;
    uint16_t moduleType = 0; // 10 bits
    uint8_t moduleKey = 0;   // 6 bits
    uint8_t numberOfAssets = 0;
    std::vector<ApplicationRecord> assets;
};

struct AngleSensorEntry
{
    static constexpr std::size_t Size = 15;

    uint8_t portPrefix = 0;
    uint8_t protocolVersion = 0;
    uint8_t softwareVersionMajor = 0;
    uint8_t softwareVersionMinor = 0;
    uint8_t softwareRevision = 0;
    bool notForProduction = false;
    uint16_t hardwareVariant = 0;
    uint8_t hardwareVersionMajor = 0;
    uint8_t hardwareVersionMinor = 0;
    uint8_t manufactureYear = 0;  // 5 bits
    uint8_t manufactureMonth = 0; // 4 bits
    uint32_t serial = 0;          // 20 bits
};

struct AngleSensorRecord
{
    int32_t requestType = AngleSensorInfo;
    uint8_t protocolVersion = 0;
    int32_t status = 0;
    uint8_t numberOfAngleSensors = 0;
    std::vector<AngleSensorEntry> sensors;
};

} // namespace VersionInformation

// Reply 0x06; its body is read as the kind the request asked for, and at
// most the record of that kind is set.
struct ReplyVersionInfo : RecvType
{
    static constexpr uint8_t Type = 0x06;

    uint8_t id = 0;          // the node that answered
    int32_t requestType = 0; // copied from the request
    std::optional<VersionInformation::NodeVersionRecord> nodeVersion;
    std::optional<VersionInformation::NapiInfoRecord> napiInfo;
    std::optional<VersionInformation::LiveDiagnosticsRecord> liveDiagnostics;
    std::optional<VersionInformation::HardwareParametersRecord> hardwareParameters;
    std::optional<VersionInformation::FeaturesSupported> features;
    std::optional<VersionInformation::AssetRecord> asset;
    std::optional<VersionInformation::AngleSensorRecord> angleSensors;
    // True until a payload of at least 2 bytes was seen.
    bool empty = true;

    // The record of the requested kind, or the error form when the reply did
    // not decode.
    static std::string toString(const ReplyVersionInfo* reply);
};

// The text of a node version record (also the node description's).
std::string versionInfoToString(const VersionInformation::NodeVersionRecord* record);

// Request 0x05: one kind of version information from one node.
struct RequestVersionInfo : RequestKind<0x05, ReplyVersionInfo>
{
    uint8_t node = 0;
    int32_t infoType = VersionInformation::NodeVersionInfo;

    RequestVersionInfo() = default;
    RequestVersionInfo(uint8_t nodeId, VersionInformation::Type kind)
        : node(nodeId)
        , infoType(kind)
    {
    }
};

ByteVector encodePayload(const RequestVersionInfo& request);
std::unique_ptr<ReplyVersionInfo> decodeReply(const ByteVector& payload, const RequestVersionInfo& request);

} // namespace KivoComms
