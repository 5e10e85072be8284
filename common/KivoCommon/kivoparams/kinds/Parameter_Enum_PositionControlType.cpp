/*
 * Passes a change of the control type on to the dependent parameters, at its own prefix for those
 * of the channel and across prefixes for the position targets.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionControlType.h"

#include "KivoCommon/kivoparams/kinds/ParameterRefresh.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

void Parameter_Enum_PositionControlType::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const uint8_t prefix = pid().prefix();
    for (uint32_t baseId = 691; baseId <= 698; ++baseId)
        refreshParameterAt(*set, PId(baseId, prefix, false));
    refreshParameterAt(*set, PId(762, prefix, false));
    for (uint32_t baseId = 100200; baseId <= 100204; ++baseId)
        refreshParameterAt(*set, PId(baseId, prefix, true));
    // The position targets of every position follow the channel's type.
    refreshInstancesOf(*set, 1111, 1140, false);
    // Each range ends at its start plus 12: 100171 gives 100183, the last switch target id.
    for (uint32_t first : {100111u, 100131u, 100151u, 100171u})
        refreshInstancesOf(*set, first, first + 12, true);
}

} // namespace Kivo
