/*
 * Checks how the functions of a program are spread over its profiles and which of them are
 * enabled. Each rule first tests the navigation kind, and where needed the profile count and the
 * presence of a Fyx6xx, and returns notApplicable if they do not fit. Otherwise it collects the
 * ids to mark in an IssueBuilder, and a result without an issue means that the rule is met. Some
 * rules pick profiles by position in the vector and others by the ids 1 and 2, so the order of the
 * profiles matters.
 */
#include "KivoCommon/kivoparams/validation/IssueRules.h"

#include <algorithm>

namespace Kivo::ConfigurationValidation {

namespace {

using R = ValidationRuleResult;

// Prefix 3 among the user inputs stands for a Fyx6xx. A set without a user input group yields an
// empty vector and so false.
bool fyx6xxPresent(const PrefixGroups& groups)
{
    return containsPrefix3(prefixesOfMetaProfile(groups, MetaProfiles::userInputs));
}

// Flexible navigation with at least that many profiles and a Fyx6xx.
bool flexibleWithFyx6xx(const Profiles& profiles, const NapiTable& napi, const PrefixGroups& groups,
                        size_t minimumProfiles)
{
    // The minimum also protects the callers that index profiles: a rule that reads profiles[1] has
    // to ask for 2.
    return NavigationKind(napi).flexible && profiles.size() >= minimumProfiles && fyx6xxPresent(groups);
}

} // namespace

ValidationRuleResult containsAnActiveOccupantProfile(const Profiles& profiles, const NapiTable& napi)
{
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(ContainsAnActiveOccupantProfile);
    IssueBuilder issue(ContainsAnActiveOccupantProfile);
    // One enabled occupant profile is enough; the others may be disabled.
    if (std::any_of(profiles.begin(), profiles.end(), [](const Profile& p) { return isOccupant(p) && isEnabled(p); }))
        return issue.result();
    // Without any occupant profile the lists stay empty: the functions group shows it.
    issue.setIssue();
    // Any occupant profile met here is disabled, so all of them are named together with their
    // enabled flags.
    for (const Profile& profile : profiles)
        if (isOccupant(profile)) {
            issue.add(&R::profileIds, profile.id);
            issue.add(&R::profileEnabledFlagIds, profile.id);
        }
    return issue.result();
}

ValidationRuleResult firstConstrainedProfileHoldsOneToThreeDrives(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions;
    if (!NavigationKind(napi).constrained || profiles.empty())
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    int drives = 0;
    // The short circuit counts drives only. For drive, seat, drive, drive, drive, the seat is
    // added as a non-drive and the last drive as the fourth; the first three stay unmarked.
    for (const Function& function : profiles[0].functions)
        if (!isDrive(function) || ++drives > 3)
            issue.add(&R::functionIds, function.id);
    // Covers an empty profile as well as one holding only other functions, whose ids are then
    // listed beside the profile.
    if (drives == 0)
        issue.add(&R::profileIds, profiles[0].id);
    return issue.result();
}

ValidationRuleResult secondConstrainedProfileHoldsASeatingFunction(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction;
    if (!NavigationKind(napi).constrained || profiles.size() < 2)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    bool seating = false;
    // Functions other than seating are marked even when a seating function is present, so the
    // profile has to hold seating functions alone. An empty profile reports just its own id.
    for (const Function& function : profiles[1].functions) {
        if (isSeating(function))
            seating = true;
        else
            issue.add(&R::functionIds, function.id);
    }
    if (!seating)
        issue.add(&R::profileIds, profiles[1].id);
    return issue.result();
}

ValidationRuleResult firstFlexibleProfileHoldsOneToThreeDrives(const Profiles& profiles, const NapiTable& napi,
                                                               const PrefixGroups& groups)
{
    constexpr RuleId id = FirstProfileInFlexibleNavigationMustContainOneToThreeDriveFunctionsIfAFyx6xxIsPresent;
    // A minimum of 1 makes profiles[0] valid below.
    if (!flexibleWithFyx6xx(profiles, napi, groups, 1))
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    const Profile& first = profiles[0];
    // There is no function to mark, so the finding names the profile alone.
    if (first.functions.empty()) {
        issue.add(&R::profileIds, first.id);
        return issue.result();
    }
    int drives = 0;
    bool anyDriveEnabled = false;
    for (const Function& function : first.functions) {
        // A function that is not a drive is an issue by itself, however many drives there are, and
        // takes no part in the count.
        if (!isDrive(function)) {
            issue.add(&R::functionIds, function.id);
            continue;
        }
        anyDriveEnabled = anyDriveEnabled || isEnabled(function);
        if (++drives > 3)
            issue.add(&R::functionIds, function.id);
    }
    if (drives == 0) {
        issue.add(&R::profileIds, first.id);
    } else if (!anyDriveEnabled) {
        // With every drive disabled, each one is offered for enabling, so both the function and
        // its flag are marked.
        for (const Function& function : first.functions)
            if (isDrive(function)) {
                issue.add(&R::functionIds, function.id);
                issue.add(&R::functionEnabledFlagIds, function.id);
            }
        // Drives past the third were already added in the first loop. Four disabled drives 1 to 4
        // give 4, 1, 2, 3, 4 at this point and 1, 2, 3, 4 afterwards. The sort comes first because
        // unique drops only neighbouring duplicates.
        Ids& ids = issue.result().functionIds;
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    }
    return issue.result();
}

ValidationRuleResult secondFlexibleProfileHoldsASeatingFunction(const Profiles& profiles, const NapiTable& napi,
                                                                const PrefixGroups& groups)
{
    constexpr RuleId id = SecondProfileInFlexibleNavigationMustContainAtLeastOneSeatingFunctionIfAFyx6xxIsPresent;
    if (!flexibleWithFyx6xx(profiles, napi, groups, 2))
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    const Profile& second = profiles[1];
    bool seating = false;
    bool anySeatingEnabled = false;
    for (const Function& function : second.functions) {
        // Marked whether or not a seating function exists, as in the constrained rule.
        if (!isSeating(function)) {
            issue.add(&R::functionIds, function.id);
            continue;
        }
        seating = true;
        anySeatingEnabled = anySeatingEnabled || isEnabled(function);
    }
    if (!seating) {
        issue.add(&R::profileIds, second.id);
    } else if (!anySeatingEnabled) {
        // Unlike the drive rule this needs no removal of duplicates: the first loop added only
        // functions that are not seating, and this one adds only those that are.
        for (const Function& function : second.functions)
            if (isSeating(function)) {
                issue.add(&R::functionIds, function.id);
                issue.add(&R::functionEnabledFlagIds, function.id);
            }
    }
    return issue.result();
}

ValidationRuleResult firstAndSecondFlexibleProfilesEnabled(const Profiles& profiles, const NapiTable& napi,
                                                           const PrefixGroups& groups)
{
    constexpr RuleId id = FirstAndSecondProfileInFlexibleNavigationMustBeEnabledIfAFyx6xxIsPresent;
    if (!flexibleWithFyx6xx(profiles, napi, groups, 2))
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // Goes by position, not by id; the minimum of 2 above covers both indexes.
    for (size_t i = 0; i < 2; ++i)
        if (!isEnabled(profiles[i])) {
            issue.add(&R::profileIds, profiles[i].id);
            issue.add(&R::profileEnabledFlagIds, profiles[i].id);
        }
    return issue.result();
}

ValidationRuleResult firstAndSecondFlexibleProfilesUseFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                             const PrefixGroups& groups)
{
    constexpr RuleId id = FirstAndSecondProfileInFlexibleNavigationMustUseFyx6xxInputIfFyx6xxIsPresent;
    if (!flexibleWithFyx6xx(profiles, napi, groups, 2))
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // Disabled functions are checked too. Only those that isInputExempt accepts may have another
    // primary input.
    for (size_t i = 0; i < 2; ++i)
        for (const Function& function : profiles[i].functions)
            if (!isInputExempt(function) && primaryInput(function) != InputCodes::fyx6xx) {
                issue.add(&R::functionIds, function.id);
                issue.add(&R::primaryInputFunctionIds, function.id);
            }
    return issue.result();
}

