#include "KivoCommon/kivoparams/kinds/Parameter_UserNavigationFlag.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/validation/UserProfileIssues.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr int32_t functionFlag = 4;
constexpr int32_t profileFlag = 5;

using Result = ConfigurationValidation::ValidationRuleResult;

// The id list of a validation result that names the entries of a flag kind.
Result::IdList idListOfKind(int32_t kind)
{
    switch (kind) {
    case 4:
        return &Result::functionEnabledFlagIds;
    case 5:
        return &Result::profileEnabledFlagIds;
    case 6:
        return &Result::enterNavFlagProfileIds;
    case 7:
        return &Result::restFlagProfileIds;
    default:
        return nullptr;
    }
}

} // namespace

void Parameter_UserNavigationFlag::attachToEntity(ParameterSet_ParameterInterface* set, uint8_t entityId, int32_t kind)
{
    m_entity.reset();
    ParameterSet_ParameterInterface& owner = *notNull(set, "parameter set of a navigation flag");
    const std::shared_ptr<Parameter_Blob_UserProfileTable> table = findUserProfileTableParameter(owner);
    if (!table)
        return;
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(owner);
    const QByteArray rulesBlob = rules ? rules->blobValue() : QByteArray();
    m_entity = NavFlagEntity{kind, entityId};
    syncFromTable();
    setValidationStatus(validationOfFlag(table.get()));
    updateAccessLevel(owner, rulesBlob);
}

void Parameter_UserNavigationFlag::updateAccessLevel(const ParameterSet_ParameterInterface& set,
                                                     const QByteArray& rules)
{
    if (m_entity->kind != functionFlag && m_entity->kind != profileFlag)
        return;
    const auto forced = [&rules](uint8_t functionId) {
        return KivoQDX::instance().ruleFunctionOutputUserFunctions(rules, functionId);
    };
    bool anyForced = false;
    if (m_entity->kind == functionFlag) {
        anyForced = forced(m_entity->id);
    } else if (const UserProfileTable_ParameterInterface* table = set.userProfileTable()) {
        // A profile that is not in the table has no functions to walk.
        if (const KivoSql::UserNavigationProfile* profile = table->findProfile(m_entity->id))
            anyForced = std::any_of(profile->functions.begin(), profile->functions.end(),
                                    [&forced](const KivoSql::UserNavigationFunction& f) { return forced(f.id); });
    }
    // Forced functions need OEM; a level above it stays. The definition's own
    // level is the floor either way.
    const int computed = anyForced ? std::max<int>(accessLevel(), Enums::AccessLevel_OEM) : Enums::AccessLevel_Dealer;
    setAccessLevel(std::max(computed, int(editableAccessLevel())));
}

NavFlagEntity Parameter_UserNavigationFlag::entityOrDefault() const
{
    return m_entity.value_or(NavFlagEntity{profileFlag, 0});
}

std::optional<Parameter_UserNavigationFlag::TableState> Parameter_UserNavigationFlag::desiredTableState() const
{
    if (!m_entity)
        return std::nullopt;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const UserProfileTable_ParameterInterface* table = set ? set->userProfileTable() : nullptr;
    if (!table)
        return std::nullopt;
    const bool tableFlag = table->isFlagSet(m_entity->kind, m_entity->id);
    const bool current = wordValue().toBool();
    if (hasWordValue() && current == tableFlag)
        return std::nullopt;
    return TableState{*m_entity, current, tableFlag};
}

bool Parameter_UserNavigationFlag::syncFromTable()
{
    const std::optional<TableState> state = desiredTableState();
    if (!state)
        return false;
    setValue(QVariant(state->tableFlag));
    return true;
}

std::optional<int32_t> Parameter_UserNavigationFlag::issueOfFlag(const Parameter_Blob_UserProfileTable* table) const
{
    if (!m_entity)
        return std::nullopt;
    const NavFlagEntity entity = entityOrDefault();
    return firstFailedRuleNaming(table, idListOfKind(entity.kind), entity.id);
}

Validation Parameter_UserNavigationFlag::validationOfFlag(const Parameter_Blob_UserProfileTable* table) const
{
    return validationOfRule(issueOfFlag(table));
}

void Parameter_UserNavigationFlag::doValueChangedHook()
{
    const std::optional<TableState> state = desiredTableState();
    if (!state)
        return;
    if (const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet())
        if (UserProfileTable_ParameterInterface* table = set->userProfileTable())
            table->setFlag(state->entity.kind, state->entity.id, state->current);
}

void Parameter_UserNavigationFlag::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    const auto* table = dynamic_cast<const Parameter_Blob_UserProfileTable*>(changed);
    if (!m_entity || !table || !roles)
        return;
    if (roles->count(ParameterPropertyRole::DisplayValue))
        syncFromTable();
    if (roles->count(ParameterPropertyRole::ValidationStatus))
        setValidationStatus(validationOfFlag(table));
}

Validity Parameter_UserNavigationFlag::doValidateValueHook(const ParameterSet_ParameterInterface* set, bool) const
{
    if (!m_entity)
        return Validity::Valid;
    return validityOfBoundEntry(*this, set,
                                [this](const Parameter_Blob_UserProfileTable* table) { return issueOfFlag(table); });
}

} // namespace Kivo
