#pragma once

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/kivoparams/validation/UserProfileTerms.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

// The function and profile issue rules (25 to 46): what the user has to
// correct in an otherwise usable program. A finding sets hasIssue and names
// the entries to mark; no rule here is non-recoverable. Profile layout rules
// are in ProfileIssueRules.cpp, input and count rules in FunctionIssueRules.cpp.
//
// Free functions, no state; the thread of the parameter set.
namespace Kivo::ConfigurationValidation {

using NapiTable = KivoComms::Blobs::NapiTableData;

// ProfileIssueRules.cpp
ValidationRuleResult containsAnActiveOccupantProfile(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult firstConstrainedProfileHoldsOneToThreeDrives(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult secondConstrainedProfileHoldsASeatingFunction(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult firstFlexibleProfileHoldsOneToThreeDrives(const Profiles& profiles, const NapiTable& napi,
                                                               const PrefixGroups& groups);
ValidationRuleResult secondFlexibleProfileHoldsASeatingFunction(const Profiles& profiles, const NapiTable& napi,
                                                                const PrefixGroups& groups);
ValidationRuleResult firstAndSecondFlexibleProfilesEnabled(const Profiles& profiles, const NapiTable& napi,
                                                           const PrefixGroups& groups);
ValidationRuleResult firstAndSecondFlexibleProfilesUseFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                             const PrefixGroups& groups);
ValidationRuleResult otherFlexibleProfilesDoNotUseFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                         const PrefixGroups& groups);
ValidationRuleResult attendantProfileOnlyDriveOrSeating(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult noEmptyUserProfiles(const Profiles& profiles, const NapiTable& napi, const PrefixGroups& groups);
ValidationRuleResult activeProfilesHaveAnActiveFunction(const Profiles& profiles, const NapiTable& napi);

// FunctionIssueRules.cpp
ValidationRuleResult exactlyOneActiveDriveUsesQuf(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult exactlyOneActiveDriveUsesTolviRunel(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult attendantProfileOnlyAttendantInputs(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult occupantProfilesOnlyOccupantInputs(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult atLeastOneEnabledDriveFunction(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult rehabRemoteForUtilityFunctions(const Profiles& profiles, const NapiTable& napi,
                                                    const PrefixGroups& groups);
ValidationRuleResult primaryInputsHaveParameterSets(const Profiles& profiles, const NapiTable& napi,
                                                    const PrefixGroups& groups);
ValidationRuleResult noNavigationFlagsWithMixedNapis(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult validNumberOfTriggerAngles(const NapiTable& napi, const PrefixGroups& groups);
ValidationRuleResult validNumberOfChairAngles(const PrefixGroups& groups);
ValidationRuleResult validNumberOfMotionsAndPositions(const PrefixGroups& groups);

// A result that an issue rule fills: every added id sets hasIssue.
// Value type; used on the thread of the rule that owns it.
class IssueBuilder
{
public:
    explicit IssueBuilder(RuleId id)
        : m_result(id)
    {
    }

    void add(ValidationRuleResult::IdList list, uint8_t id)
    {
        (m_result.*list).push_back(id);
        m_result.hasIssue = true;
    }
    void setIssue() { m_result.hasIssue = true; }
    ValidationRuleResult& result() { return m_result; }

    static ValidationRuleResult notApplicable(RuleId id)
    {
        ValidationRuleResult result(id);
        result.notApplicable = true;
        return result;
    }

private:
    ValidationRuleResult m_result;
};

} // namespace Kivo::ConfigurationValidation
