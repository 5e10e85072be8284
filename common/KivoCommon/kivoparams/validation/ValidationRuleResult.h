#pragma once

#include "KivoCommon/kivoparams/validation/RuleId.h"

#include <cstdint>
#include <vector>

namespace Kivo::ConfigurationValidation {

// The outcome of one well-formedness rule: a non-recoverable finding, an
// issue the user must correct (with the entries to mark), or a rule whose
// precondition did not hold. At most one of the three flags is set. The id
// lists keep the order in which the rule added the ids, duplicates too.
//
// Value type, reentrant.
struct ValidationRuleResult
{
    using Ids = std::vector<uint8_t>;
    // Names one of the id lists, for readers that pick a list by entry kind.
    using IdList = Ids ValidationRuleResult::*;

    ValidationRuleResult() = default;
    explicit ValidationRuleResult(RuleId id)
        : ruleId(id)
    {
    }

    RuleId ruleId = Undefined;
    bool notRecoverable = false;
    bool hasIssue = false;
    bool notApplicable = false;
    Ids profileIds;
    Ids functionIds;
    Ids profileEnabledFlagIds;
    Ids functionEnabledFlagIds;
    Ids primaryInputFunctionIds;
    Ids enterNavFlagProfileIds;
    Ids restFlagProfileIds;

    // Whether the list holds the id; false for a null list.
    bool holds(IdList list, uint8_t id) const;

    // Every field, the lists element by element.
    bool operator==(const ValidationRuleResult& other) const;
    bool operator!=(const ValidationRuleResult& other) const { return !(*this == other); }
};

using ValidationRuleResults = std::vector<ValidationRuleResult>;

} // namespace Kivo::ConfigurationValidation
