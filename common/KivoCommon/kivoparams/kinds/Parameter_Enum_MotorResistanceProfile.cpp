/*
 * Passes a value change on to the parameters 500 to 508 at the same prefix, which then update
 * their own visibility; ids that the set lacks are skipped.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_MotorResistanceProfile.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

void Parameter_Enum_MotorResistanceProfile::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    for (uint32_t baseId = 500; baseId <= 508; ++baseId) {
        if (const std::shared_ptr<Parameter> parameter = set->findParameter(PId(baseId, pid().prefix(), false)))
            parameter->updateVisibility();
    }
}

} // namespace Kivo
