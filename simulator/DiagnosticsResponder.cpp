// The simulated chair's active errors, event logs, statistics and live
// diagnostics.
#include "simulator/RequestHandlers.h"

#include "comms/messages/LiveDiagnosticsChairSide.h"
#include "comms/messages/LogAndStatisticsChairSide.h"

namespace KivoChairSim {

namespace {

using namespace KivoComms;

// Time between two samples of a live-diagnostics session, in chair ticks.
constexpr uint32_t LiveTimeStep = 50;

// Ignores the payload, so there is no malformed request to refuse. The count field is one byte
// wide and equals the list length for up to 255 active errors.
HandlerResult errors(ChairState& state, const ByteVector&)
{
    ESUpload reply;
    reply.errors = state.chair.errors;
    reply.errorCount = static_cast<uint8_t>(reply.errors.size());
    return HandlerResult::answer(ESUpload::Type, encodeReply(reply));
}

// A log type the chair has no entry for is not refused: the reply names the type and carries no
// events, the same as for a log that was cleared.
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
    // Erasing a missing key does nothing, so clearing an unknown or already cleared log also
    // answers Success.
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
    // Values come back in request order, and an id asked for twice is answered twice. The tool has
    // to match values by id, since unknown ids leave no gap.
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
    // Only ids that were really reset are listed in the reply. The entry stays in the map with
    // value 0, so a later value request still finds the statistic and reports 0 instead of leaving
    // it out.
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
    // A new session replaces a running one without asking for a stop first. The time restarts too,
    // so the first sample of each session carries time 50.
    state.liveStreams.clear();
    for (const LDStartSessionEntry& entry : request->entries)
        state.liveStreams.emplace_back(entry.address, entry.streamId);
    state.liveTime = 0;
    return HandlerResult::generalStatus(LDStartSession::Type, GenericStatusResponse::Success);
}

// Each stream's value moves a little with every sample, so the views see it change.
HandlerResult streams(ChairState& state, const ByteVector&)
{
    // The stream list is the only sign of a session, so one started with no entries counts as not
    // established here.
    if (state.liveStreams.empty()) {
        state.refuse("LDRequestStreams: no session");
        return HandlerResult::generalStatus(LDRequestStreams::Type, GenericStatusResponse::SessionNotEstablished);
    }
    // Time advances per request, not by a clock: polling faster does not change the samples, and a
    // test gets the same sequence every run.
    state.liveTime += LiveTimeStep;
    LDReplyStreams reply;
    reply.time = state.liveTime;
    for (const auto& stream : state.liveStreams) {
        // Climbs in steps of 0.25 and repeats every 20 samples: time 50 gives 0.25, 950 gives 4.75
        // and 1000 is back at 0.
        const double phase = double((state.liveTime / LiveTimeStep) % 20) / 4.0;
        // The base is the stream id modulo 100, so streams differ from each other: id 123 at time
        // 50 reads 23 + 0.25 = 23.25.
        reply.values.push_back(LDValue{stream.first, stream.second, stream.second % 100 + phase});
    }
    return HandlerResult::answer(LDReplyStreams::Type, encodeReply(reply));
}

// Succeeds without a session as well. The time is left alone because startSession resets it.
HandlerResult stopSession(ChairState& state, const ByteVector&)
{
    state.liveStreams.clear();
    return HandlerResult::generalStatus(LDStopSession::Type, GenericStatusResponse::Success);
}

} // namespace

// The handlers are plain functions without state of their own; what must last between requests
// lives in the ChairState passed to them.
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
}

} // namespace KivoChairSim
