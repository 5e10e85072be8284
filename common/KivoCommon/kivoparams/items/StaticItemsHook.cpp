#include "KivoCommon/kivoparams/items/StaticItemsHook.h"

#include <algorithm>

namespace Kivo::ParamHooks {

EnumItemsHook staticHook(std::vector<uint32_t> values)
{
    return [values = std::move(values)](const Parameter_Enum*, const std::weak_ptr<ParameterSet_ParameterInterface>&,
                                        const EnumItems& allItems) {
        EnumItems offered;
        for (const EnumItem& item : allItems) {
            if (std::find(values.begin(), values.end(), uint32_t(item.value)) != values.end())
                offered.push_back(item);
        }
        return offered;
    };
}

} // namespace Kivo::ParamHooks
