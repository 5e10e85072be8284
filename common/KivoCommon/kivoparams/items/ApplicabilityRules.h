#pragma once

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>

namespace Kivo {

// Whether a parameter applies to the chair's configuration, and so is shown.
// Each parameter holds one rule, chosen once when it is finalised by its
// base id (virtual and stored ids have tables of their own); an id without
// a rule of its own always applies. Blobs are shown only when they are
// names, named texts or the control-input rules, whatever their id.
//
// A rule reads other parameters of the set (by PId), the set's NAPI table,
// the metadata database's channels and the user's access level; it keeps no
// state and writes nothing. A related parameter or channel that is missing
// gives the answer each rule states, false unless said otherwise.
//
// Free functions, reentrant; the rules run on the parameter set's thread.
Parameter::ApplicabilityHook applicabilityRuleFor(PId id, Enums::ParamDisplayType displayType);

// Rules that parameter kinds also call from their own hooks.

// Not hidden by the user input configuration; for 163 the input type (when
// present) must be 1, 2, 5 or 9; and the channel's advanced-settings switch
// (virtual 100075) must be there and on.
bool applicableIfInputOptionEnabled(const Parameter& parameter, const ParameterSet_ParameterInterface& set);
// The position control type (690) of the channel decides: not on a
// seating-module channel of variant 62, then by the type's group of ids.
bool applicableByPositionControlType(const Parameter& parameter, const ParameterSet_ParameterInterface& set);
// A position target (virtual 100201..100204) chosen by the type (690, 1 or
// 3) and the target choice (virtual 100200).
bool applicableForPositionTargetSlot(const Parameter& parameter, const ParameterSet_ParameterInterface& set);

// Functions shared by the rules.

// Channels 121..124 are hidden unless the user input configuration (209 at
// prefix 9) is 5; when that parameter is missing they are not hidden.
bool inputHiddenByUserInputConfiguration(uint8_t prefix, const ParameterSet_ParameterInterface& set);
// The control-I/O channel at the prefix has feature bit 0x4 or 0x2; false
// when the metadata database has no such channel.
bool channelHasInputFeatures(uint8_t prefix);
// Whether the parameter's base id applies under that value of the user input
// configuration (209); false for an id the table does not list.
bool isUserInputConfigurationAllowed(const Parameter& parameter, uint32_t value);

} // namespace Kivo
