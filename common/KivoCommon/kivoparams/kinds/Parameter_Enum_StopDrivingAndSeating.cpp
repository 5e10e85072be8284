/*
 * Sums up the stop patterns of a channel's rule cells as one setting and spreads a choice of that
 * setting back over those cells. doUpdateHook caches two flags about the cells; the item choice
 * and the read-only property are later taken from these flags without visiting the cells again.
 * doUpdateWordValueHook reads the value from the rules on a general update, and doValueChangedHook
 * writes the patterns into each slot cell found. The channel's input type decides which slots
 * count, so most steps begin by finding it. The motion flag must be current before the items are
 * chosen.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_StopDrivingAndSeating.h"

#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/items/SimpleItemProviders.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingState.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

using Role = ParameterPropertyRole;

constexpr uint32_t stopDrivingAndSeatingId = 100074;
constexpr uint32_t switchInputType = 9;
constexpr uint32_t disagreeing = 2;
// The type-9 slots whose seating motions leave the choice open.
constexpr uint32_t motionSlotsAllowed[] = {100068, 100071};

// The ranges leave out 100074, so a change of this setting itself is not taken for a rule cell
// change. Stored parameters are refused even if their base id falls within a range.
bool isRuleCellId(const Parameter* parameter)
{
    if (!parameter || !parameter->pid().isVirtual())
        return false;
    const uint32_t id = parameter->pid().baseId();
    return (id >= 100041 && id <= 100073) || (id >= 100100 && id <= 100106);
}

bool isRuleCellChange(const Parameter* changed, const ParameterPropertyRoles* roles, ParameterPropertyRole role)
{
    return roles && isRuleCellId(changed) && roles->count(role);
}

// Stops at the first cell that passes the test. Slots without a cell are skipped, so a channel
// with no slots or no cells gives false.
template<typename Test>
bool anySlotCell(const ParameterSet_ParameterInterface& set, uint32_t inputType, uint8_t prefix, Test test)
{
    for (uint32_t slot : QDXData::slotsForInputType(inputType, set.napiTable())) {
        const std::shared_ptr<Parameter_NewRuleCell> cell = findRuleCell(set, slot, prefix);
        if (cell && test(slot, *cell))
            return true;
    }
    return false;
}

} // namespace

void Parameter_Enum_StopDrivingAndSeating::updateRestrictedOrReadOnlyFlag(const ParameterSet_ParameterInterface& set,
                                                                        const Parameter_Enum_InputType& type)
{
    m_hasRestrictedOrReadOnlyCell = slotCellsHoldFixedTerm(set, type.currentItemValue(), pid().prefix());
}

void Parameter_Enum_StopDrivingAndSeating::updateMotionOutputFlag(const ParameterSet_ParameterInterface& set,
                                                                 const Parameter_Enum_InputType& type)
{
    // Cleared first, so that a change from input type 9 to another type does not leave an old true
    // behind.
    m_hasMotionOutputCell = false;
    if (type.currentItemValue() != switchInputType)
        return;
    m_hasMotionOutputCell =
        anySlotCell(set, switchInputType, pid().prefix(), [](uint32_t slot, const Parameter_NewRuleCell& cell) {
            const bool allowed = std::find(std::begin(motionSlotsAllowed), std::end(motionSlotsAllowed), slot)
                != std::end(motionSlotsAllowed);
            // A motion output in the cell of slot 100068 or 100071 does not count; the same output
            // in the cell of any other type-9 slot sets the flag and takes value 1 off the list.
            return !allowed && cell.hasMotionOutput();
        });
}

void Parameter_Enum_StopDrivingAndSeating::chooseItemsHook()
{
    setEnumItemsHook(m_hasMotionOutputCell ? EnumItemsHook(&enumItemsWithoutValues1And2)
                                           : EnumItemsHook(&enumItemsWithoutValue2));
}

// Refreshes just the flag that a change can affect, since each refresh walks the slot cells. If
// the input type cannot be found, both flags keep their last values.
void Parameter_Enum_StopDrivingAndSeating::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter_Enum_InputType> type = set ? inputTypeOfChannel(*set, pid().prefix()) : nullptr;
    if (!type)
        return;
    if (!changed) {
        updateRestrictedOrReadOnlyFlag(*set, *type);
        updateMotionOutputFlag(*set, *type);
    } else if (isRuleCellRestrictionChange(changed, roles) || isRuleCellReadOnlyTermChange(changed, roles)) {
        updateRestrictedOrReadOnlyFlag(*set, *type);
    } else if (isRuleCellValueChange(changed, roles)) {
        updateMotionOutputFlag(*set, *type);
    }
}

void Parameter_Enum_StopDrivingAndSeating::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                 const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || !inputTypeOfChannel(*set, pid().prefix()))
        return;
    const bool general = !changed;
    if (general) {
        // The same scalar goes into value and writtenValue and the override is 0, so a value
        // derived from the rules does not show as an unsaved edit.
        const ScalarValue fromRules = ScalarValue::fromRaw(int32_t(channelInputCheck100036(*set, pid().prefix())));
        data.value = fromRules;
        data.writtenValue = fromRules;
        data.dirtyOverride = 0;
    }
    // Other changes cannot alter the motion flag and so leave the item list alone; the validity
    // below is worked out again for them too.
    if (general || isRuleCellValueChange(changed, roles)) {
        chooseItemsHook();
        // Brings the item lists up to date with the hook for the validity below.
        properties();
    }
    // The validity of the value this record brings, not of the one it replaces.
    data.validity = validityOf(set.get(), data.value.isNull() ? wordValue() : data.value);
}

void Parameter_Enum_StopDrivingAndSeating::doFinaliseHook()
{
    // Matches what chooseItemsHook picks while the motion flag still has its initial false, so the
    // list is right before the first update.
    setEnumItemsHook(&enumItemsWithoutValue2);
}

void Parameter_Enum_StopDrivingAndSeating::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter_Enum_InputType> type = set ? inputTypeOfChannel(*set, pid().prefix()) : nullptr;
    if (!type)
        return;
    // Only 1 applies the patterns; 0 and any other value clear them. The choice is read once,
    // before the loop edits cells, so every cell gets the same treatment even if an edit leads to
    // an update of this parameter.
    const bool stops = currentItemValue() == 1;
    for (uint32_t slot : QDXData::slotsForInputType(type->currentItemValue(), set->napiTable())) {
        const std::shared_ptr<Parameter_NewRuleCell> cell = findRuleCell(*set, slot, pid().prefix());
        if (!cell)
            continue;
        if (stops)
            cell->applyStopDrivingAndSeatingPattern();
        else
            cell->clearStopDrivingAndSeatingPattern();
    }
}

Validity Parameter_Enum_StopDrivingAndSeating::doValidateValueHook(const ParameterSet_ParameterInterface*,
                                                                   ScalarValue value) const
{
    return value.toUInt() == disagreeing ? Validity::None : Validity::Valid;
}

Validity Parameter_Enum_StopDrivingAndSeating::validityOf(const ParameterSet_ParameterInterface* set,
                                                          ScalarValue value) const
{
    // Value 2 is missing from both item lists, so it is answered here before the base class can
    // check it against them. Without a set even 2 goes to the base class.
    if (set && value.toUInt() == disagreeing)
        return doValidateValueHook(set, value);
    return Parameter_Enum::validityOf(set, value);
}

void Parameter_Enum_StopDrivingAndSeating::doEnumPropertiesHook(ParameterProperties& properties) const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // The read-only state comes from the flag cached by doUpdateHook, while the hidden state is
    // worked out from the set on each call.
    updateBoolProperty(*this, properties, Role::ReadOnly, m_hasRestrictedOrReadOnlyCell);
    updateBoolProperty(*this, properties, Role::Hidden, !applicableIfInputOptionEnabled(*this, *set));
}

std::shared_ptr<Parameter_Enum_StopDrivingAndSeating>
findStopDrivingAndSeatingParameter(const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_Enum_StopDrivingAndSeating>(
        set.findParameter(PId(stopDrivingAndSeatingId, prefix, true)));
}

bool isRuleCellReadOnlyTermChange(const Parameter* changed, const ParameterPropertyRoles* roles)
{
    return isRuleCellChange(changed, roles, Role::RuleCellHasReadOnlyTerm);
}

bool isRuleCellRestrictionChange(const Parameter* changed, const ParameterPropertyRoles* roles)
{
    return isRuleCellChange(changed, roles, Role::RuleCellIsRestricted);
}

bool isRuleCellValueChange(const Parameter* changed, const ParameterPropertyRoles* roles)
{
    return isRuleCellChange(changed, roles, Role::ValueRevision);
}

} // namespace Kivo::ControlIO
