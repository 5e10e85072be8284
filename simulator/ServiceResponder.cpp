// The simulated chair's clock, access certificate, friendly name,
// user-function status and link benchmark.
#include "simulator/RequestHandlers.h"

#include "comms/messages/AccessCertificateChairSide.h"
#include "comms/messages/ChairServiceChairSide.h"

#include <QDateTime>

namespace KivoChairSim {

namespace {

using namespace KivoComms;

// The largest benchmark reply the chair makes.
constexpr uint32_t MaxBenchmarkReply = 1 << 20;

QDateTime chairNow(const ChairState& state)
{
    return state.utcNow().addMSecs(state.chair.clockOffsetMs);
}

HandlerResult readTime(ChairState& state, const ByteVector&)
{
    ReadTimeReply reply;
    reply.time = TimeStamp::fromDateTime(chairNow(state));
    return HandlerResult::answer(ReadTimeReply::Type, encodeReply(reply));
}

HandlerResult writeTime(ChairState& state, const ByteVector& payload)
{
    const std::optional<WriteTime> request = readRequest<WriteTime>(state, payload);
    if (!request)
        return refusedPayload(WriteTime::Type);
    state.chair.clockOffsetMs = state.utcNow().msecsTo(request->time.toDateTime());
    return HandlerResult::generalStatus(WriteTime::Type, GenericStatusResponse::Success);
}

HandlerResult readCertificate(ChairState& state, const ByteVector&)
{
    std::optional<CertificateCipherKey> key = state.certificateKey;
    if (!key)
        key = CertificateCipherKey::fromSettings();
    if (!key) {
        state.refuse("ReadAccessCertificate: the certificate key settings are malformed");
        return refusedPayload(ReadAccessCertificate::Type);
    }
    ReadAccessCertificateReply reply;
    reply.headerA = state.chair.certificateHeaderA;
    reply.headerB = state.chair.certificateHeaderB;
    reply.certificateBytes = sealCertificate(state.chair.certificate, *key);
    return HandlerResult::answer(ReadAccessCertificateReply::Type, encodeReply(reply));
}

HandlerResult setFriendlyName(ChairState& state, const ByteVector& payload)
{
    const std::optional<SetFriendlyName> request = readRequest<SetFriendlyName>(state, payload);
    if (!request)
        return refusedPayload(SetFriendlyName::Type);
    state.friendlyName = request->name;
    return HandlerResult::generalStatus(SetFriendlyName::Type, GenericStatusResponse::Success);
}

HandlerResult userFunctionStatus(ChairState& state, const ByteVector& payload)
{
    const std::optional<RequestUserFunctionStatus> request = readRequest<RequestUserFunctionStatus>(state, payload);
    if (!request)
        return refusedPayload(RequestUserFunctionStatus::Type);
    ReplyUserFunctionStatus reply;
    for (uint8_t id : request->ids)
        reply.entries.push_back(UserFunctionStatus{id, state.chair.heartbeat.activeFunctionPrefix,
                                                   id == state.chair.heartbeat.activeUserFunction ? 1 : 0});
    return HandlerResult::answer(ReplyUserFunctionStatus::Type, encodeReply(reply));
}

HandlerResult benchmark(ChairState& state, const ByteVector& payload)
{
    const std::optional<BenchmarkRequest> request = readRequest<BenchmarkRequest>(state, payload);
    if (!request)
        return refusedPayload(BenchmarkRequest::Type);
    if (request->replySize > MaxBenchmarkReply) {
        state.refuse("BenchmarkRequest: reply of " + std::to_string(request->replySize) + " bytes asked");
        return refusedPayload(BenchmarkRequest::Type);
    }
    BenchmarkResponse reply;
    reply.data.resize(request->replySize);
    for (std::size_t i = 0; i < reply.data.size(); ++i)
        reply.data[i] = static_cast<uint8_t>(i);
    return HandlerResult::answer(BenchmarkResponse::Type, encodeReply(reply));
}

} // namespace

void addServiceHandlers(RequestHandlers& handlers)
{
    handlers.add(ReadTime::Type, &readTime);
    handlers.add(WriteTime::Type, &writeTime);
    handlers.add(ReadAccessCertificate::Type, &readCertificate);
    handlers.add(SetFriendlyName::Type, &setFriendlyName);
    handlers.add(RequestUserFunctionStatus::Type, &userFunctionStatus);
    handlers.add(BenchmarkRequest::Type, &benchmark);
}

} // namespace KivoChairSim
