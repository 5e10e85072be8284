// The simulated register-family controller: bulk register reads and writes,
// answered only by a chair whose profile has registers.
#include "simulator/RequestHandlers.h"

#include "comms/messages/ParameterStoreChairSide.h"

namespace KivoChairSim {

namespace {

using namespace KivoComms;

// Must come first in each handler, because state.registers is dereferenced afterwards. It records
// the reason; the handler still has to return the refusal.
bool hasRegisters(ChairState& state, uint8_t type)
{
    if (state.registers)
        return true;
    state.refuse(std::string(messageKindName(type)) + ": this chair has no registers");
    return false;
}

HandlerResult readRegisters(ChairState& state, const ByteVector& payload)
{
    if (!hasRegisters(state, QvkReadRegistersRequest::Type))
        return refusedPayload(QvkReadRegistersRequest::Type);
    const std::optional<QvkReadRegistersRequest> request = readRequest<QvkReadRegistersRequest>(state, payload);
    if (!request)
        return refusedPayload(QvkReadRegistersRequest::Type);
    QvkReadRegistersResponse reply;
    // Assigns just the base part of the reply, which holds the three lists that the bank fills.
    static_cast<BulkReadLists&>(reply) = state.registers->read(request->ids);
    const std::optional<ByteVector> bytes = encodeReply(reply);
    // Encoding can fail on content the bank returned, so this is checked after the read and
    // refused as a whole rather than sent in part.
    if (!bytes) {
        state.refuse("QvkReadRegistersRequest: a blob is too long for its length field");
        return refusedPayload(QvkReadRegistersRequest::Type);
    }
    return HandlerResult::answer(QvkReadRegistersResponse::Type, *bytes);
}

HandlerResult writeRegisters(ChairState& state, const ByteVector& payload)
{
    if (!hasRegisters(state, QvkWriteRegistersRequest::Type))
        return refusedPayload(QvkWriteRegistersRequest::Type);
    const std::optional<QvkWriteRegistersRequest> request = readRequest<QvkWriteRegistersRequest>(state, payload);
    if (!request)
        return refusedPayload(QvkWriteRegistersRequest::Type);
    // A write the bank turns down is still answered with a normal response, whose status code says
    // so; refusedPayload is for a chair without registers or a request that could not be read.
    return HandlerResult::answer(QvkWriteRegistersResponse::Type, encodeReply(state.registers->write(*request)));
}

} // namespace

// The handlers are local to this unit, so this registration is how requests of the two types reach
// them.
void addRegisterHandlers(RequestHandlers& handlers)
{
    handlers.add(QvkReadRegistersRequest::Type, &readRegisters);
    handlers.add(QvkWriteRegistersRequest::Type, &writeRegisters);
}

} // namespace KivoChairSim
