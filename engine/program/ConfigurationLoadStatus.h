#pragma once

#include "KivoCommon/kivoparams/values/Validity.h"

#include <QString>

#include <cstdint>
#include <vector>

// In which state a program arrived (a read or an opened document), from
// nothing to report to a program that cannot be used.
enum class ConfigurationLoadStatus : int {
    Ok = 0,           // nothing to report
    Invalid = 1,      // invalid parameters the user can edit
    NonEditable = 2,  // an invalid parameter above the current access level
    Unreachable = 3,  // unusable: a hidden out-of-range parameter, or broken rules
    RulesInvalid = 4, // the rules parameter is invalid
    TooManyRules = 5, // the rules exceed the chair's limits
};

// "ok", "invalid", "non-editable", "unreachable", "rules invalid", "too many
// rules": how the open task reports it.
QString configurationLoadStatusWord(ConfigurationLoadStatus status);

// What the status is judged from: one entry per parameter of the set, in
// the set's order.
struct ConfigurationParameterFacts
{
    uint32_t baseId = 0;
    int32_t accessLevel = 0;
    Kivo::Validity validity = Kivo::Validity::Valid;
    // The rules parameter's issue codes (empty for any other parameter).
    std::vector<int32_t> ruleIssues;
};

// The rules parameter: the codes 1, 2 or 3 among its issues are TooManyRules, else 11 is
// Unreachable, else an invalid value is RulesInvalid. The user profile table
// is not judged. Any other invalid parameter above the access level is
// NonEditable, or Unreachable at once when out of range. The last finding
// wins; without one the set's invalid flag gives Invalid.
ConfigurationLoadStatus classifyConfiguration(const std::vector<ConfigurationParameterFacts>& parameters,
                                              int32_t currentAccessLevel, bool setHasInvalidFlag);
