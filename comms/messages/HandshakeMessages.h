#pragma once

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <QMetaType>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Messages every connection uses besides its work: the handshake, the list of
// nodes on the chair's bus, the mode switch and the heartbeat.
//
// ToolVersion payload: always 00 00 01 00 00 00 00 00 00.
// RequestModeSwitch payload: the mode byte. RequestNodeId, Heartbeat: empty.
//
// InterfaceVersion (0x02)
//   byte  field
//   0-1   protocolVersion
//   2     flags: bit 0 flagBit0, 1 firmwareUpgradeMode, 2 powered,
//         3 programmingLock, 4 flagBit4; bits 7-5 not read
//   3-7   connectionManagement, modeSwitch, firmwareUpgrade, programming,
//         diagnostics (interface versions; 0xFF: absent)
//   8-10  chairTuning, statistics, remoteData: only from 11 bytes on, else 0xFF
//   11    bluetoothController: only from 12 bytes on, else 0
//   fewer than 8 bytes: status 3
//
// ReplyNodeId (0x04): whole 9-byte entries, trailing bytes ignored; 8 bytes
// or fewer: status 3, no entries.
//   entry byte  field
//   0           nodeId
//   1           cpuIndex
//   2-3         hardwareVariant
//   4           bits 7-5 moduleKey, bits 4-0 manufactureYear (since 2011)
//   5           bits 7-4 manufactureMonth (0 = January), bits 3-0 serial 19-16
//   6-7         serial 15-0
//   8           bits 7-4 byte8Nibble, bit 2 nameManagementSupported,
//               bit 1 flagBit1, bit 0 flagBit0; bit 3 not read
//
// HeartbeatReply (0x11): fewer than 4 bytes: status 3. Fields past the end
// of a shorter reply keep their defaults.
//   byte  field                               read from
//   0     diagnosticsSequence                 4 bytes
//   1-2   errorState                          4 bytes
//   3     bit 0 power, bit 1 firmwareUpgrade  4 bytes
//   4     functionIndex                       5 bytes
//   5     bit 0 activeFunctionValid, bit 1 flag5Bit1         14 bytes
//   6-13  activeUserFunction, byte7, activeFunctionPurpose, byte9,
//         activeFunctionPrefix, byte11, byte12, gyroState    14 bytes
//   5     bit 2 primaryInputValid                            16 bytes
//   14    primaryInputId                                     16 bytes
//   15    bit 0 flag15Bit0, bit 1 userFunctionRefresh        16 bytes
//
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x02: the chair's interface description.
struct InterfaceVersion : RecvType
{
    static constexpr uint8_t Type = 0x02;
    // An interface version byte of this value: the interface is absent.
    static constexpr uint8_t Absent = 0xFF;

    uint16_t protocolVersion = 0;
    bool flagBit0 = false;
    bool firmwareUpgradeMode = false;
    bool powered = false;
    // Programming is locked; the handshake waits and asks once more.
    bool programmingLock = false;
    bool flagBit4 = false;
    uint8_t connectionManagement = 0;
    uint8_t modeSwitch = 0;
    uint8_t firmwareUpgrade = 0;
    uint8_t programming = 0;
    uint8_t diagnostics = 0;
    uint8_t chairTuning = Absent;
    uint8_t statistics = Absent;
    uint8_t remoteData = Absent;
    uint8_t bluetoothController = 0;
    // Payload bytes received, low 8 bits.
    uint8_t payloadLength = 0;

    static std::string toString(const InterfaceVersion* reply);
};

// The identity of one node: 8 bytes on the wire.
struct NodeName
{
    static constexpr std::size_t Size = 8;

    uint8_t cpuIndex = 0;
    uint16_t hardwareVariant = 0;
    uint8_t moduleKey = 0;        // 3 bits
    uint8_t manufactureYear = 0;  // 5 bits, years since 2011
    uint8_t manufactureMonth = 0; // 4 bits, 0 = January
    uint32_t serial = 0;          // 20 bits
    uint8_t byte8Nibble = 0;
    bool nameManagementSupported = false;
    bool flagBit1 = false;
    bool flagBit0 = false;

    // The next 8 bytes; nothing (cursor unmoved) when fewer are left.
    static std::optional<NodeName> decode(ByteScanner& scanner);
};

// One node on the chair's bus: 9 bytes on the wire.
struct NodeIdEntry
{
    static constexpr std::size_t Size = 1 + NodeName::Size;

    uint8_t nodeId = 0;
    NodeName name;

