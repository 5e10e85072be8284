#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <cstdint>
#include <memory>

// Enum-item providers that filter by value alone, by the chair's NAPI table
// or by the parameter's channel prefix. Each has the signature of
// EnumItemsHook: the parameter, its set (weak) and the input items; the
// result keeps the input order. When the set is gone the result is empty,
// except where a provider says it keeps every item.
//
// Free functions, no state; they run where the enum parameter computes its
// properties (the parameter set's thread).
namespace Kivo {

// Without a set every item. Drops 20 while some NAPI of the chair's table is
// other than (1, 2), (8, 1) and (8, 2).
EnumItems enumItemsForMotorResistanceProfile(const Parameter_Enum* parameter,
                                             const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                             const EnumItems& items);
// Without a set every item. Drops 14 and above unless the chair has NAPI 7
// from version 6.
EnumItems enumItemsForInputPortMode(const Parameter_Enum* parameter,
                                    const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                    const EnumItems& items);
// Without a set every item. Drops 6 when the chair has NAPI 9 version 1.
EnumItems enumItemsForParameter744(const Parameter_Enum* parameter,
                                   const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                   const EnumItems& items);
EnumItems enumItemsWithoutValue2(const Parameter_Enum* parameter,
                                 const std::weak_ptr<ParameterSet_ParameterInterface>& set, const EnumItems& items);
EnumItems enumItemsWithoutValues1And2(const Parameter_Enum* parameter,
                                      const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                      const EnumItems& items);

// The options of the user input configuration (209) at a channel prefix:
//   1..6, 10, 12..14  0 and 1          7   all but 5
//   8                 0, 1, 2 and 4    11  2, 3 and 4
//   15                6 and above      any other prefix: all
EnumItemsHook enumItemsHookForInputPrefix(uint8_t prefix);

} // namespace Kivo