ValidationRuleResult otherFlexibleProfilesDoNotUseFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                         const PrefixGroups& groups)
{
    constexpr RuleId id = OtherProfilesAndFunctionsInFlexibleNavigationMustNotUseFyx6xxInputIfFyx6xxIsPresent;
    // Nothing is indexed here, so a minimum of 0 suffices; with no profiles the rule applies and
    // finds nothing.
    if (!flexibleWithFyx6xx(profiles, napi, groups, 0))
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    for (const Profile& profile : profiles) {
        // The two reserved profiles are recognised by id here, whereas the preceding rule takes
        // the first two by position.
        if (!isOccupant(profile) || profile.id == 1 || profile.id == 2)
            continue;
        // isInputExempt is not asked: any function with this primary input is marked.
        for (const Function& function : profile.functions)
            if (primaryInput(function) == InputCodes::fyx6xx) {
                issue.add(&R::functionIds, function.id);
                issue.add(&R::primaryInputFunctionIds, function.id);
            }
    }
    return issue.result();
}

ValidationRuleResult attendantProfileOnlyDriveOrSeating(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = AttendantProfileOnlyContainsDriveOrSeatingFunctions;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // Only the functions are marked, not the profile; an attendant profile that is empty raises
    // nothing here.
    for (const Profile& profile : profiles)
        if (isAttendant(profile))
            for (const Function& function : profile.functions)
                if (!isDrive(function) && !isSeating(function))
                    issue.add(&R::functionIds, function.id);
    return issue.result();
}

ValidationRuleResult noEmptyUserProfiles(const Profiles& profiles, const NapiTable& napi, const PrefixGroups& groups)
{
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(NoEmptyUserProfiles);
    // Read once before the loop, since each call copies the user input prefixes.
    const bool fyx6xx = fyx6xxPresent(groups);
    IssueBuilder issue(NoEmptyUserProfiles);
    // With a Fyx6xx, the rules for the first and second flexible profile report an empty one
    // themselves. If profiles 1 and 5 are empty, only 5 is named here; without a Fyx6xx both are.
    for (const Profile& profile : profiles)
        if (profile.functions.empty() && !(fyx6xx && (profile.id == 1 || profile.id == 2)))
            issue.add(&R::profileIds, profile.id);
    return issue.result();
}

ValidationRuleResult activeProfilesHaveAnActiveFunction(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = ActiveProfilesMustHaveAtLeastOneActiveFunction;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    for (const Profile& profile : profiles) {
        const auto& functions = profile.functions;
        // Disabled profiles need no active function, and empty ones are left to
        // noEmptyUserProfiles.
        if (!isEnabled(profile) || functions.empty()
            || std::any_of(functions.begin(), functions.end(), [](const Function& f) { return isEnabled(f); }))
            continue;
        // All functions are disabled at this point, and enabling any one would satisfy the rule,
        // so each is marked with its flag.
        for (const Function& function : functions) {
            issue.add(&R::functionIds, function.id);
            issue.add(&R::functionEnabledFlagIds, function.id);
        }
    }
    return issue.result();
}

} // namespace Kivo::ConfigurationValidation
