#pragma once

#include "KivoCommon/qdx/EnumItem.h"

#include <functional>
#include <memory>

namespace Kivo {

class Parameter_Enum;
class ParameterSet_ParameterInterface;

// Computes an enum parameter's item list from its definition's items (the
// third argument), for the parameter and its set. Chosen per parameter when
// the set is finalised; an empty hook means the definition's list.
using EnumItemsHook = std::function<EnumItems(const Parameter_Enum* parameter,
                                              const std::weak_ptr<ParameterSet_ParameterInterface>& set,
                                              const EnumItems& allItems)>;

} // namespace Kivo
