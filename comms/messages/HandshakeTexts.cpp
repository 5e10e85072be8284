// Log texts of the handshake, node list and heartbeat.
#include "comms/messages/HandshakeMessages.h"

#include "comms/messages/PayloadText.h"

#include <iomanip>

namespace KivoComms {

namespace {

using PayloadText::number;

void writeNodeName(std::ostream& out, const NodeName& name)
{
    out << "NodeName: index:" << number(name.cpuIndex) << " variant:" << std::setw(3) << name.hardwareVariant
        << " key:" << number(name.moduleKey) << " nmSupported:" << name.nameManagementSupported;
}

} // namespace

std::string InterfaceVersion::toString(const InterfaceVersion* reply)
{
    if (!reply)
        return {};
    using PayloadText::hex;
    PayloadText::Stream out;
    out << "InterfaceVersion: flags: 0b" << reply->flagBit0 << reply->firmwareUpgradeMode << reply->powered
        << reply->programmingLock << reply->flagBit4 << " connection:" << hex(reply->connectionManagement)
        << " mode switch:" << hex(reply->modeSwitch) << " fug:" << hex(reply->firmwareUpgrade)
        << " programming:" << hex(reply->programming) << " diagnostics:" << hex(reply->diagnostics)
        << " chair tuning:" << hex(reply->chairTuning) << " statistics:" << hex(reply->statistics)
        << " remote data:" << hex(reply->remoteData) << " bluetooth controller:" << hex(reply->bluetoothController);
    return out.str();
}

std::string HeartbeatReply::toString(const HeartbeatReply* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "Heartbeat: ES:" << number(reply->errorState[0]) << "," << number(reply->errorState[1])
        << " Power:" << reply->power << " FUG:" << reply->firmwareUpgrade
        << " Function index:" << number(reply->functionIndex)
        << " Primary input ID:" << number(reply->primaryInputId);
    return out.str();
}

std::string nodeIdToString(const NodeIdEntry* entry)
{
    if (!entry)
        return {};
    PayloadText::Stream out;
    out << "Node: id: " << std::setw(3) << number(entry->nodeId) << " ";
    writeNodeName(out, entry->name);
    return out.str();
}

std::string ReplyNodeId::toString(const ReplyNodeId* reply)
{
    if (!reply)
        return {};
    std::string text;
    for (const NodeIdEntry& entry : reply->entries)
        text += nodeIdToString(&entry) + "\n";
    return text;
}

} // namespace KivoComms
