#pragma once

#include "KivoCommon/kivoparams/validation/UserProfileTerms.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

namespace Kivo {
class ParameterSet_ParameterInterface;
}

// The runners of the well-formedness rules over one chair program. They
// never change the program and always return every rule's result, in a fixed
// order that the callers rely on (the tree marks only the first issue).
//
// Free functions, no state. Called on the thread that owns the set;
// validateSystem holds the set's recursive mutex while its rules read the
// set's lists, validateUserProfiles only takes it inside napiTable().
namespace Kivo::ConfigurationValidation {

// Rules 1-12, 25-40, 23, 24, 41-46 (36 results) over the given table.
ValidationRuleResults validateUserProfiles(const Profiles& profiles, const ParameterSet_ParameterInterface& set);
// The same over the set's own user profile table.
ValidationRuleResults validateUserProfiles(const ParameterSet_ParameterInterface& set);
// Rules 13-22 (10 results); the table is not read.
ValidationRuleResults validateSystem(const ParameterSet_ParameterInterface& set);
// The system results, then the user-profile results (46).
ValidationRuleResults validate(const Profiles& profiles, const ParameterSet_ParameterInterface& set);

// The results with notRecoverable set, in order.
ValidationRuleResults notRecoverableResults(const ValidationRuleResults& results);
// The names of those rules joined by one blank.
QString ruleNames(const ValidationRuleResults& results);

} // namespace Kivo::ConfigurationValidation
