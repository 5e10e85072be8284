// Version information of the simulated chair's nodes, kind by kind.
#include "simulator/RequestHandlers.h"

#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/VersionInfoChairSide.h"

namespace KivoChairSim {

namespace {

using namespace KivoComms;
using namespace KivoComms::VersionInformation;

// The angle-sensor status that asks the tool to come back later.
constexpr int32_t AngleSensorsBusy = 1;

void fillAngleSensors(ChairState& state, const NodeProfile& node, ReplyVersionInfo& reply)
{
    if (node.angleSensors.empty())
        return;
    AngleSensorRecord record;
    record.protocolVersion = 1;
    if (node.angleSensorsBusyOnce && state.angleSensorsAsked.insert(node.id).second) {
        record.status = AngleSensorsBusy;
    } else {
        record.numberOfAngleSensors = static_cast<uint8_t>(node.angleSensors.size());
        record.sensors = node.angleSensors;
    }
    reply.angleSensors = record;
}

void fillRecord(ChairState& state, const NodeProfile& node, ReplyVersionInfo& reply)
{
    switch (reply.requestType) {
    case NodeVersionInfo: {
        NodeVersionRecord record = node.version;
        record.applicationSlotsUsed = static_cast<uint8_t>(record.applications.size());
        reply.nodeVersion = record;
        break;
    }
    case NapiInfo:
        reply.napiInfo = NapiInfoRecord{NapiInfo, 0, node.napis};
        break;
    case HardwareParameters:
        reply.hardwareParameters = HardwareParametersRecord{HardwareParameters, 0, node.hardwareParameters};
        break;
    case LiveDiagnosticsInfo:
        reply.liveDiagnostics = LiveDiagnosticsRecord{LiveDiagnosticsInfo, 0, node.liveDiagnostics};
        break;
    case SystemFeatures:
        reply.features = FeaturesSupported{SystemFeatures, node.featuresVersion, node.features};
        break;
    case AssetVersionInfo:
        if (!node.assets.empty()) {
            AssetRecord record;
            record.protocolVersion = node.version.protocolVersion;
            record.moduleType = node.version.moduleType;
            record.moduleKey = node.version.moduleKey;
            record.assets = node.assets;
            reply.asset = record;
        }
        break;
    case AngleSensorInfo:
        fillAngleSensors(state, node, reply);
        break;
    default:
        break; // a kind the node does not have: node and type only
    }
}

HandlerResult versionInfo(ChairState& state, const ByteVector& payload)
{
    const std::optional<RequestVersionInfo> request = readRequest<RequestVersionInfo>(state, payload);
    if (!request)
        return refusedPayload(RequestVersionInfo::Type);
    const NodeProfile* node = state.chair.node(request->node);
    if (!node) {
        // Nobody answers on the bus for that node.
        state.refuse("RequestVersionInfo: no node " + std::to_string(request->node));
        return HandlerResult::generalStatus(RequestVersionInfo::Type, GenericStatusResponse::CanBusTimeout);
    }
    ReplyVersionInfo reply;
    reply.id = node->id;
    reply.requestType = request->infoType;
    fillRecord(state, *node, reply);
    return HandlerResult::answer(ReplyVersionInfo::Type, encodeReply(reply));
}

} // namespace

void addVersionInfoHandlers(RequestHandlers& handlers)
{
    handlers.add(RequestVersionInfo::Type, &versionInfo);
}

} // namespace KivoChairSim
