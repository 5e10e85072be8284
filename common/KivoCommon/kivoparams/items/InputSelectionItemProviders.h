#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <memory>
#include <vector>

// Enum-item providers of the input selections (1001, 1004, 1010, 1011):
// which inputs a user may pick, by the chair's control-input channels. An
// item's value names an input: 0 none, 1..255 the channel at that prefix,
// 257 and above a module's inputs (by the codes below) or a switch channel
// (reason 9) at the value's low byte.
//
// Free functions, no state; they run on the parameter set's thread.
namespace Kivo {

class Parameter;

// Without a set every item. Otherwise drops the module codes whose hardware
// variant carries none of the set's control-input channels (269, 270, 271:
// variants 65, 66, 67; 257, 258: variant 60 with module key 0 or 1; 259,
// 260: variants 61, 62), then every unavailable input.
EnumItems enumItemsForInputSelection(const Parameter_Enum* parameter,
                                     const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                     const EnumItems& items);
// The same with the codes 257 to 260 only.
EnumItems enumItemsForInputSelectionBasic(const Parameter_Enum* parameter,
                                          const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                          const EnumItems& items);

// Whether an input cannot be picked: 0 never; 257 and above unless the
// chair's NAPI table has an active switch channel at the low byte; 1..256
// unless the first input type of inputTypes at that prefix is 10.
bool isUnavailableInputItem(const EnumItem& item, const ParameterSet_ParameterInterface& set,
                            const std::vector<std::shared_ptr<Parameter>>& inputTypes);

} // namespace Kivo
