/*
 * Narrows the offered input types by the chair's NAPI table and passes a value change on to the
 * seating parameters at the same prefix. The filter is installed once, but reads the table on each
 * call.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingInputType.h"

#include "KivoCommon/kivoparams/kinds/ParameterRefresh.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr uint32_t legacyInputsNapi = 14;
constexpr uint32_t hiddenOnLegacyInputs = 1;

// One entry in any vector is enough, but its version must be exactly 1; version 2 does not count.
bool hasLegacyInputs(const ParameterSet_ParameterInterface& set)
{
    for (const KivoComms::Blobs::NapiVector& vector : set.napiTable().vectors) {
        for (const KivoComms::Blobs::NapiData& napi : vector) {
            if (napi.name == KivoComms::Blobs::NapiName(legacyInputsNapi) && napi.version == 1)
                return true;
        }
    }
    return false;
}

} // namespace

void Parameter_Enum_SeatingInputType::doFinaliseHook()
{
    // The hook captures nothing and locks the set only while it runs, so it does not keep the set
    // alive. Once the set is gone, all items are offered.
    setEnumItemsHook([](const Parameter_Enum*, const std::weak_ptr<ParameterSet_ParameterInterface>& weakSet,
                        const EnumItems& allItems) {
        const std::shared_ptr<ParameterSet_ParameterInterface> set = weakSet.lock();
        if (!set || !hasLegacyInputs(*set))
            return allItems;
        EnumItems offered;
        std::copy_if(allItems.begin(), allItems.end(), std::back_inserter(offered),
                     [](const EnumItem& item) { return item.value != hiddenOnLegacyInputs; });
        return offered;
    });
}

void Parameter_Enum_SeatingInputType::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const uint8_t prefix = pid().prefix();
    refreshParameterAt(*set, PId(700, prefix, false));
    refreshParameterAt(*set, PId(711, prefix, false));
    // Ends at 742, just short of this parameter's own id 743.
    for (uint32_t baseId = 733; baseId <= 742; ++baseId)
        refreshParameterAt(*set, PId(baseId, prefix, false));
    for (uint32_t baseId : {100085u, 100086u, 100084u})
        refreshParameterAt(*set, PId(baseId, prefix, true));
}

} // namespace Kivo
