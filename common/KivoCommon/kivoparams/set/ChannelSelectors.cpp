#include "KivoCommon/kivoparams/set/ChannelSelectors.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo::ChannelSelectors {

namespace {

constexpr int32_t actuatorReason = 7;

bool isOneOf(uint32_t id, std::initializer_list<uint32_t> ids)
{
    for (uint32_t candidate : ids) {
        if (candidate == id)
            return true;
    }
    return false;
}

bool namesChairAngle(uint32_t id)
{
    return isOneOf(id, {691, 747, 1005, 1101});
}

bool namesMotionOrPosition(uint32_t id)
{
    return isOneOf(id, {739, 740, 741, 742, 100084});
}

} // namespace

std::optional<PId> channelMarkerOf(const Parameter& parameter)
{
    const uint32_t id = parameter.pid().baseId();
    const uint32_t value = parameter.wordValue().toUInt();
    if (namesChairAngle(id) && value >= 1 && value <= 255)
        return PId(chairAngleMarker, uint8_t(value), false);
    if (namesMotionOrPosition(id)) {
        if (value >= 1 && value <= 20)
            return PId(motionMarker, uint8_t(value), false);
        if (value >= 33 && value <= 64)
            return PId(positionMarker, uint8_t(value - 32), false);
    }
    return std::nullopt;
}

std::optional<std::pair<int32_t, uint8_t>> channelReferenceOf(const Parameter& parameter)
{
    const uint32_t id = parameter.pid().baseId();
    const uint32_t value = parameter.wordValue().toUInt();
    if (namesChairAngle(id))
        return value >= 1 && value <= 255 ? std::optional(std::pair(int32_t(16), uint8_t(value))) : std::nullopt;
    // The actuator channels: 716..725 and 1111..1120 name actuators 1 to 10,
    // 726..729 actuators 11 to 14, 748..750 actuators 15 to 17.
    if (id >= 716 && id <= 725)
        return std::pair(actuatorReason, uint8_t(id - 715));
    if (id >= 1111 && id <= 1120)
        return std::pair(actuatorReason, uint8_t(id - 1110));
    if (id >= 726 && id <= 729)
        return std::pair(actuatorReason, uint8_t(id - 715));
    if (id >= 748 && id <= 750)
        return std::pair(actuatorReason, uint8_t(id - 733));
    if (namesMotionOrPosition(id)) {
        if (value >= 1 && value <= 20)
            return std::pair(int32_t(6), uint8_t(value));
        if (value >= 33 && value <= 64)
            return std::pair(int32_t(15), uint8_t(value - 32));
        return std::nullopt;
    }
    if (isOneOf(id, {1001, 1004, 1010, 1011})) {
        if (value >= 1 && value <= 20)
            return std::pair(int32_t(8), uint8_t(value));
        if (value >= 257 && value <= 512)
            return std::pair(int32_t(9), uint8_t(value - 256));
        return std::nullopt;
    }
    if (isOneOf(id, {2008, 100004, 100005, 100013, 100015, 100018}) && value >= 1 && value <= 255)
        return std::pair(int32_t(10), uint8_t(value));
    return std::nullopt;
}

} // namespace Kivo::ChannelSelectors
