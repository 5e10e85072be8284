#include "comms/messages/HandshakeChairSide.h"

#include "comms/messages/ChairSideWriting.h"

namespace KivoComms {

namespace {

constexpr std::size_t ToolVersionSize = 9;

uint8_t flag(bool value, int index)
{
    return static_cast<uint8_t>(value ? 1u << index : 0u);
}

} // namespace

bool decodeRequest(const ByteVector& payload, ToolVersion&)
{
    return payload.size() == ToolVersionSize;
}

bool decodeRequest(const ByteVector& payload, RequestModeSwitch& request)
{
    if (payload.empty() || payload[0] > RequestModeSwitch::NormalMode)
        return false;
    request.mode = static_cast<RequestModeSwitch::SwitchMode>(payload[0]);
    return true;
}

ByteVector encodeReply(const InterfaceVersion& reply)
{
    ByteVector bytes;
    bytes.reserve(12);
    appendUInt16(bytes, reply.protocolVersion);
    bytes.push_back(flag(reply.flagBit0, 0) | flag(reply.firmwareUpgradeMode, 1) | flag(reply.powered, 2)
                    | flag(reply.programmingLock, 3) | flag(reply.flagBit4, 4));
    for (uint8_t version : {reply.connectionManagement, reply.modeSwitch, reply.firmwareUpgrade, reply.programming,
                            reply.diagnostics, reply.chairTuning, reply.statistics, reply.remoteData,
                            reply.bluetoothController})
        bytes.push_back(version);
    return bytes;
}

void encodeNodeName(ByteVector& bytes, const NodeName& name)
{
    bytes.push_back(name.cpuIndex);
    appendUInt16(bytes, name.hardwareVariant);
    ChairSide::putModuleIdentity(bytes, name.moduleKey, name.manufactureYear, name.manufactureMonth, name.serial);
    bytes.push_back(static_cast<uint8_t>((name.byte8Nibble & 0x0F) << 4) | flag(name.nameManagementSupported, 2)
                    | flag(name.flagBit1, 1) | flag(name.flagBit0, 0));
}

ByteVector encodeReply(const ReplyNodeId& reply)
{
    ByteVector bytes;
    bytes.reserve(reply.entries.size() * NodeIdEntry::Size);
    for (const NodeIdEntry& entry : reply.entries) {
        bytes.push_back(entry.nodeId);
        encodeNodeName(bytes, entry.name);
    }
    return bytes;
}

ByteVector encodeReply(const HeartbeatReply& reply)
{
    ByteVector bytes;
    bytes.reserve(16);
    bytes.push_back(reply.diagnosticsSequence);
    bytes.push_back(reply.errorState[0]);
    bytes.push_back(reply.errorState[1]);
    bytes.push_back(flag(reply.power, 0) | flag(reply.firmwareUpgrade, 1));
    bytes.push_back(reply.functionIndex);
    bytes.push_back(flag(reply.activeFunctionValid, 0) | flag(reply.flag5Bit1, 1) | flag(reply.primaryInputValid, 2));
    bytes.push_back(reply.activeUserFunction);
    bytes.push_back(reply.byte7);
    bytes.push_back(static_cast<uint8_t>(reply.activeFunctionPurpose));
    bytes.push_back(static_cast<uint8_t>(reply.byte9));
    bytes.push_back(reply.activeFunctionPrefix);
    bytes.push_back(reply.byte11);
    bytes.push_back(reply.byte12);
    bytes.push_back(static_cast<uint8_t>(reply.gyroState));
    bytes.push_back(reply.primaryInputId);
    bytes.push_back(flag(reply.flag15Bit0, 0) | flag(reply.userFunctionRefresh, 1));
    return bytes;
}

} // namespace KivoComms
