/*
 * Turns the first failed rule of the user profile table into the validation and validity of a
 * parameter bound to one of its entries. A caller asks whether that rule names its id, then maps
 * the answer to a status, or passes the question as a function to validityOfBoundEntry, which
 * finds the table itself.
 */
#include "KivoCommon/kivoparams/validation/UserProfileIssues.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"

namespace Kivo {

std::optional<int32_t> firstFailedRuleNaming(const Parameter_Blob_UserProfileTable* table,
                                             ConfigurationValidation::ValidationRuleResult::IdList list, uint8_t id)
{
    if (!table || !list || table->failedRules().empty())
        return std::nullopt;
    // Later rules are not searched: if the second failed rule names the id but the first does not,
    // the answer is none.
    const ConfigurationValidation::ValidationRuleResult& first = table->failedRules().front();
    if (!first.holds(list, id))
        return std::nullopt;
    return first.ruleId;
}

Validation validationOfRule(const std::optional<int32_t>& rule)
{
    if (rule)
        return Validation(Enums::ValidationStatus_FunctionsAndProfiles, *rule);
    return Validation();
}

Validity validityOfBoundEntry(const Parameter& parameter, const ParameterSet_ParameterInterface* set,
                              const TableIssue& issue)
{
    // Holds the parameter's own set for the rest of the function, since set is only a raw pointer
    // into it.
    std::shared_ptr<ParameterSet_ParameterInterface> own;
    if (!set) {
        own = parameter.parameterSet();
        set = own.get();
    }
    const std::shared_ptr<Parameter_Blob_UserProfileTable> table = set ? findUserProfileTableParameter(*set) : nullptr;
    if (!table || issue(table.get()))
        return Validity::None;
    return Validity::Valid;
}

} // namespace Kivo
