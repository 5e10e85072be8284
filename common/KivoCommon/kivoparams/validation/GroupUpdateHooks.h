#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <cstdint>
#include <functional>
#include <vector>

// The hooks by which a group node of the parameter tree (the functions list,
// a profile, a function, a channel entry) takes its validation state, name
// or icon from one parameter below it. The tree attaches a hook to the group
// with the nodes it watches and hands it each watched node's changes; the
// hook answers the changes to apply to the group (empty: none).
//
// The validation of a group is the user-profile validation of the user
// profile table parameter (0x80002A): the first rule that failed at its last
// validation, read by one of the validation functions below. A record built
// here has no arguments; its detail is the rule id when its code is
// FunctionsAndProfiles (2), else 0.
//
// Free functions, no state; they run on the thread of the tree and its
// parameter set (the engine thread) and read the nodes without locks. A
// parameter node that holds no parameter is a FailFast.
namespace Kivo {

class Parameter;
class Parameter_Blob_UserProfileTable;

// (changed node, group node, the changed node's changes) -> the group's changes.
using GroupUpdateHook = TreeNodeSource::PropertyHook;
using ValidationRuleResults = ConfigurationValidation::ValidationRuleResults;
// (group node, failed rules in rule order) -> the group's validation.
using ValidationFunction = std::function<Validation(const TreeNodeSource*, const ValidationRuleResults&)>;

// --- validation functions --------------------------------------------------

Validation validationAlwaysValid(const TreeNodeSource* node, const ValidationRuleResults& results);
// By the first result: rule 25 with no profile ids, or rule 26 or 27 with
// profile ids, is FunctionsAndProfiles with that rule; anything else (no
// result too) is valid.
Validation validationOfFunctionsGroup(const TreeNodeSource* node, const ValidationRuleResults& results);
// A group that is not a profile or function entry is NotRecoverable (4);
// else FunctionsAndProfiles with the first result's rule when that result's
// profileIds (functionIds) names the entity, valid otherwise.
Validation validationOfProfileEntry(const TreeNodeSource* node, const ValidationRuleResults& results);
Validation validationOfFunctionEntry(const TreeNodeSource* node, const ValidationRuleResults& results);

// --- hooks -------------------------------------------------------------------

// When the changes hold ValidationStatus (and the function is given): exactly
// ValidationStatus := the table's validation through the function (valid
// without failed rules) and Valid := whether that is valid, whether or not
// the group holds them already.
ParameterProperties groupValidationFromUserProfileTable(const TreeNodeSource* group, const ParameterProperties& changes,
                                                        const Parameter_Blob_UserProfileTable& table,
                                                        const ValidationFunction& validation);
// The user profile table's validation through the function, and the name of
// the group from the parameter of watchedBaseId. Needs a parameter node and
// a group node.
GroupUpdateHook groupValidationHook(uint32_t watchedBaseId, ValidationFunction validation);
// The functions group: the table's validation through validationOfFunctionsGroup.
ParameterProperties functionsGroupHook(const TreeNodeSource* changed, const TreeNodeSource* group,
                                       const ParameterProperties& changes);
// Name := the entry name the parameter's changes give (navEntityNameFromProperties),
// unless the group shows it already.
ParameterProperties groupNameHook(const Parameter* parameter, const TreeNodeSource* group,
                                  const ParameterProperties& changes);
// IconSource := the changes' IconSource, unless the group shows it already.
ParameterProperties groupIconHook(const TreeNodeSource* group, const ParameterProperties& changes);
// The icon from the parameter of iconBaseId, the name from that of nameBaseId.
GroupUpdateHook groupNameOrIconHook(uint32_t iconBaseId, uint32_t nameBaseId);

// The hook of an entry group that holds the name parameter nameBaseId
// (0x80002B, 0x80002D, 0x80002E, 0x800031 to 0x800037); an empty hook for any
// other id. The functions group takes functionsGroupHook instead.
GroupUpdateHook entryGroupHook(uint32_t nameBaseId);

} // namespace Kivo
