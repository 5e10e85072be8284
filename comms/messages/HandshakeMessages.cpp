#include "comms/messages/HandshakeMessages.h"

#include "comms/messages/ReplyDecoding.h"

#include <tuple>

namespace KivoComms {

namespace {

using ReplyDecoding::bit;

auto fieldsOf(const HeartbeatStateInfo& s)
{
    return std::tie(s.power, s.mouseMoverActive, s.driveActive, s.drivePrefix, s.driveFlag, s.actuatorsActive,
                    s.actuatorsPrefix, s.mouseMoverPrefix, s.functionIndex, s.gyroState, s.activeUserFunction,
                    s.flag5Bit1, s.activeFunctionValid, s.primaryInputValid, s.primaryInputId,
                    s.userFunctionRefresh, s.utilityActive, s.utilityPrefix, s.switchControlActive,
                    s.switchControlPrefix);
}

// Active user function purposes as the heartbeat reports them.
enum FunctionPurpose : int32_t {
    Drive = 0,
    Actuators = 1,
    MouseMover = 2,
    Utility = 3,
    SwitchControl = 4,
};

} // namespace

ByteVector encodePayload(const ToolVersion&)
{
    return {0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
}

ByteVector encodePayload(const RequestModeSwitch& request)
{
    return {static_cast<uint8_t>(request.mode)};
}

std::unique_ptr<InterfaceVersion> decodeReply(const ByteVector& payload, const ToolVersion&)
{
    return ReplyDecoding::decode<InterfaceVersion>(payload, [](ByteScanner& scanner, InterfaceVersion& reply) {
        if (scanner.size() < 8)
            return false;
        reply.payloadLength = static_cast<uint8_t>(scanner.size());
        reply.protocolVersion = scanner.readUInt16();
        const uint8_t flags = scanner.readUInt8();
        reply.flagBit0 = bit(flags, 0);
        reply.firmwareUpgradeMode = bit(flags, 1);
        reply.powered = bit(flags, 2);
        reply.programmingLock = bit(flags, 3);
        reply.flagBit4 = bit(flags, 4);
        reply.connectionManagement = scanner.readUInt8();
        reply.modeSwitch = scanner.readUInt8();
        reply.firmwareUpgrade = scanner.readUInt8();
        reply.programming = scanner.readUInt8();
        reply.diagnostics = scanner.readUInt8();
        if (scanner.size() >= 11) {
            reply.chairTuning = scanner.readUInt8();
            reply.statistics = scanner.readUInt8();
            reply.remoteData = scanner.readUInt8();
        }
        if (scanner.size() >= 12)
            reply.bluetoothController = scanner.readUInt8();
        return true;
    });
}

std::optional<NodeName> NodeName::decode(ByteScanner& scanner)
{
    if (!scanner.has(Size))
        return std::nullopt;
    NodeName name;
    name.cpuIndex = scanner.readUInt8();
    name.hardwareVariant = scanner.readUInt16();
    const ReplyDecoding::ModuleIdentity identity = ReplyDecoding::readModuleIdentity(scanner);
    name.moduleKey = identity.key;
    name.manufactureYear = identity.year;
    name.manufactureMonth = identity.month;
    name.serial = identity.serial;
    const uint8_t flags = scanner.readUInt8();
    name.byte8Nibble = flags >> 4;
    name.nameManagementSupported = bit(flags, 2);
    name.flagBit1 = bit(flags, 1);
    name.flagBit0 = bit(flags, 0);
    return name;
}

std::optional<NodeIdEntry> NodeIdEntry::decode(ByteScanner& scanner)
{
    if (!scanner.has(Size))
        return std::nullopt;
    NodeIdEntry entry;
    entry.nodeId = scanner.readUInt8();
    entry.name = *NodeName::decode(scanner);
    return entry;
}

std::unique_ptr<ReplyNodeId> decodeReply(const ByteVector& payload, const RequestNodeId&)
{
    return ReplyDecoding::decode<ReplyNodeId>(payload, [](ByteScanner& scanner, ReplyNodeId& reply) {
        if (scanner.size() < NodeIdEntry::Size)
            return false;
        // Whole entries only; bytes after the last one are ignored.
        while (scanner.has(NodeIdEntry::Size)) {
            std::optional<NodeIdEntry> entry = NodeIdEntry::decode(scanner);
            if (!entry)
                return false;
            reply.entries.push_back(*entry);
        }
        return true;
    });
}

std::unique_ptr<HeartbeatReply> decodeReply(const ByteVector& payload, const Heartbeat&)
{
    return ReplyDecoding::decode<HeartbeatReply>(payload, [](ByteScanner& scanner, HeartbeatReply& reply) {
        if (scanner.size() < 4)
            return false;
        reply.diagnosticsSequence = scanner.readUInt8();
        reply.errorState[0] = scanner.readUInt8();
        reply.errorState[1] = scanner.readUInt8();
        const uint8_t powerFlags = scanner.readUInt8();
        reply.power = bit(powerFlags, 0);
        reply.firmwareUpgrade = bit(powerFlags, 1);
        if (scanner.size() >= 5)
            reply.functionIndex = scanner.readUInt8();
        if (scanner.size() < 14)
            return true;
        const uint8_t functionFlags = scanner.readUInt8();
        reply.activeFunctionValid = bit(functionFlags, 0);
        reply.flag5Bit1 = bit(functionFlags, 1);
        reply.activeUserFunction = scanner.readUInt8();
        reply.byte7 = scanner.readUInt8();
        reply.activeFunctionPurpose = scanner.readUInt8();
        reply.byte9 = scanner.readUInt8();
        reply.activeFunctionPrefix = scanner.readUInt8();
        reply.byte11 = scanner.readUInt8();
        reply.byte12 = scanner.readUInt8();
        reply.gyroState = scanner.readUInt8();
        if (scanner.size() < 16)
            return true;
        reply.primaryInputValid = bit(functionFlags, 2);
        reply.primaryInputId = scanner.readUInt8();
        const uint8_t refreshFlags = scanner.readUInt8();
        reply.flag15Bit0 = bit(refreshFlags, 0);
        reply.userFunctionRefresh = bit(refreshFlags, 1);
        return true;
    });
}

HeartbeatStateInfo HeartbeatReply::stateInfo() const
{
    HeartbeatStateInfo info;
    const int32_t prefix = activeFunctionPrefix;
    info.power = power;
    info.mouseMoverActive = activeFunctionPurpose == MouseMover;
    info.driveActive = activeFunctionPurpose == Drive;
    info.drivePrefix = prefix;
    info.driveFlag = flag5Bit1 && gyroState == 1;
    info.actuatorsActive = activeFunctionPurpose == Actuators;
    info.actuatorsPrefix = prefix;
    info.mouseMoverPrefix = prefix;
    info.functionIndex = functionIndex;
    info.gyroState = gyroState;
    info.activeUserFunction = activeUserFunction;
    info.flag5Bit1 = flag5Bit1;
    info.activeFunctionValid = activeFunctionValid;
    info.primaryInputValid = primaryInputValid;
    info.primaryInputId = primaryInputId;
    info.userFunctionRefresh = userFunctionRefresh;
    info.utilityActive = activeFunctionPurpose == Utility;
    info.utilityPrefix = prefix;
    info.switchControlActive = activeFunctionPurpose == SwitchControl;
    info.switchControlPrefix = prefix;
    return info;
}

bool operator==(const HeartbeatStateInfo& a, const HeartbeatStateInfo& b)
{
    return fieldsOf(a) == fieldsOf(b);
}

bool operator!=(const HeartbeatStateInfo& a, const HeartbeatStateInfo& b)
{
    return !(a == b);
}

} // namespace KivoComms
