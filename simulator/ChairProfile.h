#pragma once

#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/LogAndStatisticsMessages.h"
#include "comms/messages/VersionInfoMessages.h"

#include "simulator/RegisterBank.h"
#include "simulator/StoreProfile.h"

#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KivoChairSim {

// One node on the simulated chair's bus: its identity, each kind of version
// information it answers, and how it takes firmware.
struct NodeProfile
{
    uint8_t id = 0;
    KivoComms::NodeName name;
    // Type 0; applicationSlotsUsed follows the applications.
    KivoComms::VersionInformation::NodeVersionRecord version;
    std::vector<KivoComms::VersionInformation::HardwareParameter> hardwareParameters; // type 4
    std::vector<KivoComms::Blobs::NapiData> napis;                                     // type 3
    uint8_t featuresVersion = 1;                                                       // type 7
    std::vector<KivoComms::VersionInformation::Feature> features;
    std::vector<uint16_t> liveDiagnostics;                                   // type 5
    std::vector<KivoComms::VersionInformation::ApplicationRecord> assets;    // type 8
    std::vector<KivoComms::VersionInformation::AngleSensorEntry> angleSensors; // type 10
    // The first angle-sensor request of a link is answered with status 1
    // (busy, ask again later).
    bool angleSensorsBusyOnce = false;
    // The write-enable reply's offset alignment and length multiple.
    uint16_t firmwareAlignment = 4;
    uint16_t firmwareMultiple = 16;

    // The value of hardware parameter id, if the node has it.
    std::optional<int32_t> hardwareParameter(uint16_t id) const;
};

struct ChairConfigSlot
{
    int slot = 1; // 1 to 8
    std::string name;
};

// What a simulated chair is: its interface, mode, clock, certificate, nodes,
// parameter store, chair configurations, logs and statistics. Read from a
// small JSON document (format in ChairProfileJson.cpp); sample() is the
// chair that matches the sample metadata database.
// Value type; reentrant.
struct ChairProfile
{
    enum class UnknownRequests { GeneralStatus, Silence };

    std::string name = "Simulated chair";
    // Interface versions and the key node (bluetoothController); the flag
    // bits come from mode, powered and programmingLock.
    KivoComms::InterfaceVersion interface;
    // An older key: the tool-version reply ends before the key-node byte.
    bool interfaceWithoutKeyNode = false;
    int mode = 1; // 0 firmware-upgrade mode, 1 normal mode
    // How long the chair is away after a mode switch (it reboots).
    int rebootMs = 500;
    // Its application does not start: a switch to normal mode reboots it
    // into firmware-upgrade mode again.
    bool staysInFirmwareUpgradeMode = false;
    bool powered = true;
    bool programmingLock = false;
    // Chair clock minus the computer's, in milliseconds.
    int64_t clockOffsetMs = 0;
    UnknownRequests unknownRequests = UnknownRequests::GeneralStatus;
    uint8_t certificateHeaderA = 1;
    uint8_t certificateHeaderB = 0;
    KivoComms::DecodedCertificate certificate;
    // The heartbeat's fields besides power and mode.
    KivoComms::HeartbeatReply heartbeat;
    std::vector<NodeProfile> nodes;
    StoreProfile store;
    // A controller of the register family answers register reads and writes.
    std::optional<RegisterBankProfile> registers;
    std::vector<ChairConfigSlot> chairConfigs;
    std::map<int, std::vector<KivoComms::EventRecord>> logs; // by log type
    std::vector<KivoComms::ErrorRecord> errors;
    std::map<uint16_t, uint32_t> statistics;

    const NodeProfile* node(uint8_t id) const;
    NodeProfile* node(uint8_t id);

    // The sample chair (profiles/sample-chair.json, built in).
    static const ChairProfile& sample();
    // A register-family controller behind the same key (profiles/
    // register-chair.json, built in) that matches the sample metadata.
    static const ChairProfile& registerSample();
    // The sample chair behind a key of the engineering level (profiles/
    // engineering-chair.json, built in): the engineering menus' views.
    static const ChairProfile& engineeringSample();
    // From a JSON document; nothing, with a reason in error, when it is not
    // a profile. Fields left out keep the values of a default-built profile.
    static std::optional<ChairProfile> fromJson(const QByteArray& json, QString* error);
    static std::optional<ChairProfile> fromFile(const QString& path, QString* error);
};

} // namespace KivoChairSim
