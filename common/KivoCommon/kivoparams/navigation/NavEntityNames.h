#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;

// Names shown for profiles, functions and channels that carry no name of
// their own, by the entry's metaprofile and channel prefix. Texts are
// translation ids resolved with qtTrId; channel names come from the metadata
// database. Where a parameter set is required and none is given, FailFast.
//
// Free functions; they run on the thread of the parameter set.

// The name a new entry gets. Functions and profiles are named by the set's
// navigation generation: in generation 0 drive and seating functions carry
// their prefix ("...legacy" texts) and every profile is a drive profile; in
// generation 1 the profile at prefix 1 drives and the others seat.
QString defaultNavEntityName(const ParameterSet_ParameterInterface* set, uint32_t metaProfileId, uint8_t prefix);

// The name of an entry's tree node after its name parameter published
// changes: none unless the changes touch DisplayValue or PlaceHolderValue
// and the cache holds both; then the display value, else the placeholder,
// else the default name of the parameter's set (required). A null parameter
// is a FailFast.
std::optional<QString> navEntityNameFromProperties(const Parameter* parameter, const ParameterProperties& changes);

// The placeholder of an empty name field (and the default name a name blob
// stores); "--" for a metaprofile without one.
QString placeholderNavEntityName(const ParameterSet_ParameterInterface* set, uint32_t metaProfileId,
                                 uint32_t parameterId, uint8_t prefix);

// The common item of the seating parameters 739..742 at the prefix (those
// set to 255 do not count); the generic seating name when there is none or
// they differ.
QString seatingFunctionName(const ParameterSet_ParameterInterface& set, uint8_t prefix);
// The item of the seating motion type (744) at the prefix; empty without it.
QString seatingMotionName(const ParameterSet_ParameterInterface& set, uint8_t prefix);
// The channel's name from the metadata database, truncated and translated.
QString triggerAngleName(uint8_t prefix);
QString positionName(uint8_t prefix);
QString chairAngleName(uint8_t prefix);

} // namespace Kivo
