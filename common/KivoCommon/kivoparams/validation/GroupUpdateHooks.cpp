/*
 * Turns a change of one parameter node into the property changes its group node should take over:
 * validation state, name or icon. The hooks first pass the two nodes through watchedParameter,
 * then choose by the parameter's base id what to derive. Validation comes from the failed rules
 * stored in the user profile table, of which only the first is read, while names and icons come
 * from the change set itself. An empty result leaves the group as it is.
 */
#include "KivoCommon/kivoparams/validation/GroupUpdateHooks.h"

#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/validation/UserProfileIssues.h"

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;
using namespace ConfigurationValidation;

// The hooks compare base ids with this to tell a change of the table from a change of a name or
// icon parameter.
constexpr uint32_t userProfileTableId = 0x80002A;

// Shared by profile and function entries; list is a pointer to the member of the result that holds
// the ids to search.
Validation validationOfEntityByList(const TreeNodeSource* node, const ValidationRuleResults& results,
                                    ValidationRuleResult::IdList list)
{
    const auto* entity = node ? dynamic_cast<const TreeNodeData_NavEntity*>(node->data()) : nullptr;
    if (!entity)
        return Validation(Enums::ValidationStatus_NotRecoverable, 0);
    // Only the first failed rule counts. If it names entity 4 and the second names entity 5,
    // entity 5 is shown as valid.
    if (results.empty() || !results.front().holds(list, entity->entityId()))
        return Validation();
    return validationOfRule(results.front().ruleId);
}

// The parameter of a parameter node changed under a group node; null when
// the nodes are of other kinds.
const Parameter* watchedParameter(const TreeNodeSource* changed, const TreeNodeSource* group)
{
    // Unsuitable nodes are filtered out quietly here, so the hooks can be called with null nodes.
    if (!changed || !group || !dynamic_cast<const TreeNodeData_Group*>(group->data()))
        return nullptr;
    const auto* parameterNode = dynamic_cast<const TreeNodeData_Parameter*>(changed->data());
    if (!parameterNode)
        return nullptr;
    return notNull(parameterNode->parameter().get(), "parameter of a watched tree node");
}

ParameterProperties validationFromTableParameter(const Parameter& parameter, const TreeNodeSource* group,
                                                 const ParameterProperties& changes,
                                                 const ValidationFunction& validation)
{
    // The base id alone does not prove the class, so a parameter of another type yields no
    // changes.
    const auto* table = dynamic_cast<const Parameter_Blob_UserProfileTable*>(&parameter);
    if (!table)
        return {};
    return groupValidationFromUserProfileTable(group, changes, *table, validation);
}

ParameterProperties differenceFromGroup(const TreeNodeSource* group, ParameterPropertyRole role, const QVariant& value)
{
    // Going through the group's own data drops a value that the group already shows, which avoids
    // needless updates.
    const TreeNodeData& data = *notNull(group->data(), "data of a group node");
    return data.changedProperties(ParameterProperties{{role, value}});
}

} // namespace

Validation validationAlwaysValid(const TreeNodeSource*, const ValidationRuleResults&)
{
    return Validation();
}

Validation validationOfFunctionsGroup(const TreeNodeSource*, const ValidationRuleResults& results)
{
    if (results.empty())
        return Validation();
    const ValidationRuleResult& first = results.front();
    // Whether the result names profiles decides in opposite ways below. A missing active occupant
    // profile marks the group only when no profile is named; if some are, validationOfProfileEntry
    // marks those entries instead. The two constrained navigation rules mark the group only when
    // profiles are named.
    const bool noProfiles = first.profileIds.empty();
    switch (first.ruleId) {
    case ContainsAnActiveOccupantProfile:
        return noProfiles ? validationOfRule(first.ruleId) : Validation();
    case FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions:
    case SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction:
        return noProfiles ? Validation() : validationOfRule(first.ruleId);
    default:
        return Validation();
    }
}

Validation validationOfProfileEntry(const TreeNodeSource* node, const ValidationRuleResults& results)
{
    return validationOfEntityByList(node, results, &ValidationRuleResult::profileIds);
}

Validation validationOfFunctionEntry(const TreeNodeSource* node, const ValidationRuleResults& results)
{
    return validationOfEntityByList(node, results, &ValidationRuleResult::functionIds);
}

