/*
 * Builds scripted faults and tells whether a faulty request still takes effect. Each named
 * constructor sets the kind and request type through make() and then only the fields its kind
 * needs, so the rest keep the struct's defaults. Faults are returned by value, which lets a caller
 * chain nth(), times() and the like.
 */
#include "simulator/ChairFault.h"

namespace KivoChairSim {

namespace {

ChairFault make(ChairFault::Kind kind, int requestType)
{
    ChairFault fault;
    fault.kind = kind;
    fault.requestType = requestType;
    return fault;
}

} // namespace

ChairFault ChairFault::silence(int requestType)
{
    return make(Kind::Silence, requestType);
}

ChairFault ChairFault::split(int requestType, int gapMs)
{
    // gap() returns a reference to make()'s temporary. Returning by value copies the fault before
    // that temporary ends; a reference return type would dangle.
    return make(Kind::Split, requestType).gap(gapMs);
}

ChairFault ChairFault::corruptCrc(int requestType)
{
    return make(Kind::CorruptCrc, requestType);
}

ChairFault ChairFault::corruptEscape(int requestType)
{
    return make(Kind::CorruptEscape, requestType);
}

ChairFault ChairFault::wrongType(int requestType, uint8_t replyType)
{
    ChairFault fault = make(Kind::WrongType, requestType);
    // For this kind code holds a frame type, not a status.
    fault.code = replyType;
    return fault;
}

ChairFault ChairFault::generalStatus(int requestType, int code)
{
    ChairFault fault = make(Kind::GeneralStatus, requestType);
    fault.code = code;
    return fault;
}

ChairFault ChairFault::programmingStatus(int requestType, int code)
{
    ChairFault fault = make(Kind::ProgrammingStatus, requestType);
    fault.code = code;
    return fault;
}

ChairFault ChairFault::replyInstead(int requestType, uint8_t replyType, KivoComms::ByteVector payload)
{
    ChairFault fault = make(Kind::ReplyInstead, requestType);
    fault.code = replyType;
    fault.payload = std::move(payload);
    return fault;
}

ChairFault ChairFault::late(int requestType, int delayMs)
{
    return make(Kind::Late, requestType).after(delayMs);
}

ChairFault ChairFault::lengthFFFF(int requestType)
{
    return make(Kind::LengthFFFF, requestType);
}

ChairFault ChairFault::dropLink(int requestType, int afterMs)
{
    return make(Kind::DropLink, requestType).after(afterMs);
}

ChairFault ChairFault::dropMidReply(int requestType)
{
    return make(Kind::DropMidReply, requestType);
}

ChairFault ChairFault::blobNotReady(int requestType)
{
    return make(Kind::BlobNotReady, requestType);
}

ChairFault ChairFault::slowReboot(int requestType, int delayMs)
{
    return make(Kind::SlowReboot, requestType).after(delayMs);
}

ChairFault ChairFault::lateLinkLoss(int requestType, int delayMs)
{
    return make(Kind::LateLinkLoss, requestType).after(delayMs);
}

// carryOut counts only for the kinds that put another reply in the answer's place:
// silence(0x10).carriedOut() still gives false here.
bool ChairFault::requestIsCarriedOut() const
{
    switch (kind) {
    case Kind::GeneralStatus:
    case Kind::ProgrammingStatus:
    case Kind::ReplyInstead:
        return carryOut;
    case Kind::Silence:
    case Kind::DropLink:
    case Kind::BlobNotReady:
        return false;
    // Faults that only damage, delay or cut off the answer land here, as do both reboot faults. A
    // new kind counts as carried out unless it is listed above.
    default:
        return true;
    }
}

} // namespace KivoChairSim