    // The next 9 bytes; nothing (cursor unmoved) when fewer are left.
    static std::optional<NodeIdEntry> decode(ByteScanner& scanner);
};

// Reply 0x04: the nodes on the chair's bus, in reply order.
struct ReplyNodeId : RecvType
{
    static constexpr uint8_t Type = 0x04;

    std::vector<NodeIdEntry> entries;

    static std::string toString(const ReplyNodeId* reply);
};

// "Node: id: " with the id in 3 columns, then the node's name text.
std::string nodeIdToString(const NodeIdEntry* entry);

// The heartbeat flattened for the live-update decision and the views.
// Purpose and prefix of the active user function come from reply bytes 8
// and 10: exactly one of the five purpose flags is set when byte 8 names a
// purpose, and the five prefixes all carry byte 10.
// Value type; reentrant. Equal when every field is equal.
struct HeartbeatStateInfo
{
    bool power = false;
    bool mouseMoverActive = false;
    bool driveActive = false;
    int32_t drivePrefix = 0;
    // Byte 5 bit 1 set and the gyro state 1.
    bool driveFlag = false;
    bool actuatorsActive = false;
    int32_t actuatorsPrefix = 0;
    int32_t mouseMoverPrefix = 0;
    int32_t functionIndex = 0;
    int32_t gyroState = -1;
    int32_t activeUserFunction = 0;
    bool flag5Bit1 = false;
    bool activeFunctionValid = false;
    bool primaryInputValid = false;
    int32_t primaryInputId = 0;
    bool userFunctionRefresh = false;
    bool utilityActive = false;
    int32_t utilityPrefix = 0;
    bool switchControlActive = false;
    int32_t switchControlPrefix = 0;
};

bool operator==(const HeartbeatStateInfo& a, const HeartbeatStateInfo& b);
bool operator!=(const HeartbeatStateInfo& a, const HeartbeatStateInfo& b);

// Reply 0x11: the chair's periodic state.
struct HeartbeatReply : RecvType
{
    static constexpr uint8_t Type = 0x11;

    // Changes when the chair's diagnostics changed.
    uint8_t diagnosticsSequence = 0;
    std::array<uint8_t, 2> errorState{};
    bool power = false;
    bool firmwareUpgrade = false;
    uint8_t functionIndex = 0;
    // The active user function's status may be read.
    bool activeFunctionValid = false;
    bool flag5Bit1 = false;
    uint8_t activeUserFunction = 0;
    uint8_t byte7 = 0;
    // The purpose of the active user function (0 drive ... 4 switch control).
    int32_t activeFunctionPurpose = -1;
    int32_t byte9 = -1;
    // The channel prefix of the active user function.
    uint8_t activeFunctionPrefix = 0;
    uint8_t byte11 = 0;
    uint8_t byte12 = 0;
    int32_t gyroState = -1;
    bool primaryInputValid = false;
    uint8_t primaryInputId = 0;
    bool flag15Bit0 = false;
    // Read the active user function's status again even if it did not change.
    bool userFunctionRefresh = false;

    HeartbeatStateInfo stateInfo() const;

    static std::string toString(const HeartbeatReply* reply);
};

// Request 0x01: the handshake.
struct ToolVersion : RequestKind<0x01, InterfaceVersion>
{
};

// Request 0x03.
struct RequestNodeId : RequestKind<0x03, ReplyNodeId, Payload::None>
{
};

// Request 0x07: reboot into another mode; answered by a general status reply.
struct RequestModeSwitch : RequestKind<0x07, GenericStatusResponse>
{
    enum SwitchMode : uint8_t {
        FirmwareUpgradeMode = 0,
        NormalMode = 1,
    };

    SwitchMode mode = NormalMode;

    RequestModeSwitch() = default;
    explicit RequestModeSwitch(SwitchMode targetMode)
        : mode(targetMode)
    {
    }
};

// Request 0x10.
struct Heartbeat : RequestKind<0x10, HeartbeatReply, Payload::None>
{
};

ByteVector encodePayload(const ToolVersion& request);
ByteVector encodePayload(const RequestModeSwitch& request);

std::unique_ptr<InterfaceVersion> decodeReply(const ByteVector& payload, const ToolVersion& request);
std::unique_ptr<ReplyNodeId> decodeReply(const ByteVector& payload, const RequestNodeId& request);
std::unique_ptr<HeartbeatReply> decodeReply(const ByteVector& payload, const Heartbeat& request);

} // namespace KivoComms

Q_DECLARE_METATYPE(KivoComms::HeartbeatStateInfo)
