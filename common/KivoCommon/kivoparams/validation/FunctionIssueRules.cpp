/*
 * Checks the user profiles, the NAPI table and the metadata prefix groups against configuration
 * rules, one function per rule, each answering a ValidationRuleResult that carries its rule id.
 * The rules on drive functions, primary inputs and utility functions first ask whether navigation
 * is flexible and answer notApplicable otherwise; the flag rule and the three size limits do not
 * ask. Findings that concern particular profiles or functions collect their ids through an
 * IssueBuilder, while the size limits only set hasIssue. The functions keep no state between
 * calls, so they can be called in any order.
 */
#include "KivoCommon/kivoparams/validation/IssueRules.h"

#include "KivoCommon/kivoparams/set/NapiVersions.h"

#include <algorithm>
#include <optional>

namespace Kivo::ConfigurationValidation {

namespace {

using R = ValidationRuleResult;

// The input code of the first function with that id in table order; 0 when none.
uint8_t inputCodeOfId(const Profiles& profiles, uint8_t functionId)
{
    // Enabled state and template profiles play no part here, so a disabled function can be the one
    // that decides the code.
    for (const Profile& profile : profiles)
        for (const Function& function : profile.functions)
            if (function.id == functionId)
                return primaryInput(function);
    return 0;
}

// Shared by the two rules below, which differ only in rule id and input code. Among functions in
// enabled profiles that use the code, enabled drive functions of attendant profiles are counted,
// disabled ones there are skipped, and any other user of the code is listed at once.
ValidationRuleResult exactlyOneActiveDriveUses(RuleId id, uint8_t code, const Profiles& profiles,
                                               const NapiTable& napi)
{
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // Both id lists are filled together so that they name the same functions.
    const auto list = [&issue](uint8_t functionId) {
        issue.add(&R::functionIds, functionId);
        issue.add(&R::primaryInputFunctionIds, functionId);
    };
    // The first counted function is held back, because whether it belongs to a finding is known
    // only after the loop.
    std::optional<uint8_t> first;
    int counted = 0;
    for (const Profile& profile : profiles) {
        if (!isEnabled(profile))
            continue;
        for (const Function& function : profile.functions) {
            // The code is looked up by id over the whole table, not read from this function. If
            // two entries share an id, the input of the earlier one decides for both.
            if (inputCodeOfId(profiles, function.id) != code)
                continue;
            if (isDrive(function) && isAttendant(profile)) {
                if (!isEnabled(function))
                    continue;
                if (++counted == 1)
                    first = function.id;
                else
                    list(function.id);
                continue;
            }
            // Reached by non-drive functions and by functions outside attendant profiles. Their
            // own enabled flag is not asked, so a disabled one is listed too.
            list(function.id);
        }
    }
    // With counted drive functions 5, 6 and 9, the loop lists 6 and 9 and this adds 5 last. A
    // count above 1 implies that first is set.
    if (counted > 1)
        list(*first);
    return issue.result();
}

// The size of the first group with that meta profile id. A missing group counts as 0, which keeps
// it within the limits checked below.
size_t prefixCount(const PrefixGroups& groups, uint32_t metaProfileId)
{
    for (const PrefixGroup& group : groups)
        if (group.metaProfileId == metaProfileId)
            return group.prefixes.size();
    return 0;
}

// A result with only the flag set and no ids, for rules that concern a total and not a single
// entry.
ValidationRuleResult issueWhen(RuleId id, bool finding)
{
    ValidationRuleResult result(id);
    result.hasIssue = finding;
    return result;
}

} // namespace

ValidationRuleResult exactlyOneActiveDriveUsesQuf(const Profiles& profiles, const NapiTable& napi)
{
    return exactlyOneActiveDriveUses(ExactlyOneActiveDriveFunctionShouldUseTheQUFInputInFlexibleNavigationConfiguration,
                                     InputCodes::quf, profiles, napi);
}

ValidationRuleResult exactlyOneActiveDriveUsesTolviRunel(const Profiles& profiles, const NapiTable& napi)
{
    return exactlyOneActiveDriveUses(
        ExactlyOneActiveDriveFunctionShouldUseTheTolviRunelInputInFlexibleNavigationConfiguration,
        InputCodes::tolviRunel, profiles, napi);
}

ValidationRuleResult attendantProfileOnlyAttendantInputs(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = AttendantProfileOnlyContainsAttendantRemotePrimaryInputs;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // Enabled flags are not asked: disabled attendant profiles and disabled functions are checked
    // as well.
    for (const Profile& profile : profiles)
        if (isAttendant(profile))
            for (const Function& function : profile.functions)
                if (!isInputExempt(function) && isOccupantRemoteInput(primaryInput(function))) {
                    issue.add(&R::functionIds, function.id);
                    issue.add(&R::primaryInputFunctionIds, function.id);
                }
    return issue.result();
}

ValidationRuleResult occupantProfilesOnlyOccupantInputs(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = OccupantProfileOnlyContainsOccupantRemotePrimaryInputs;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // The mirror of the attendant check: here an input that is not an occupant remote input is the
    // finding. Disabled profiles and functions count here too.
    for (const Profile& profile : profiles)
        if (isOccupant(profile))
            for (const Function& function : profile.functions)
                if (!isInputExempt(function) && !isOccupantRemoteInput(primaryInput(function))) {
                    issue.add(&R::functionIds, function.id);
                    issue.add(&R::primaryInputFunctionIds, function.id);
                }
    return issue.result();
}

ValidationRuleResult atLeastOneEnabledDriveFunction(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = MustBeAtLeastOneEnabledDriveFunction;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // Both levels must be enabled: an enabled drive function in a disabled profile does not
    // satisfy the rule.
    const bool anyEnabledDrive = std::any_of(profiles.begin(), profiles.end(), [](const Profile& p) {
        return isEnabled(p) && std::any_of(p.functions.begin(), p.functions.end(),
                                           [](const Function& f) { return isDrive(f) && isEnabled(f); });
    });
    if (anyEnabledDrive)
        return issue.result();
    // Set explicitly because the remedies below may name nothing, for example when the table has
    // no profiles at all.
    issue.setIssue();
    // The first remedy that names anything: enable a drive function, enable
    // a profile that holds one (once per drive function), or any profile.
    for (const Profile& profile : profiles)
        if (isEnabled(profile))
            for (const Function& function : profile.functions)
                if (isDrive(function) && !isEnabled(function)) {
                    issue.add(&R::functionIds, function.id);
                    issue.add(&R::functionEnabledFlagIds, function.id);
                }
    // Stopping here keeps the remedies apart, so one result never mixes function ids with profile
    // ids.
    if (!issue.result().functionIds.empty())
        return issue.result();
    // No enabled profile holds a drive function at this point, so the search turns to disabled
    // ones. Templates are left out.
    for (const Profile& profile : profiles)
        if (!isEnabled(profile) && !isTemplate(profile))
            for (const Function& function : profile.functions)
                if (isDrive(function)) {
                    issue.add(&R::profileIds, profile.id);
                    issue.add(&R::profileEnabledFlagIds, profile.id);
                }
    if (!issue.result().profileIds.empty())
        return issue.result();
    // Reached only when no profile outside the templates holds a drive function. No enabled flags
    // are named, since enabling a profile alone would not help.
    for (const Profile& profile : profiles)
        if (!isTemplate(profile))
            issue.add(&R::profileIds, profile.id);
    return issue.result();
}

ValidationRuleResult rehabRemoteForUtilityFunctions(const Profiles& profiles, const NapiTable& napi,
                                                    const PrefixGroups& groups)
{
    constexpr RuleId id = MustHaveFyx8xxOrFyx9xxIfUtilityFunctionIsPresent;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    // The mere presence of a utility function counts, enabled or not, as long as its profile is
    // not a template.
    const bool anyUtility = std::any_of(profiles.begin(), profiles.end(), [](const Profile& p) {
        return !isTemplate(p) && std::any_of(p.functions.begin(), p.functions.end(), isUtility);
    });
    // The metadata is only asked when there is something to check.
    if (!anyUtility)
        return issue.result();
    // Kept in a variable because both hardware tests below read it.
    const Prefixes modules = prefixesOfMetaProfile(groups, MetaProfiles::modules);
    // Either test is enough to satisfy the rule; the user inputs matter only to the first.
    if (hasPrefix4OrVariant108Prefix(prefixesOfMetaProfile(groups, MetaProfiles::userInputs), modules)
        || hasVariant109Prefix(modules))
        return issue.result();
    // Uses the same filter as anyUtility, so at least one function is named when this point is
    // reached.
    for (const Profile& profile : profiles)
        if (!isTemplate(profile))
            for (const Function& function : profile.functions)
                if (isUtility(function))
                    issue.add(&R::functionIds, function.id);
    return issue.result();
}

ValidationRuleResult primaryInputsHaveParameterSets(const Profiles& profiles, const NapiTable& napi,
                                                    const PrefixGroups& groups)
{
    constexpr RuleId id = EachPrimaryInputMustHaveACoorespondingSetOfParameters;
    if (!NavigationKind(napi).flexible)
        return IssueBuilder::notApplicable(id);
    IssueBuilder issue(id);
    const Prefixes inputs = prefixesOfMetaProfile(groups, MetaProfiles::userInputs);
    for (const Profile& profile : profiles) {
        if (isTemplate(profile))
            continue;
        // The binary search needs the prefixes in ascending order; in an unsorted list a code that
        // is present could be missed.
        for (const Function& function : profile.functions)
            if (!std::binary_search(inputs.begin(), inputs.end(), primaryInput(function))) {
                // The check ends at the first function without a matching prefix, so the result
                // names at most one function even if several lack one.
                issue.add(&R::primaryInputFunctionIds, function.id);
                return issue.result();
            }
    }
    return issue.result();
}

ValidationRuleResult noNavigationFlagsWithMixedNapis(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = CannotMixSupportedAndUnSupportedUserFuncNavNapisWithEnterNavOrRestEnabled;
    IssueBuilder issue(id);
    const std::vector<uint8_t> versions = Napis::napiVersions(napi, KivoComms::Blobs::NapiName(11));
    // Version 7 is the dividing line. Versions 6 and 7 together are a mix; 7 and 8, or 5 and 6,
    // are not, and the rule then has nothing to report.
    const bool older = std::any_of(versions.begin(), versions.end(), [](uint8_t v) { return v < 7; });
    const bool newer = std::any_of(versions.begin(), versions.end(), [](uint8_t v) { return v >= 7; });
    if (versions.size() < 2 || !older || !newer)
        return issue.result();
    for (const Profile& profile : profiles) {
        if (!isOccupant(profile))
            continue;
        // The two flags are tested independently, so one profile can appear in both lists.
        if (hasEnterNavFlag(profile))
            issue.add(&R::enterNavFlagProfileIds, profile.id);
        if (hasRestFlag(profile))
            issue.add(&R::restFlagProfileIds, profile.id);
    }
    return issue.result();
}

ValidationRuleResult validNumberOfTriggerAngles(const NapiTable& napi, const PrefixGroups& groups)
{
    const size_t count = prefixCount(groups, MetaProfiles::triggerAngles);
    bool finding = false;
    // Version 1 is tested first, so its lower limit wins when a later version matches too. Eight
    // angles are a finding with version 1 but not with 2 or 3, where 17 is the first count too
    // many. If none of the three matches, there is no finding.
    if (Napis::anyNapiMatches(napi, triggerAngleNapiVersion(1)))
        finding = count > 7;
    else if (Napis::anyNapiMatches(napi, triggerAngleNapiVersion(2))
             || Napis::anyNapiMatches(napi, triggerAngleNapiVersion(3)))
        finding = count > 16;
    return issueWhen(ValidNumberOfTriggerAnglesForNapiVersions, finding);
}

ValidationRuleResult validNumberOfChairAngles(const PrefixGroups& groups)
{
    // Sixteen angle sources still pass; 17 do not.
    return issueWhen(ValidNumberOfChairAngles, prefixCount(groups, MetaProfiles::angleSources) > 16);
}

ValidationRuleResult validNumberOfMotionsAndPositions(const PrefixGroups& groups)
{
    // Motions and positions share one limit: 10 and 6 pass, 10 and 7 are a finding.
    const size_t count = prefixCount(groups, MetaProfiles::motions) + prefixCount(groups, MetaProfiles::positions);
    return issueWhen(ValidNumberOfMotionsAndPositions, count > 16);
}

} // namespace Kivo::ConfigurationValidation
