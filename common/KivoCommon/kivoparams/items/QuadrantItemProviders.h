#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <memory>

// Enum-item providers of the utility quadrant slots (QuadrantTables.h): the
// stored output icons (400..414 even), the modes (100020..100034 even) and
// the outputs (100021..100035 odd). Each reads the slot's other parameters
// at its own prefix (virtual); when one of them is missing the list is
// empty, as it is when the set is gone.
//
// Free functions, no state; they run on the parameter set's thread.
namespace Kivo {

// The items other than 0 while the slot's output is set, else item 0.
EnumItems enumItemsForQuadrantStoredOutput(const Parameter_Enum* parameter,
                                           const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                           const EnumItems& items);
// A first slot whose output takes a mode offers the modes 1 (only while the
// pair's second output is 0), then 2, 3 and 4; otherwise only 0.
EnumItems enumItemsForFirstQuadrantMode(const Parameter_Enum* parameter,
                                        const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                        const EnumItems& items);
// A second slot whose output takes a mode offers 2, 3 and 4; otherwise 0.
EnumItems enumItemsForSecondQuadrantMode(const Parameter_Enum* parameter,
                                         const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                         const EnumItems& items);
// Item 0; the switched outputs 65552..65555 with NAPI 13; the lighting
// outputs 65536 and 65537 while the pair's second output is 0; then every
// output (the value's low 16 bits) of a control-I/O channel that has an input
// type in the set. Each value is offered once, at its first place.
EnumItems enumItemsForFirstQuadrantOutput(const Parameter_Enum* parameter,
                                          const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                          const EnumItems& items);
// Item 0; when the pair's first output and mode do not take the alternate
// input, also the switched outputs (with NAPI 13) and the channel outputs.
EnumItems enumItemsForSecondQuadrantOutput(const Parameter_Enum* parameter,
                                           const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                           const EnumItems& items);

} // namespace Kivo
