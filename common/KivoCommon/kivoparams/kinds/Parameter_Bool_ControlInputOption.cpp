/*
 * Carries a control input's switches between the channel's port mode and the user. In one
 * direction doUpdateWordValueHook takes the value from derivedValue; in the other
 * doValueChangedHook writes the port mode and the rule metadata entry for the channel. The
 * updateDepth check keeps the directions apart, so a change that arrives by update is not written
 * back. Derived classes supply the table lookups, or replace derivedValue and validateInSet as a
 * whole.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_ControlInputOption.h"

#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"
#include "KivoCommon/kivoparams/items/InputMap.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_RuleMetadata.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool_EnableInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"

namespace Kivo::ControlIO {

void Parameter_Bool_ControlInputOption::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                              const ParameterPropertyRoles*)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // With a changed parameter the switch keeps its current value, and only the validity is worked
    // out again.
    if (changed) {
        data.validity = doValidate(set.get());
        return;
    }
    if (set->isMigrating())
        return;
    // An empty result is not the same as off: it leaves value, written value and validity
    // untouched.
    const std::optional<bool> value = derivedValue(*set);
    if (!value)
        return;
    // Written as well: a value derived from the chair is never a change.
    data.value = ScalarValue::fromBool(*value);
    data.writtenValue = data.value;
    data.validity = Validity::Valid;
}

void Parameter_Bool_ControlInputOption::doValueChangedHook()
{
    // Writing the port mode below can update the switches in turn; without this check their hooks
    // would write the metadata and the port mode again.
    if (updateDepth() > 0)
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const uint8_t prefix = pid().prefix();
    // Everything needed is found before anything is written.
    const std::shared_ptr<Parameter_Enum_InputType> inputType = findChannelVirtualParameter100036(*set, prefix);
    const std::shared_ptr<Parameter_Enum_InputPortMode> portMode = findChannelVirtualParameter2(*set, prefix);
    const std::shared_ptr<Parameter_Blob_RuleMetadata> metadata = findRuleMetadataParameter(*set);
    const std::shared_ptr<Parameter_Bool_EnableInputType> enable = findEnableInputTypeParameter(*set, prefix);
    const ScalarValue mode = ScalarValue::fromRaw(int32_t(computeInputPortMode(*set, prefix)));
    // A channel without the enable switch counts as enabled.
    if (!enable || enable->wordValue().toBool()) {
        removeEntry(*metadata, prefix);
        portMode->setWordValue(mode);
    } else {
        // The chair sees a disabled input as mode 0; the mode it would have waits here.
        setEntry(*metadata, prefix, RuleMetadataEntry{mode, inputType->wordValue()});
        // Comes after setEntry, because the enable switch accepts off only with both the entry and
        // mode 0 in place, and the port mode's change has the switches validated again. With a
        // computed mode of 3, the entry keeps 3 while the port mode becomes 0.
        portMode->setWordValue(ScalarValue::fromRaw(0));
    }
}

void Parameter_Bool_ControlInputOption::doExtraPropertiesHook(Kivo::ParameterProperties& properties) const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const uint8_t prefix = pid().prefix();
    // Shown properties only: a channel whose input type is already gone
    // (while it is taken apart) offers nothing to edit.
    const auto inputType = std::dynamic_pointer_cast<Parameter_Enum_InputType>(
        set->findParameter(PId(controlInputTypeId, prefix, true)));
    const uint32_t type = inputType ? inputType->currentItemValue() : 0;
    // Without an input type the test stops before isSelectable, and ReadOnly below becomes true
    // without a look at the rule cells.
    const bool editable = inputType && inputType->isSelectable(type);
    updateBoolProperty(*this, properties, ParameterPropertyRole::ReadOnly,
                       editable ? slotCellsHoldFixedTerm(*set, type, prefix) : true);
    updateBoolProperty(*this, properties, ParameterPropertyRole::Hidden, !applicableIfInputOptionEnabled(*this, *set));
}

Validity Parameter_Bool_ControlInputOption::doValidateValueHook(const ParameterSet_ParameterInterface* set,
                                                                bool value) const
{
    return set ? validateInSet(*set, value) : Validity::Orphan;
}

// Picks the table key by the state of the set: from the input type once the set is populated,
// otherwise from the channel's port mode. A table value of 0 gives off and any other gives on; no
// table value gives none, and the caller then changes nothing.
std::optional<bool> Parameter_Bool_ControlInputOption::derivedValue(const ParameterSet_ParameterInterface& set) const
{
    const uint8_t prefix = pid().prefix();
    // Options made after the read start from the input type's own defaults.
    const int32_t key =
        set.isPopulated() ? optionTableKey(int32_t(findChannelVirtualParameter100036(set, prefix)->currentItemValue()))
                          : int32_t(channelVirtualParameter2Value(set, prefix));
    const Option option = optionDefault(key);
    if (!option)
        return std::nullopt;
    return *option != 0;
}

Validity Parameter_Bool_ControlInputOption::validateInSet(const ParameterSet_ParameterInterface& set, bool value) const
{
    const int32_t mode = int32_t(channelVirtualParameter2Value(set, pid().prefix()));
    return offersOption(mode, value ? 1 : 0) ? Validity::Valid : Validity::None;
}

Option Parameter_Bool_ControlInputOption::optionDefault(int32_t) const
{
    return std::nullopt;
}

bool Parameter_Bool_ControlInputOption::offersOption(int32_t, uint8_t) const
{
    // With this default validateInSet answers None for on and off alike.
    return false;
}

} // namespace Kivo::ControlIO
