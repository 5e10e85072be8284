#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <cstdint>
#include <vector>

namespace Kivo::ParamHooks {

// An enum-items hook that offers only the items with these values, in the
// items' own order, whatever the parameter and its set.
EnumItemsHook staticHook(std::vector<uint32_t> values);

} // namespace Kivo::ParamHooks
