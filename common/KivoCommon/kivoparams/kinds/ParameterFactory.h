#pragma once

#include "KivoCommon/kivoparams/set/MetaParameter.h"

#include <cstdint>
#include <memory>

namespace Kivo {

class Parameter;

// The one place that decides a parameter's class: by the definition's kind
// (Enums::Parameter_DataType, 0..29) and, for the kinds with special ids, by
// the definition's stored id (derived definitions have id 0, so they never
// match one). Every object is made in one allocation with its shared-pointer
// control block and starts detached: PId (0, prefix 0, stored), no set.
//
// Free functions, no state; call them on the thread of the parameter set
// that will own the object.

// The object of the definition's class; null for a kind outside 0..29.
std::shared_ptr<Parameter> createParameterObject(std::shared_ptr<Store::MetaParameter> metaParameter);

// createParameterObject, then the definition's base id at the prefix. Null
// (with a warning naming the definition) when the kind has no class: the
// caller skips the definition.
std::shared_ptr<Parameter> createParameter(const std::shared_ptr<Store::MetaParameter>& metaParameter,
                                           uint8_t prefix);

// createParameter for a parameter that ParameterSet::add takes next: it
// computes no properties until then (Parameter::setPropertiesDeferred).
std::shared_ptr<Parameter> createParameterToAdd(const std::shared_ptr<Store::MetaParameter>& metaParameter,
                                                uint8_t prefix);

// createParameterObject, then the given base id at the prefix; null as above.
std::shared_ptr<Parameter> createParameterWithId(const std::shared_ptr<Store::MetaParameter>& metaParameter,
                                                 uint32_t baseId, uint8_t prefix);

} // namespace Kivo
