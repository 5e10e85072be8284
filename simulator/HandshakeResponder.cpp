// The handshake, node list, mode switch and heartbeat of the simulated chair.
#include "simulator/RequestHandlers.h"

#include "comms/messages/HandshakeChairSide.h"

#include <algorithm>

namespace KivoChairSim {

namespace {

using namespace KivoComms;

// The tool's version is only checked for being readable. The reply starts from the configured
// interface data, and mode, power and lock are overwritten with the chair's current state.
HandlerResult toolVersion(ChairState& state, const ByteVector& payload)
{
    if (!readRequest<ToolVersion>(state, payload))
        return refusedPayload(ToolVersion::Type);
    InterfaceVersion reply = state.chair.interface;
    reply.firmwareUpgradeMode = state.chair.mode == RequestModeSwitch::FirmwareUpgradeMode;
    reply.powered = state.chair.powered;
    reply.programmingLock = state.chair.programmingLock;
    // Reports the lock for a limited number of replies without touching the chair's own setting:
    // with 2, the next two readable requests see it locked. Malformed requests do not use one up.
    if (state.lockedToolVersionReplies > 0) {
        --state.lockedToolVersionReplies;
        reply.programmingLock = true;
    }
    ByteVector bytes = encodeReply(reply);
    // Drops the last encoded byte, so this variant depends on which field encodeReply writes last.
    if (state.chair.interfaceWithoutKeyNode)
        bytes.pop_back();
    return HandlerResult::answer(InterfaceVersion::Type, bytes);
}

HandlerResult nodeIds(ChairState& state, const ByteVector&)
{
    ReplyNodeId reply;
    for (const NodeProfile& node : state.chair.nodes)
        reply.entries.push_back(NodeIdEntry{node.id, node.name});
    return HandlerResult::answer(ReplyNodeId::Type, encodeReply(reply));
}

HandlerResult modeSwitch(ChairState& state, const ByteVector& payload)
{
    const std::optional<RequestModeSwitch> request = readRequest<RequestModeSwitch>(state, payload);
    if (!request)
        return refusedPayload(RequestModeSwitch::Type);
    // With staysInFirmwareUpgradeMode set, the requested mode is ignored but the switch still
    // answers Success and reboots, so the tool finds out only after it reconnects.
    state.chair.mode = state.chair.staysInFirmwareUpgradeMode ? int(RequestModeSwitch::FirmwareUpgradeMode)
                                                              : int(request->mode);
    HandlerResult result = HandlerResult::generalStatus(RequestModeSwitch::Type, GenericStatusResponse::Success);
    // The Success status travels in the same result as the close request. The offline time is at
    // least 1 ms, even for a configured reboot time of 0.
    result.closeLink = true;
    // It reboots: the link closes and the chair is away for its reboot time.
    result.offline = std::chrono::milliseconds(std::max(1, state.chair.rebootMs));
    return result;
}

HandlerResult heartbeat(ChairState& state, const ByteVector&)
{
    // Works on a copy, so the configured heartbeat stays as set while power and mode follow the
    // current state.
    HeartbeatReply reply = state.chair.heartbeat;
    reply.power = state.chair.powered;
    reply.firmwareUpgrade = state.chair.mode == RequestModeSwitch::FirmwareUpgradeMode;
    return HandlerResult::answer(HeartbeatReply::Type, encodeReply(reply));
}

} // namespace

// modeSwitch is the one handler here that ends the link; the others answer and leave it open.
void addHandshakeHandlers(RequestHandlers& handlers)
{
    handlers.add(ToolVersion::Type, &toolVersion);
    handlers.add(RequestNodeId::Type, &nodeIds);
    handlers.add(RequestModeSwitch::Type, &modeSwitch);
    handlers.add(Heartbeat::Type, &heartbeat);
}

} // namespace KivoChairSim
