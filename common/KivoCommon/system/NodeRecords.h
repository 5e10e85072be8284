#pragma once

#include "KivoCommon/NapiData.h"

#include <QString>

#include <cstdint>
#include <vector>

// What a node knows of itself, as plain values. The chair link fills them
// from its replies (comms/messages/NodeRecordAdapters.h), the image reader
// from a document's rows; the model library never sees the wire types.
//
// Value types, reentrant.
namespace Kivo {

// Node id and name record. Two identities are the same module when their
// serials are equal; no other field takes part.
struct NodeIdentity
{
    uint8_t nodeId = 0;
    uint8_t cpuIndex = 0;
    uint16_t hardwareVariant = 0;
    uint8_t moduleKey = 0;
    uint8_t manufactureYear = 0;  // year - 2011
    uint8_t manufactureMonth = 0; // 0 = January
    uint32_t serial = 0;
    uint8_t nmSupported = 0;
    QString logText; // the node-id entry's log line, for the diagnostics display
};

// One firmware slot or one asset (for an asset, slot is the slot type).
struct AppSlot
{
    uint8_t slot = 0;
    uint8_t flags = 0;
    uint8_t supportsFug = 0;
    uint8_t fugVersion = 0;
    uint16_t applicationId = 0;
    uint8_t major = 0;
    uint8_t minor = 0;
    uint16_t revision = 0;
    uint16_t build = 0;
    uint32_t timeStampSeconds = 0; // since 2010-01-01T00:00:00Z
    uint16_t timeStampMilliseconds = 0;
    uint8_t uncommitted = 0;
    uint8_t notProductionRelease = 0;
};

// The application version information of a node.
struct AppVersions
{
    uint16_t moduleType = 0;
    uint8_t moduleKey = 0;
    QString description;
    uint16_t hardwareVariant = 0;
    uint8_t hardwareVersionMajor = 0;
    uint16_t hardwareVersionMinor = 0;
    uint8_t index = 0;
    uint8_t appSlotsUsed = 0;
    uint8_t currentRunningApp = 0; // a slot number
    std::vector<AppSlot> applications;
    QString logText; // the record's log text, for the diagnostics display
};

struct AssetVersions
{
    uint8_t assetCount = 0;
    std::vector<AppSlot> assets;
};

struct AngleSensor
{
    uint8_t portPrefix = 0; // the control-input channel it is plugged into
    uint8_t protocolVersion = 0;
    uint8_t softwareMajor = 0;
    uint8_t softwareMinor = 0;
    uint8_t softwareRevision = 0;
    uint8_t notProductionRelease = 0;
    uint16_t hardwareVariant = 0;
    uint8_t hardwareMajor = 0;
    uint8_t hardwareMinor = 0;
    uint8_t manufactureYear = 0;  // year - 2011
    uint8_t manufactureMonth = 0; // 0 = January
    uint32_t serial = 0;
};

struct AngleSensors
{
    std::vector<AngleSensor> sensors;
};

// The (NAPI name, version) pairs a node reports, in report order.
struct NodeNapis
{
    std::vector<KivoComms::Blobs::NapiData> napis;
};

// Live-diagnostics capabilities; the node only stores them.
struct LiveDiagnosticsInfo
{
    uint8_t count = 0;
    std::vector<uint16_t> values;
};

} // namespace Kivo
