/*
 * Keeps a function's chosen input and its entry in the user profile table in step. Both directions
 * begin with desiredPrimaryInputState, which compares the two sides and gives nothing when they
 * agree, so the echo of a write or of a sync ends there instead of circling. The hooks stay idle
 * until attachToFunction has made a binding. After that, updates of the profile's own choice and
 * of the table arrive through doUpdateHook, and edits through doValueChangedHook.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_FunctionPrimaryInput.h"

#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/items/FunctionInputItemProviders.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/validation/UserProfileIssues.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"

#include <algorithm>

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

constexpr uint32_t functionTypeId = 2008; // the profile's own input choice
constexpr int32_t usesProfileInputFlag = 2;

constexpr int primaryInputItemsType = 1;

} // namespace

// Drops the old binding first, so an attach that finds no table or no profile enum leaves the
// parameter unbound rather than tied to its former function.
void Parameter_Enum_FunctionPrimaryInput::attachToFunction(ParameterSet_ParameterInterface* set, uint8_t functionId,
                                                           uint8_t profileId)
{
    m_binding.reset();
    ParameterSet_ParameterInterface& owner = *notNull(set, "parameter set of a function primary input");
    const std::shared_ptr<Parameter_Blob_UserProfileTable> table = findUserProfileTableParameter(owner);
    const std::shared_ptr<Parameter_Enum> profileInput = owner.functionEnumParameter(profileId);
    if (!table || !profileInput)
        return;
    setEnumItemsHook(enumItemsHookForType(profileId, primaryInputItemsType));
    // Has to be set before the sync and the validation below: without a binding,
    // desiredPrimaryInputState and issueOfPrimaryInput both give nothing.
    m_binding = Binding{functionId, profileId};
    relabelProfileInputItem(*profileInput);
    syncFromTable();
    // Also publishes the relabelled items.
    setValidationStatus(validationOfPrimaryInput(table.get()));
}

void Parameter_Enum_FunctionPrimaryInput::relabelProfileInputItem(const Parameter_Enum& profileInput)
{
    // A fresh copy restores the labels of earlier relabellings.
    EnumItems items = metaData().enumItems;
    const auto profileItem =
        std::find_if(items.begin(), items.end(), [](const EnumItem& item) { return item.value == 0; });
    // Without an item 0 there is nothing to relabel, and the current items stay in place.
    if (profileItem == items.end())
        return;
    const EnumItem* choice = profileInput.currentItem();
    // Without a translation loaded the text is the bare id, which has no %1.
    const QString text = qtTrId("qdx.user_input.profile_user_input");
    profileItem->label = text.contains(QLatin1String("%1"))
                             ? text.arg(choice ? choice->label : QStringLiteral("?"), 0, QLatin1Char(' '))
                             : text;
    replaceAllItems(std::move(items));
}

std::optional<Parameter_Enum_FunctionPrimaryInput::PrimaryInputState>
Parameter_Enum_FunctionPrimaryInput::desiredPrimaryInputState() const
{
    if (!m_binding)
        return std::nullopt;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const UserProfileTable_ParameterInterface* table = set ? set->userProfileTable() : nullptr;
    if (!table)
        return std::nullopt;
    PrimaryInputState state;
    state.functionId = m_binding->functionId;
    state.tableFlag = table->isFlagSet(usesProfileInputFlag, state.functionId);
    state.tableCode = table->entryValue(state.functionId);
    // Item values are compared as one byte, the width of the codes in PrimaryInputState.
    const uint8_t current = uint8_t(currentItemValue() & 0xFF);
    state.usesProfileInput = current == 0;
    // Item 0 has no code of its own, so the code that takes effect is looked up through the
    // profile the table names for the function at this moment.
    if (state.usesProfileInput) {
        const std::shared_ptr<Parameter_Enum> profileInput =
            set->functionEnumParameter(table->profileOfFunction(state.functionId));
        if (!profileInput)
            return std::nullopt;
        state.effectiveCode = uint8_t(profileInput->currentItemValue() & 0xFF);
    } else {
        state.effectiveCode = current;
    }
    // Without a word value the state is returned even on agreement, so the first sync still sets a
    // value. Otherwise flag and code must both match: value 5 agrees with a clear flag and code 5;
    // item 0 with a profile choice of 7 agrees with a set flag and code 7, and differs again once
    // the choice moves to 3.
    if (hasWordValue() && state.usesProfileInput == state.tableFlag && state.effectiveCode == state.tableCode)
        return std::nullopt;
    return state;
}

bool Parameter_Enum_FunctionPrimaryInput::syncFromTable()
{
    const std::optional<PrimaryInputState> state = desiredPrimaryInputState();
    // A table code of 0 or above 15 leaves the value alone, even when the flag is set.
    if (!state || !isValidInputCode(state->tableCode))
        return false;
    // An int: the enum takes no other integer variant.
    setValue(QVariant(state->tableFlag ? 0 : int(state->tableCode)));
    return true;
}

bool Parameter_Enum_FunctionPrimaryInput::writePrimaryInputToTable()
{
    const std::optional<PrimaryInputState> state = desiredPrimaryInputState();
    if (!state || !isValidInputCode(state->effectiveCode))
        return false;
    // An entry without a valid code of its own is not switched to the profile input.
    if (!isValidInputCode(state->tableCode) && state->usesProfileInput)
        return false;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    UserProfileTable_ParameterInterface* table = set ? set->userProfileTable() : nullptr;
    if (!table)
        return false;
    // The entry gets a concrete code in both cases: value 5 writes a clear flag and 5, while item
    // 0 with a profile choice of 7 writes a set flag and 7.
    table->setFunctionFlagAndValue(state->functionId, state->usesProfileInput, state->effectiveCode);
    return true;
}

std::optional<int32_t>
Parameter_Enum_FunctionPrimaryInput::issueOfPrimaryInput(const Parameter_Blob_UserProfileTable* table) const
{
    if (!m_binding)
        return std::nullopt;
    return firstFailedRuleNaming(table, &ConfigurationValidation::ValidationRuleResult::primaryInputFunctionIds,
                                 m_binding->functionId);
}

Validation Parameter_Enum_FunctionPrimaryInput::validationOfPrimaryInput(const Parameter_Blob_UserProfileTable* table) const
{
    return validationOfRule(issueOfPrimaryInput(table));
}

void Parameter_Enum_FunctionPrimaryInput::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    if (!m_binding || !changed || !roles)
        return;
    // Only the own profile's choice: another enum's shown value, this
    // parameter's own among them, says nothing about item 0.
    if (changed->pid() == PId(functionTypeId, m_binding->profileId, false)) {
        const auto* profileInput = dynamic_cast<const Parameter_Enum*>(changed);
        if (profileInput && roles->count(Role::DisplayValue)) {
            relabelProfileInputItem(*profileInput);
            // While item 0 is chosen, the effective code has moved with the profile's choice and
            // the entry must follow. With another item chosen the choice does not enter the
            // comparison.
            writePrimaryInputToTable();
        }
        return;
    }
    const auto* table = dynamic_cast<const Parameter_Blob_UserProfileTable*>(changed);
    if (!table)
        return;
    // One update can carry both roles, so they are tested separately; the value is taken over
    // before the validation status is set.
    if (roles->count(Role::DisplayValue))
        syncFromTable();
    if (roles->count(Role::ValidationStatus))
        setValidationStatus(validationOfPrimaryInput(table));
}

void Parameter_Enum_FunctionPrimaryInput::doValueChangedHook()
{
    // Also runs for a value set by syncFromTable; the two sides then agree and nothing is written.
    if (m_binding)
        writePrimaryInputToTable();
}

// The value argument is ignored: a bound parameter is judged by the table's rules for its
// function, through the same issue lookup that feeds the validation status.
Validity Parameter_Enum_FunctionPrimaryInput::validityOf(const ParameterSet_ParameterInterface* set, ScalarValue) const
{
    if (!m_binding)
        return Validity::Valid;
    return validityOfBoundEntry(*this, set, [this](const Parameter_Blob_UserProfileTable* table) {
        return issueOfPrimaryInput(table);
    });
}

} // namespace Kivo