ParameterProperties groupValidationFromUserProfileTable(const TreeNodeSource* group, const ParameterProperties& changes,
                                                        const Parameter_Blob_UserProfileTable& table,
                                                        const ValidationFunction& validation)
{
    // The status in the changes serves only as a trigger; its value is not read. The table's
    // failed rules must therefore be up to date before the change arrives.
    if (!validation || !changes.count(Role::ValidationStatus))
        return {};
    const ValidationRuleResults& failed = table.failedRules();
    // Without failed rules the function is not called at all, so even a group that is no profile
    // or function entry comes out valid.
    const Validation status = failed.empty() ? Validation() : validation(group, failed);
    // Both roles are derived from the same status and so cannot disagree.
    return ParameterProperties{{Role::ValidationStatus, status.toVariant()}, {Role::Valid, status.isValidStatus()}};
}

GroupUpdateHook groupValidationHook(uint32_t watchedBaseId, ValidationFunction validation)
{
    // Everything is captured by value because the hook outlives this call.
    return [watchedBaseId, validation = std::move(validation)](const TreeNodeSource* changed,
                                                                const TreeNodeSource* group,
                                                                const ParameterProperties& changes) {
        const Parameter* parameter = watchedParameter(changed, group);
        if (!parameter)
            return ParameterProperties();
        const uint32_t baseId = parameter->pid().baseId();
        // Tested before the watched id, so a change of the table is always treated as validation.
        if (baseId == userProfileTableId)
            return validationFromTableParameter(*parameter, group, changes, validation);
        if (baseId == watchedBaseId)
            return groupNameHook(parameter, group, changes);
        // The type is spelled out because the lambda deduces its return type, which a bare {}
        // would not allow.
        return ParameterProperties();
    };
}

ParameterProperties functionsGroupHook(const TreeNodeSource* changed, const TreeNodeSource* group,
                                       const ParameterProperties& changes)
{
    const Parameter* parameter = watchedParameter(changed, group);
    if (!parameter || parameter->pid().baseId() != userProfileTableId)
        return {};
    return validationFromTableParameter(*parameter, group, changes, &validationOfFunctionsGroup);
}

ParameterProperties groupNameHook(const Parameter* parameter, const TreeNodeSource* group,
                                  const ParameterProperties& changes)
{
    // No name means that these changes do not affect it, so the group keeps the one it has.
    const std::optional<QString> name = navEntityNameFromProperties(parameter, changes);
    if (!name)
        return {};
    // The hooks here have already ruled out a null group; a direct caller has to do so itself.
    return differenceFromGroup(notNull(group, "group node"), Role::Name, *name);
}

ParameterProperties groupIconHook(const TreeNodeSource* group, const ParameterProperties& changes)
{
    const auto icon = changes.find(Role::IconSource);
    if (icon == changes.end())
        return {};
    return differenceFromGroup(notNull(group, "group node"), Role::IconSource, icon->second);
}

GroupUpdateHook groupNameOrIconHook(uint32_t iconBaseId, uint32_t nameBaseId)
{
    // Changes of the user profile table are not handled here, so groups given this hook by
    // entryGroupHook get no validation state from it.
    return [iconBaseId, nameBaseId](const TreeNodeSource* changed, const TreeNodeSource* group,
                                    const ParameterProperties& changes) {
        const Parameter* parameter = watchedParameter(changed, group);
        if (!parameter)
            return ParameterProperties();
        const uint32_t baseId = parameter->pid().baseId();
        // The icon comes first: were both ids equal, only the icon would be taken.
        if (baseId == iconBaseId)
            return groupIconHook(group, changes);
        if (baseId == nameBaseId)
            return groupNameHook(parameter, group, changes);
        return ParameterProperties();
    };
}

GroupUpdateHook entryGroupHook(uint32_t nameBaseId)
{
    // The name parameter's id stands for the kind of entry and so decides which id list of a
    // failed rule is searched: functionIds for the first five, profileIds for 0x800032.
    switch (nameBaseId) {
    case 0x80002D:
    case 0x80002E:
    case 0x800031:
    case 0x800033:
    case 0x800034:
        return groupValidationHook(nameBaseId, &validationOfFunctionEntry);
    case 0x800032:
        return groupValidationHook(nameBaseId, &validationOfProfileEntry);
    case 0x800035:
    case 0x800037:
        // These groups take their name as usual, but a validation change of the table sets them to
        // valid whatever rule failed.
        return groupValidationHook(nameBaseId, &validationAlwaysValid);
    case 0x800036:
        // A change of parameter 1100 gives the group its icon, and one of 0x800036 its name.
        return groupNameOrIconHook(1100, nameBaseId); // the seating function's motion
    case 0x80002B:
        return groupNameOrIconHook(744, nameBaseId); // the seating motion type
    // The hook itself is empty, unlike one that answers no changes, so it has to be tested before
    // it is called.
    default:
        return {};
    }
}

} // namespace Kivo
