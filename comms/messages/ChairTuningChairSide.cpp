#include "comms/messages/ChairTuningChairSide.h"

#include <cmath>

namespace KivoComms::ChairTuning {

namespace {

uint32_t q1516(double value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536.0)));
}

} // namespace

std::optional<TuningRequestHead> decodeTuningRequest(const ByteVector& payload)
{
    if (payload.size() < 2)
        return std::nullopt;
    TuningRequestHead head;
    head.tuningType = payload[0];
    head.item = payload[1];
    head.data.assign(payload.begin() + 2, payload.end());
    return head;
}

ByteVector tuningResponsePayload(int tuningType, int item, const ByteVector& body)
{
    ByteVector bytes;
    bytes.reserve(2 + body.size());
    bytes.push_back(static_cast<uint8_t>(tuningType));
    bytes.push_back(static_cast<uint8_t>(item));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

ByteVector encodeStartBody(int32_t startResult)
{
    return {static_cast<uint8_t>(startResult)};
}

ByteVector encodeStopBody()
{
    return {0x00};
}

ByteVector encodeCapabilityBody(int32_t capability)
{
    return {static_cast<uint8_t>(capability)};
}

ByteVector encodeStatusBody(const GyroTuningStatusData& status)
{
    ByteVector bytes{static_cast<uint8_t>(status.state)};
    for (uint32_t value : {status.turnDemandPerDps, status.rotationalOffsetX, status.rotationalOffsetY,
                           status.currentDps, status.currentTurnDemand, status.timeRemaining})
        appendUInt32(bytes, value);
    return bytes;
}

ByteVector encodeStatusBody(const SipAndPuffStatusData& status)
{
    ByteVector bytes;
    appendUInt32(bytes, q1516(status.pressurePercentage));
    bytes.push_back(status.state);
    return bytes;
}

ByteVector encodeStatusBody(const JoystickShapingStatusData& status)
{
    ByteVector bytes{status.prefix};
    appendUInt32(bytes, q1516(status.joystickX));
    appendUInt32(bytes, q1516(status.joystickY));
    return bytes;
}

ByteVector encodeStatusBody(const ALCTuningStatusData& status)
{
    ByteVector bytes{static_cast<uint8_t>(status.m1Status), static_cast<uint8_t>(status.m2Status), status.m1Progress,
                     status.m2Progress};
    appendUInt32(bytes, status.m1EstimatedResistance);
    appendUInt32(bytes, status.m2EstimatedResistance);
    return bytes;
}

} // namespace KivoComms::ChairTuning
