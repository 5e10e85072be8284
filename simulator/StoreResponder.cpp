// The simulated chair's parameter store requests: plain and bulk reads, the
// parameter search, the writes and the store edits, in normal mode only.
#include "simulator/RequestHandlers.h"

#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ProgrammingStatus.h"

#include <algorithm>

namespace KivoChairSim {

namespace {

using namespace KivoComms;

constexpr uint8_t ReadBlob = 0x01;
constexpr uint8_t BlobMissing = 1;
constexpr uint8_t ScalarMissing = 1;
// The parameter search hands out this many values per reply.
constexpr std::size_t SearchPage = 15;

// Store requests need the chair in normal mode; in firmware-upgrade mode the
// key answers for the store with a failure.
std::optional<HandlerResult> notInNormalMode(ChairState& state, uint8_t type)
{
    if (state.chair.mode == 1)
        return std::nullopt;
    state.refuse(std::string(messageKindName(type)) + ": the store is not reachable in firmware-upgrade mode");
    return refusedPayload(type);
}

HandlerResult readParams(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, ReadParams::Type))
        return *refused;
    const std::optional<ReadParams> request = readRequest<ReadParams>(state, payload);
    if (!request)
        return refusedPayload(ReadParams::Type);
    ReadParamsReply reply;
    reply.count = request->count;
    if (request->flags & ReadBlob) {
        reply.blobReply = true;
        reply.blobId = request->ids.at(0);
        const std::optional<ByteVector> blob = state.store.blob(reply.blobId);
        reply.blobStatus = blob ? 0 : BlobMissing;
        reply.blobData = blob.value_or(ByteVector());
        return HandlerResult::answer(ReadParamsReply::Type, encodeReply(reply));
    }
    for (uint32_t id : request->ids) {
        const std::optional<uint32_t> value = state.store.matchingScalar(id);
        reply.entries.push_back({value ? uint8_t(0) : ScalarMissing, id, value.value_or(0)});
    }
    return HandlerResult::answer(ReadParamsReply::Type, encodeReply(reply));
}

// Ids and groups the store does not hold are left out: a failure row is
// what a fault scripts, not what a sound store answers.
HandlerResult readParamsV2(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, ReadParamsV2::Type))
        return *refused;
    const std::optional<ReadParamsV2> request = readRequest<ReadParamsV2>(state, payload);
    if (!request)
        return refusedPayload(ReadParamsV2::Type);
    ReadParamsReplyV2 reply;
    for (const ReadParamsV2::NapiGroup& group : request->napiGroups) {
        const auto values = state.store.groupValues(group.napiName, group.function);
        reply.scalars.insert(reply.scalars.end(), values.begin(), values.end());
    }
    for (uint32_t id : request->ids) {
        if (std::optional<ByteVector> blob = state.store.blob(id))
            reply.blobs.push_back(BlobParameter{id, std::move(*blob)});
        else if (std::optional<uint32_t> value = state.store.scalar(id))
            reply.scalars.push_back(ScalarParameter{id, *value});
    }
    const std::optional<ByteVector> bytes = encodeReply(reply);
    if (!bytes) {
        state.refuse("ReadParamsV2: a blob is too long for its length field");
        return refusedPayload(ReadParamsV2::Type);
    }
    return HandlerResult::answer(ReadParamsReplyV2::Type, *bytes);
}

HandlerResult searchPage(ChairState& state)
{
    ParameterSearchReply reply;
    const std::size_t count = std::min(SearchPage, state.searchLeft.size());
    reply.parameters.assign(state.searchLeft.begin(), state.searchLeft.begin() + std::ptrdiff_t(count));
    state.searchLeft.erase(state.searchLeft.begin(), state.searchLeft.begin() + std::ptrdiff_t(count));
    reply.moreToCome = !state.searchLeft.empty();
    return HandlerResult::answer(ParameterSearchReply::Type, encodeReply(reply));
}

HandlerResult searchStart(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, ParameterSearchStart::Type))
        return *refused;
    const std::optional<ParameterSearchStart> request = readRequest<ParameterSearchStart>(state, payload);
    if (!request)
        return refusedPayload(ParameterSearchStart::Type);
    state.searchLeft = state.store.searchValues(request->napiName, request->napiVersion, request->function);
    return searchPage(state);
}

