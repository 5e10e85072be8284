#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace Kivo {

class Parameter;

// Parameters whose value names a channel (a chair angle, a motion, a
// position, an actuator or a module input): deleting that channel resets
// them. Both mappings look at the base id alone, stored and derived alike,
// and read the value as unsigned.
//
// Thread affinity: none; pure functions of the parameter.
namespace ChannelSelectors {

constexpr uint32_t motionMarker = 0x80002B;
constexpr uint32_t triggerAngleMarker = 0x800035;
constexpr uint32_t positionMarker = 0x800036;
constexpr uint32_t chairAngleMarker = 0x800037;

// The marker parameter of the selected channel; none when it names none.
std::optional<PId> channelMarkerOf(const Parameter& parameter);
// (channel reason, prefix) of the referenced channel; none when it names none.
std::optional<std::pair<int32_t, uint8_t>> channelReferenceOf(const Parameter& parameter);

} // namespace ChannelSelectors

} // namespace Kivo
