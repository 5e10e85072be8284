#pragma once

#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"
#include "KivoCommon/kivoparams/values/Validity.h"

#include <cstdint>
#include <functional>
#include <optional>

// How the parameters that mirror an entry of the user profile table take
// their validation from the table's last user-profile validation: only the
// first failed rule counts, and it names the entry when the id list of the
// entry's kind holds the entry's id.
//
// Free functions, no state; they run on the parameter set's thread.
namespace Kivo {

class Parameter;
class ParameterSet_ParameterInterface;
class Parameter_Blob_UserProfileTable;

// The first failed rule's id when its id list holds the id; none without a
// table, without failed rules, or for a null list.
std::optional<int32_t> firstFailedRuleNaming(const Parameter_Blob_UserProfileTable* table,
                                             ConfigurationValidation::ValidationRuleResult::IdList list, uint8_t id);

// Code 2 (FunctionsAndProfiles) with the rule's id as detail; valid without one.
Validation validationOfRule(const std::optional<int32_t>& rule);

// The validity of a bound entry against a set (the parameter's own when
// none is given): None without the table parameter or when the issue
// function finds a rule, else Valid.
using TableIssue = std::function<std::optional<int32_t>(const Parameter_Blob_UserProfileTable* table)>;
Validity validityOfBoundEntry(const Parameter& parameter, const ParameterSet_ParameterInterface* set,
                              const TableIssue& issue);

} // namespace Kivo
