/*
 * Decides the value and validity of a channel's enable switch from the port mode and the parked
 * rule metadata entry, in place of the option table. Off has to match what the base class writes
 * when the switch is turned off: an entry for the prefix and port mode 0.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {
constexpr uint32_t enableInputTypeId = 100037;
} // namespace

std::optional<bool> Parameter_Bool_EnableInputType::derivedValue(const ParameterSet_ParameterInterface& set) const
{
    if (set.isPopulated())
        return true;
    return findChannelVirtualParameter2(set, pid().prefix())->wordValue().raw() != 0;
}

Validity Parameter_Bool_EnableInputType::validateInSet(const ParameterSet_ParameterInterface& set, bool value) const
{
    // On is accepted without a look at the mode or the entry.
    if (value)
        return Validity::Valid;
    const uint8_t prefix = pid().prefix();
    // A malformed blob yields no entry either, so off is None then.
    if (!entryFor(*findRuleMetadataParameter(set), prefix))
        return Validity::None;
    return findChannelVirtualParameter2(set, prefix)->wordValue().raw() == 0 ? Validity::Valid : Validity::None;
}

std::shared_ptr<Parameter_Bool_EnableInputType> findEnableInputTypeParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                             uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Bool_EnableInputType>(
        set.findParameter(Kivo::PId(enableInputTypeId, prefix, true)));
}

} // namespace Kivo::ControlIO
