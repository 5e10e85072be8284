/*
 * Re-evaluates parameters in place, either one given directly, one looked up by id or all
 * instances in a range of base ids, with each path ending in refreshParameter.
 */
#include "KivoCommon/kivoparams/kinds/ParameterRefresh.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

void refreshParameter(Parameter& parameter)
{
    parameter.updateVisibility();
    parameter.refreshProperties();
    parameter.validate(nullptr);
}

void refreshParameterAt(const ParameterSet_ParameterInterface& set, PId id)
{
    // An id the set does not hold is passed over silently.
    if (const std::shared_ptr<Parameter> parameter = set.findParameter(id))
        refreshParameter(*parameter);
}

void refreshInstancesOf(const ParameterSet_ParameterInterface& set, uint32_t firstBaseId, uint32_t lastBaseId,
                        bool isVirtual)
{
    // Both ends are included: 10 to 12 visits 10, 11 and 12, while a first id above the last
    // visits nothing.
    for (uint32_t baseId = firstBaseId; baseId <= lastBaseId; ++baseId) {
        const auto instances = isVirtual ? set.parametersForVirtualBaseId(baseId) : set.parametersForBaseId(baseId);
        for (const std::shared_ptr<Parameter>& parameter : instances) {
            if (parameter)
                refreshParameter(*parameter);
        }
    }
}

} // namespace Kivo
