// The simulated chair's active errors, event logs, statistics, live
// diagnostics and tuning procedures.
#include "simulator/RequestHandlers.h"

#include "comms/messages/ChairTuningChairSide.h"
#include "comms/messages/LiveDiagnosticsChairSide.h"
#include "comms/messages/LogAndStatisticsChairSide.h"

namespace KivoChairSim {

namespace {

using namespace KivoComms;
using namespace KivoComms::ChairTuning;

// Time between two samples of a live-diagnostics session, in chair ticks.
constexpr uint32_t LiveTimeStep = 50;
constexpr uint8_t CommandResponseType = 0x3A;
constexpr uint8_t DataResponseType = 0x3C;
constexpr uint8_t CommandRequestType = 0x39;
constexpr uint8_t DataRequestType = 0x3B;

HandlerResult errors(ChairState& state, const ByteVector&)
{
    ESUpload reply;
    reply.errors = state.chair.errors;
    reply.errorCount = static_cast<uint8_t>(reply.errors.size());
    return HandlerResult::answer(ESUpload::Type, encodeReply(reply));
}

HandlerResult eventLog(ChairState& state, const ByteVector& payload)
{
    const std::optional<ELUploadRequest> request = readRequest<ELUploadRequest>(state, payload);
    if (!request)
        return refusedPayload(ELUploadRequest::Type);
    ELUpload reply;
    reply.logType = static_cast<uint8_t>(request->logType);
    const auto log = state.chair.logs.find(request->logType);
    if (log != state.chair.logs.end())
        reply.events = log->second;
    return HandlerResult::answer(ELUpload::Type, encodeReply(reply));
}

HandlerResult clearLog(ChairState& state, const ByteVector& payload)
{
    const std::optional<ELClearLog> request = readRequest<ELClearLog>(state, payload);
    if (!request)
        return refusedPayload(ELClearLog::Type);
    state.chair.logs.erase(request->logType);
    return HandlerResult::generalStatus(ELClearLog::Type, GenericStatusResponse::Success);
}

// Known statistics answer with their value; unknown ones are left out.
HandlerResult statisticValues(ChairState& state, const ByteVector& payload)
{
    const std::optional<StatsRecorderRequestValues> request = readRequest<StatsRecorderRequestValues>(state, payload);
    if (!request)
        return refusedPayload(StatsRecorderRequestValues::Type);
    StatsRecorderReplyValues reply;
    for (uint16_t id : request->ids) {
        const auto found = state.chair.statistics.find(id);
        if (found != state.chair.statistics.end())
            reply.values.push_back(StatisticValue{id, found->second});
    }
    return HandlerResult::answer(StatsRecorderReplyValues::Type, encodeReply(reply));
}

HandlerResult statisticReset(ChairState& state, const ByteVector& payload)
{
    const std::optional<StatsRecorderRequestReset> request = readRequest<StatsRecorderRequestReset>(state, payload);
    if (!request)
        return refusedPayload(StatsRecorderRequestReset::Type);
    StatsRecorderReplyReset reply;
    for (uint16_t id : request->ids) {
        const auto found = state.chair.statistics.find(id);
        if (found == state.chair.statistics.end())
            continue;
        found->second = 0;
        reply.resetIds.push_back(id);
    }
    return HandlerResult::answer(StatsRecorderReplyReset::Type, encodeReply(reply));
}

HandlerResult startSession(ChairState& state, const ByteVector& payload)
{
    const std::optional<LDStartSession> request = readRequest<LDStartSession>(state, payload);
    if (!request)
        return refusedPayload(LDStartSession::Type);
    state.liveStreams.clear();
    for (const LDStartSessionEntry& entry : request->entries)
        state.liveStreams.emplace_back(entry.address, entry.streamId);
    state.liveTime = 0;
    return HandlerResult::generalStatus(LDStartSession::Type, GenericStatusResponse::Success);
}

// Each stream's value moves a little with every sample, so the views see it change.
HandlerResult streams(ChairState& state, const ByteVector&)
{
    if (state.liveStreams.empty()) {
        state.refuse("LDRequestStreams: no session");
        return HandlerResult::generalStatus(LDRequestStreams::Type, GenericStatusResponse::SessionNotEstablished);
    }
    state.liveTime += LiveTimeStep;
    LDReplyStreams reply;
    reply.time = state.liveTime;
    for (const auto& stream : state.liveStreams) {
        const double phase = double((state.liveTime / LiveTimeStep) % 20) / 4.0;
        reply.values.push_back(LDValue{stream.first, stream.second, stream.second % 100 + phase});
    }
    return HandlerResult::answer(LDReplyStreams::Type, encodeReply(reply));
}

HandlerResult stopSession(ChairState& state, const ByteVector&)
{
    state.liveStreams.clear();
    return HandlerResult::generalStatus(LDStopSession::Type, GenericStatusResponse::Success);
}

bool tuningPresent(const ChairState& state)
{
    return state.chair.interface.chairTuning == 1;
}

HandlerResult tuningCommand(ChairState& state, const ByteVector& payload)
{
    const std::optional<TuningRequestHead> head = decodeTuningRequest(payload);
    if (!head) {
        state.refuse("ChairTuning::CommandRequest: unusable payload");
        return refusedPayload(CommandRequestType);
    }
    ByteVector body;
    switch (head->item) {
    case AnnounceCapability:
        body = encodeCapabilityBody(tuningPresent(state) ? SupportedEnabled : Disabled);
        break;
    case Start:
        if (tuningPresent(state))
            state.tuningRunning.insert(head->tuningType);
        body = encodeStartBody(tuningPresent(state) ? Started : CannotStart);
        break;
    case Stop:
        state.tuningRunning.erase(head->tuningType);
        body = encodeStopBody();
        break;
    default:
        state.refuse("ChairTuning::CommandRequest: unknown command " + std::to_string(head->item));
        return refusedPayload(CommandRequestType);
    }
    return HandlerResult::answer(CommandResponseType, tuningResponsePayload(head->tuningType, head->item, body));
}

HandlerResult tuningData(ChairState& state, const ByteVector& payload)
{
    const std::optional<TuningRequestHead> head = decodeTuningRequest(payload);
    if (!head || head->item != ChairTuning::Status) {
        state.refuse("ChairTuning::DataRequest: unusable payload");
        return refusedPayload(DataRequestType);
    }
    const bool running = state.tuningRunning.count(head->tuningType) != 0;
    ByteVector body;
    switch (head->tuningType) {
    case LoadCompensation: {
        ALCTuningStatusData status;
        if (running)
            status.m1Status = status.m2Status = InProgress;
        body = encodeStatusBody(status);
        break;
    }
    case GyroTuning: {
        GyroTuningStatusData status;
        status.state = running ? CollectingData : CalibrationFinished;
        body = encodeStatusBody(status);
        break;
    }
    case SipAndPuff:
        body = encodeStatusBody(SipAndPuffStatusData{});
        break;
    case JoystickShaping:
        body = encodeStatusBody(JoystickShapingStatusData{});
        break;
    default:
        state.refuse("ChairTuning::DataRequest: unknown tuning type " + std::to_string(head->tuningType));
        return refusedPayload(DataRequestType);
    }
    return HandlerResult::answer(DataResponseType, tuningResponsePayload(head->tuningType, head->item, body));
}

} // namespace

void addDiagnosticsHandlers(RequestHandlers& handlers)
{
    handlers.add(ESUploadRequest::Type, &errors);
    handlers.add(ELUploadRequest::Type, &eventLog);
    handlers.add(ELClearLog::Type, &clearLog);
    handlers.add(StatsRecorderRequestValues::Type, &statisticValues);
    handlers.add(StatsRecorderRequestReset::Type, &statisticReset);
    handlers.add(LDStartSession::Type, &startSession);
    handlers.add(LDRequestStreams::Type, &streams);
    handlers.add(LDStopSession::Type, &stopSession);
    handlers.add(CommandRequestType, &tuningCommand);
    handlers.add(DataRequestType, &tuningData);
}

} // namespace KivoChairSim