HandlerResult searchNext(ChairState& state, const ByteVector&)
{
    if (auto refused = notInNormalMode(state, ParameterSearchNext::Type))
        return *refused;
    return searchPage(state);
}

HandlerResult clearStore(ChairState& state, const ByteVector&)
{
    if (auto refused = notInNormalMode(state, ClearParamStore::Type))
        return *refused;
    state.store.clear();
    return HandlerResult::programmingStatus(ParameterStore::Accepted);
}

HandlerResult addParamId(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, AddParamID::Type))
        return *refused;
    const std::optional<AddParamID> request = readRequest<AddParamID>(state, payload);
    if (!request)
        return refusedPayload(AddParamID::Type);
    return HandlerResult::programmingStatus(state.store.addId(request->id));
}

HandlerResult addV3Ids(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, AddV3ParamIDs::Type))
        return *refused;
    const std::optional<AddV3ParamIDs> request = readRequest<AddV3ParamIDs>(state, payload);
    if (!request || request->kind > 1) {
        if (request)
            state.refuse("AddV3ParamIDs: kind " + std::to_string(request->kind));
        return refusedPayload(AddV3ParamIDs::Type);
    }
    // The wire kind is 0 chair-wide, 1 per function; the prefix byte carries
    // the NAPI version.
    const auto status = state.store.addIds(static_cast<uint8_t>(request->objectId), request->prefix,
                                           request->kind + 1, request->ids);
    return HandlerResult::programmingStatus(status);
}

HandlerResult removeObject(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, RemoveParamObject::Type))
        return *refused;
    const std::optional<RemoveParamObject> request = readRequest<RemoveParamObject>(state, payload);
    if (!request)
        return refusedPayload(RemoveParamObject::Type);
    return HandlerResult::programmingStatus(state.store.removeObject(request->id));
}

// The first status that is not Accepted, or Accepted.
template <typename Write>
WriteParamsReply write(ChairState& state, const Write& request, std::optional<uint8_t> napiName)
{
    WriteParamsReply reply;
    ParameterStore::Status status = ParameterStore::Accepted;
    if (request.flags & WriteBlob) {
        status = state.store.writeBlob(request.blobID, request.blob);
    } else {
        for (const ScalarParameter& pair : request.params) {
            status = state.store.writeScalar(pair.id, pair.value, napiName);
            if (status != ParameterStore::Accepted)
                break;
        }
    }
    reply.statusCode = status;
    reply.processed = status == ParameterStore::Accepted ? request.numParams : 0;
    return reply;
}

HandlerResult writeParams(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, WriteParams::Type))
        return *refused;
    const std::optional<WriteParams> request = readRequest<WriteParams>(state, payload);
    if (!request)
        return refusedPayload(WriteParams::Type);
    if (state.store.writeParamsV2Only()) {
        WriteParamsReply reply;
        reply.statusCode = ParameterStore::WriteV2Only;
        return HandlerResult::answer(WriteParamsReply::Type, encodeReply(reply));
    }
    return HandlerResult::answer(WriteParamsReply::Type, encodeReply(write(state, *request, std::nullopt)));
}

HandlerResult writeParamsV2(ChairState& state, const ByteVector& payload)
{
    if (auto refused = notInNormalMode(state, WriteParamsV2::Type))
        return *refused;
    const std::optional<WriteParamsV2> request = readRequest<WriteParamsV2>(state, payload);
    if (!request)
        return refusedPayload(WriteParamsV2::Type);
    std::optional<uint8_t> napiName;
    if (request->flags & WriteNapiFields)
        napiName = request->napiName;
    return HandlerResult::answer(WriteParamsReply::Type, encodeReply(write(state, *request, napiName)));
}

} // namespace

void addStoreHandlers(RequestHandlers& handlers)
{
    handlers.add(ReadParams::Type, &readParams);
    handlers.add(ReadParamsV2::Type, &readParamsV2);
    handlers.add(ParameterSearchStart::Type, &searchStart);
    handlers.add(ParameterSearchNext::Type, &searchNext);
    handlers.add(ClearParamStore::Type, &clearStore);
    handlers.add(AddParamID::Type, &addParamId);
    handlers.add(AddV3ParamIDs::Type, &addV3Ids);
    handlers.add(RemoveParamObject::Type, &removeObject);
    handlers.add(WriteParams::Type, &writeParams);
    handlers.add(WriteParamsV2::Type, &writeParamsV2);
}

} // namespace KivoChairSim
