/*
 * Passes a change of a channel's input configuration on to the parameters that depend on it, first
 * by updating visibility at prefix 9 and then by refreshing a fixed list of ids.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_UserInputConfiguration.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/ParameterRefresh.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {
constexpr uint8_t controlInputPrefix = 9;
// Stored base ids, refreshed at this parameter's own prefix, so a change on one channel leaves
// other channels alone.
constexpr uint32_t inputDependentIds[] = {202, 204, 205, 206, 207, 208, 210, 211, 220, 221, 222, 223, 224,
                                          225, 226, 227, 228, 229, 230, 231};
} // namespace

void Parameter_Enum_UserInputConfiguration::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const uint8_t prefix = pid().prefix();
    if (prefix == controlInputPrefix) {
        // A copy: a visibility change may reach hooks that edit the list.
        const std::vector<std::shared_ptr<Parameter>> all = set->parameterList();
        for (const std::shared_ptr<Parameter>& parameter : all) {
            if (parameter && parameter->metaData().profileId == uint32_t(CommonDefs::MetaProfileId_Control_Inputs_Outputs))
                parameter->updateVisibility();
        }
    }
    for (uint32_t baseId : inputDependentIds)
        refreshParameterAt(*set, PId(baseId, prefix, false));
    // Base id 1 is refreshed as a virtual parameter, so it cannot join the stored ids in the list
    // above.
    refreshParameterAt(*set, PId(1, prefix, true));
}

} // namespace Kivo
