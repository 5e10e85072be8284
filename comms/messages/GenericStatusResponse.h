#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"

#include <memory>
#include <string>

namespace KivoComms {

// The general status reply (type 0x17): the chair's verdict on a request.
//   payload byte  field
//   0             requestType: type byte of the request answered
//   1             statusCode: zero-extended; codes above 7 are kept as they are
// Fewer than 2 bytes: decode status 3, both fields 0. Later bytes are ignored.
//
// It is the expected reply of some kinds and the answer any request may get
// instead of its own; the reply rule then keeps it in the reply's gsr.
// Plain data; owned by one thread at a time.
struct GenericStatusResponse : RecvType
{
    static constexpr uint8_t Type = 0x17;

    enum StatusCode : int32_t {
        Success = 0,
        Failure = 1,
        CanBusTimeout = 2,           // timeout waiting for a CAN bus response
        ModuleDisconnected = 3,      // module disconnected whilst in a session
        StoreNotDetected = 4,        // command needs the parameter store, none found
        ChairNotStopped = 5,         // the chair has not stopped for parameter writing
        NetworkReinitialised = 6,    // network re-initialised or CAN bus disconnected
        SessionNotEstablished = 7,   // module session is not established
    };

    uint8_t requestType = 0;
    int32_t statusCode = Success;

    static std::unique_ptr<GenericStatusResponse> decode(const ByteVector& payload);
    // What the reply rule keeps when a programming status reply came instead:
    // request type 0, decode status 0, the programming status byte as the
    // status code (0 for an empty payload).
    static std::unique_ptr<GenericStatusResponse> fromProgrammingStatus(const ByteVector& payload);
    // What the reply rule keeps when a reply of another type came: decoded
    // from 00 00, with its own decode status WrongReplyType.
    static std::unique_ptr<GenericStatusResponse> wrongReplyType();

    // "GSR: for:<type hex> status:<code hex>" and the code's text, after
    // "WrongReplyTypeError: " when the record itself came from a wrong type.
    static std::string toString(const GenericStatusResponse* reply);
};

} // namespace KivoComms
