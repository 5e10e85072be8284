#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <cstdint>
#include <memory>

// Enum-item providers of the inputs of a user function: the function's
// enum (2008, type 0) and its primary input (type 1). The candidates are the
// channels of the joystick-rotation NAPI (19) that the chair uses: the
// prefixes of the instances of the first profiled definition of its highest
// version; an item names such a prefix by its value, and 0 is always kept.
// The function's prefix (for a primary input the id of the function's
// profile) then narrows them by the value's low byte:
//   class A: 6, 8, 12, 13          class B: 1..15 except class A
//   254      every candidate
//   255      class A
//   1 or 2   class B; with a primary input at prefix 3 in the set, only
//            low byte 3 (enum) or nothing but 0 (primary input)
//   other    class B without low byte 3
//
// Free functions, no state; they run on the parameter set's thread (the
// candidates are read under the set's recursive mutex). Without a set, or
// without the NAPI or its definition, the list is empty.
namespace Kivo {

// The candidates: items of value 0 or of a channel prefix in use, in item order.
EnumItems functionInputItems(const ParameterSet_ParameterInterface& set, const EnumItems& items);

// The provider for a function at the prefix; type 0 for the enum 2008, 1 for
// a primary input.
EnumItemsHook enumItemsHookForType(uint8_t prefix, int type);

} // namespace Kivo
