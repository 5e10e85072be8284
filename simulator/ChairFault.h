#pragma once

#include "comms/messages/ByteVector.h"

#include <cstdint>

namespace KivoChairSim {

// One scripted fault of the simulated chair: what goes wrong, for which
// requests. A fault hits the nth request of its type (counted from when it
// was added; any type with AnyRequest) and the times - 1 matching requests
// after it. Made by the named constructors, then narrowed:
//     chair.addFault(ChairFault::silence(0x10).nth(3));
//     chair.addFault(ChairFault::replyInstead(0x22, 0x23, {0x00, 0x50}).nth(2));
//     chair.addFault(ChairFault::generalStatus(0x55, 2).after(300).times(1));
//
// Faults that stand for a request the chair did not carry out (silence, a
// status reply or another reply instead, a dropped link, a blob not ready)
// leave its state alone; faults that damage the answer on its way (split,
// bad CRC, bad escape, wrong type, late, 0xFFFF length, a drop in the
// middle) let the chair carry the request out first. A slow reboot hits a
// request that reboots the chair (a mode switch): it is answered as ever,
// but the chair takes delayMs to go down, and a request that comes in the
// meantime (a heartbeat) is taken and never answered. A late link loss hits
// a mode switch too: the chair goes down and comes back on time, but its old
// link stays up at the radio delayMs longer, as a radio notices a link's loss
// only at its supervision time-out. carriedOut() makes a
// status or other reply stand for a request the chair did carry out.
// Value type; reentrant.
struct ChairFault
{
    static constexpr int AnyRequest = -1;

    enum class Kind {
        Silence,           // no answer at all
        Split,             // the answer in two pieces, gapMs apart
        CorruptCrc,        // one bit of the CRC flipped
        CorruptEscape,     // an escape byte followed by a byte it never escapes
        WrongType,         // the answer's payload under another frame type
        GeneralStatus,     // 0x17 [request type, code] instead of the answer
        ProgrammingStatus, // 0x24 [code] instead of the answer
        ReplyInstead,      // a given frame type and payload instead of the answer
        Late,              // the answer delayMs later than the link would bring it
        LengthFFFF,        // the answer's length field reads 0xFFFF
        DropLink,          // no answer; the link closes delayMs after the request
        DropMidReply,      // the first half of the answer, then the link closes
        BlobNotReady,      // a blob read answered with entry status 49
        SlowReboot,        // a reboot's link closes delayMs late, nothing answered meanwhile
        LateLinkLoss,      // a reboot as ever, but the radio sees its old link end delayMs late
    };

    Kind kind = Kind::Silence;
    int requestType = AnyRequest;
    int first = 1;     // the first matching request hit, counting from 1
    int count = 1;     // matching requests hit from there on
    int delayMs = 0;   // before the answer (or the drop)
    int gapMs = 20;    // between the pieces of a split answer
    int code = 0;      // status code; frame type of WrongType and ReplyInstead
    KivoComms::ByteVector payload; // of ReplyInstead
    // A status or other reply sent after all, the request carried out.
    bool carryOut = false;

    ChairFault& nth(int index) { first = index; return *this; }
    ChairFault& times(int hits) { count = hits; return *this; }
    ChairFault& after(int ms) { delayMs = ms; return *this; }
    ChairFault& gap(int ms) { gapMs = ms; return *this; }
    ChairFault& carriedOut() { carryOut = true; return *this; }

    static ChairFault silence(int requestType = AnyRequest);
    static ChairFault split(int requestType = AnyRequest, int gapMs = 20);
    static ChairFault corruptCrc(int requestType = AnyRequest);
    static ChairFault corruptEscape(int requestType = AnyRequest);
    static ChairFault wrongType(int requestType, uint8_t replyType);
    static ChairFault generalStatus(int requestType, int code);
    static ChairFault programmingStatus(int requestType, int code);
    static ChairFault replyInstead(int requestType, uint8_t replyType, KivoComms::ByteVector payload);
    static ChairFault late(int requestType, int delayMs);
    static ChairFault lengthFFFF(int requestType = AnyRequest);
    static ChairFault dropLink(int requestType = AnyRequest, int afterMs = 0);
    static ChairFault dropMidReply(int requestType = AnyRequest);
    static ChairFault blobNotReady(int requestType = 0x20);
    static ChairFault slowReboot(int requestType, int delayMs);
    static ChairFault lateLinkLoss(int requestType, int delayMs);

    // Whether the chair carries the request out before the fault acts.
    bool requestIsCarriedOut() const;
};

} // namespace KivoChairSim
