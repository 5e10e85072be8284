#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/ChairTuningMessages.h"

#include <optional>

// The chair's side of the tuning messages (layouts in ChairTuningMessages.h).
//   requests (0x39, 0x3B)  tuning type, command or data item, data bytes;
//                          at least the two head bytes
//   responses              the same two head bytes, then the body:
//     Start                the start result (1 byte)
//     Stop                 one 0 byte
//     AnnounceCapability   the capability (1 byte)
//     gyro status          25 bytes, sip and puff 5 (the value as Q15.16),
//     joystick shaping 9, load compensation 12
// Free functions, reentrant.
namespace KivoComms::ChairTuning {

struct TuningRequestHead
{
    int tuningType = 0;
    int item = 0; // the command (0x39) or the data item (0x3B)
    ByteVector data;
};

std::optional<TuningRequestHead> decodeTuningRequest(const ByteVector& payload);

// A response payload: the head bytes of the request and the body.
ByteVector tuningResponsePayload(int tuningType, int item, const ByteVector& body);

ByteVector encodeStartBody(int32_t startResult);
ByteVector encodeStopBody();
ByteVector encodeCapabilityBody(int32_t capability);
ByteVector encodeStatusBody(const GyroTuningStatusData& status);
ByteVector encodeStatusBody(const SipAndPuffStatusData& status);
ByteVector encodeStatusBody(const JoystickShapingStatusData& status);
ByteVector encodeStatusBody(const ALCTuningStatusData& status);

} // namespace KivoComms::ChairTuning
