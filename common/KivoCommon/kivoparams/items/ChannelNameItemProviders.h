#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Enum-item providers whose items name channels (values 1..255 are a
// prefix; in larger values the low byte is) and take the channel's name
// from the set's entry-name parameters: position control by chair angle
// (691), named channels (747, 1005, 1101), seating inputs (739..742) and
// their options (700, 711, 733, 734). A kept item is a copy of the input
// item, at most with its label and icon replaced.
//
// Free functions, no state; they run on the parameter set's thread. A
// missing related parameter gives the empty list.
namespace Kivo {

class Parameter;

// The name of the first parameter of the list at the prefix: its
// DisplayValue, or its PlaceHolderValue when that is empty. None when no
// parameter of the list sits at the prefix or the chosen property is not
// held; an empty text is a name.
std::optional<QString> channelNameAtPrefix(const std::vector<std::shared_ptr<Parameter>>& names, uint8_t prefix);

// The user profile table's first profile 255 holds an actuator function at
// the parameter's prefix.
bool actuatorFunctionInProfile255(const Parameter& parameter, const ParameterSet_ParameterInterface& set);

EnumItems enumItemsForPositionControlChairAngle(const Parameter_Enum* parameter,
                                                const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                                const EnumItems& items);
EnumItems enumItemsForNamedChannels(const Parameter_Enum* parameter,
                                    const std::weak_ptr<ParameterSet_ParameterInterface>& set, const EnumItems& items);
EnumItems enumItemsForSeatingInputs(const Parameter_Enum* parameter,
                                    const std::weak_ptr<ParameterSet_ParameterInterface>& set, const EnumItems& items);
EnumItems enumItemsForSeatingInputOptions(const Parameter_Enum* parameter,
                                          const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                          const EnumItems& items);

} // namespace Kivo
