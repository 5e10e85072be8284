#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace Kivo::ConfigurationValidation {

// The ids of the well-formedness rules of a configuration. Only the rules
// that the parameter model tests by name are listed here; the validation
// gives any other id as a plain number.
enum RuleId : int32_t {
    ContainsAnActiveOccupantProfile = 25,
    FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions = 26,
    SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction = 27,
};

// The outcome of one rule over the user navigation: whether it failed and,
// in up to seven issue lists, the profile or function ids (one byte each)
// it complains about; what each list holds is the rule's own choice.
//
// Value type, reentrant.
struct ValidationRuleResult
{
    static constexpr int issueListCount = 7;

    int32_t ruleId = 0;
    bool failed = false;
    std::array<std::vector<uint8_t>, issueListCount> issues;

    // Issue list n, counted from 1; empty for any other n.
    const std::vector<uint8_t>& issueList(int n) const;
    bool listHolds(int n, uint8_t entityId) const;
};

} // namespace Kivo::ConfigurationValidation
