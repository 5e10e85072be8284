/*
 * Judges the decoded user profile table against the structure rules, drawing on the NAPI table and
 * the prefix groups where a rule needs them. Each rule reduces its checks to one boolean finding
 * and passes it to notRecoverableWhen, which tags it with the rule id. Rules bound to a kind of
 * navigation ask NavigationKind first and leave through notApplicable when the kind does not fit,
 * so that answer stays distinct from a rule that ran and passed. The rules share no state and do
 * not depend on one another, so they can run in any order.
 */
#include "KivoCommon/kivoparams/validation/StructureRules.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include <algorithm>
#include <array>
#include <utility>

namespace Kivo::ConfigurationValidation {

namespace {

ValidationRuleResult notRecoverableWhen(RuleId id, bool finding)
{
    ValidationRuleResult result(id);
    result.notRecoverable = finding;
    return result;
}

// Marks a rule that does not concern this configuration. notRecoverable is not touched here, so
// callers can tell this result from a finding.
ValidationRuleResult notApplicable(RuleId id)
{
    ValidationRuleResult result(id);
    result.notApplicable = true;
    return result;
}

bool contains(const Prefixes& prefixes, uint32_t value)
{
    // The range test must come before the cast: 0x103 cut to a byte would be 3 and would wrongly
    // match prefix 3.
    return value <= 0xFF && std::find(prefixes.begin(), prefixes.end(), uint8_t(value)) != prefixes.end();
}

// Takes the list by value because it sorts it; the caller's order survives. Sorting puts equal ids
// side by side, so 3, 1, 3 becomes 1, 3, 3 and the adjacent pair is found.
bool hasDuplicates(Ids ids)
{
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}

// The prefixes of the functions of that purpose, sorted, duplicates kept.
Ids functionPrefixes(const Profiles& profiles, uint8_t purpose)
{
    Ids prefixes;
    for (const Profile& profile : profiles)
        for (const Function& function : profile.functions)
            if (function.purpose == purpose)
                prefixes.push_back(function.prefix);
    // Sorted so that the table order of the functions does not matter when the list is compared
    // with the prefixes of a group.
    std::sort(prefixes.begin(), prefixes.end());
    return prefixes;
}

} // namespace

ValidationRuleResult noMoreThan40UserFunctions(const Profiles& profiles)
{
    size_t count = 0;
    for (const Profile& profile : profiles)
        count += profile.functions.size();
    // Functions are summed over all profiles, disabled ones included. Exactly 40 passes, 41 is a
    // finding.
    return notRecoverableWhen(NoMoreThan40UserFunctions, count > 40);
}

ValidationRuleResult noMoreThan20SeatingFunctions(const Profiles& profiles)
{
    size_t count = 0;
    bool outOfRange = false;
    for (const Profile& profile : profiles)
        for (const Function& function : profile.functions)
            if (isSeating(function)) {
                ++count;
                // Prefixes run from 1 to 20. A single seating function with prefix 0 or 21 is a
                // finding even though the count is only 1.
                outOfRange = outOfRange || function.prefix < 1 || function.prefix > 20;
            }
    // Both tests are needed: 21 functions can all have prefixes within 1 to 20 when one repeats,
    // and then only the count catches them.
    return notRecoverableWhen(NoMoreThan20SeatingFunctions, outOfRange || count > 20);
}

ValidationRuleResult attendantProfileIsPresentIfAnAttendantRemoteIsPresent(const Profiles& profiles,
                                                                           const NapiTable& napi,
                                                                           const PrefixGroups& groups)
{
    if (!NavigationKind(napi).flexible)
        return notApplicable(AttendantProfileIsPresentIfAnAttendantRemoteIsPresent);
    const Prefixes inputs = prefixesOfMetaProfile(groups, MetaProfiles::userInputs);
    const bool attendantRemote = std::any_of(inputs.begin(), inputs.end(), isAttendantRemoteInput);
    // A disabled attendant profile counts as absent, so an attendant remote beside it still gives
    // a finding.
    const bool attendantEnabled = std::any_of(profiles.begin(), profiles.end(),
                                              [](const Profile& p) { return isAttendant(p) && isEnabled(p); });
    return notRecoverableWhen(AttendantProfileIsPresentIfAnAttendantRemoteIsPresent,
                              attendantRemote && !attendantEnabled);
}

ValidationRuleResult uniqueUserFunctionIds(const Profiles& profiles, const NapiTable& napi)
{
    // Constrained navigation numbers its functions from 0.
    const uint8_t lowest = NavigationKind(napi).constrained ? 0 : 1;
    Ids ids;
    for (const Profile& profile : profiles)
        for (const Function& function : profile.functions)
            ids.push_back(function.id);
    // Ids are valid up to 63. Id 0 passes under constrained navigation and is a finding under any
    // other kind.
    const bool outOfRange =
        std::any_of(ids.begin(), ids.end(), [lowest](uint8_t id) { return id < lowest || id > 63; });
    return notRecoverableWhen(UniqueUserFunctionIDs, outOfRange || hasDuplicates(ids));
}

ValidationRuleResult uniqueUserProfileIds(const Profiles& profiles)
{
    Ids ids;
    for (const Profile& profile : profiles)
        ids.push_back(profile.id);
    // Zero is the only id refused for its value; 254 and 255, the template and attendant ids, pass
    // here as long as each occurs once.
    const bool zero = std::find(ids.begin(), ids.end(), 0) != ids.end();
    return notRecoverableWhen(UniqueUserProfileIDs, zero || hasDuplicates(ids));
}

// Compares the table with the parameter sets in both directions: an entry without a set and a set
// without an entry both make the lists unequal. Profile ids are compared only under flexible
// navigation, function prefixes under every kind except fixed.
ValidationRuleResult oneToOneRelationshipWithParameterSets(const Profiles& profiles, const NapiTable& napi,
                                                           const PrefixGroups& groups)
{
    constexpr RuleId id = OneToOneRelationshipBetweenUserProfilesFunctionsAndTheirParameterSets;
    const NavigationKind kind(napi);
    if (kind.fixed)
        return notApplicable(id);
    if (kind.flexible) {
        Ids profileIds;
        for (const Profile& profile : profiles)
            profileIds.push_back(profile.id);
        // The vectors are compared element by element, so the ids are put in ascending order
        // first; a table holding profiles 2, 1 then matches a group listing 1, 2. Duplicates stay
        // in, so ids 1, 1 do not match a group listing 1.
        std::sort(profileIds.begin(), profileIds.end());
        if (profileIds != prefixesOfMetaProfile(groups, MetaProfiles::profiles))
            return notRecoverableWhen(id, true);
    }
    // Pairs each function purpose with the meta profile whose prefixes must mirror it. A purpose
    // outside this table is not compared, so a new purpose needs its own row and a larger array
    // size.
    static constexpr std::array<std::pair<uint8_t, uint32_t>, 5> purposeGroups{{
        {Purposes::drive, MetaProfiles::driveFunctions},
        {Purposes::seating, MetaProfiles::seatingFunctions},
        {Purposes::mouseMover, MetaProfiles::mouseMoverFunctions},
        {Purposes::utility, MetaProfiles::utilityFunctions},
        {Purposes::switchControl, MetaProfiles::switchControlFunctions},
    }};
    // The first mismatch settles the result. A purpose with no functions matches only an empty
    // group.
    for (const auto& [purpose, metaProfile] : purposeGroups)
        if (functionPrefixes(profiles, purpose) != prefixesOfMetaProfile(groups, metaProfile))
            return notRecoverableWhen(id, true);
    return notRecoverableWhen(id, false);
}

ValidationRuleResult firstConstrainedProfileIsOne(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id = FirstProfileInConstrainedNavigationMustBePresentAndProfileIdOne;
    if (!NavigationKind(napi).constrained)
        return notApplicable(id);
    // The position counts, not just the id: a table with profiles 2, 1 is a finding. Testing for
    // empty first keeps profiles[0] from being read out of bounds.
    return notRecoverableWhen(id, profiles.empty() || profiles[0].id != 1);
}

ValidationRuleResult secondConstrainedProfileIsTwoWithActuators(const Profiles& profiles, const NapiTable& napi)
{
    constexpr RuleId id =
        SecondProfileInConstrainedNavigationMustBePresentOnlyIfConfigurationSupportsActuatorsAndMustBeProfileIdTwo;
    const NavigationKind kind(napi);
    if (!kind.constrained)
        return notApplicable(id);
    // With actuators the second profile is required and must have id 2. Without them its mere
    // presence is a finding, whatever its id.
    if (kind.actuators)
        return notRecoverableWhen(id, profiles.size() < 2 || profiles[1].id != 2);
    return notRecoverableWhen(id, profiles.size() >= 2);
}

ValidationRuleResult firstFlexibleProfileIsOneWithFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                         const PrefixGroups& groups)
{
    constexpr RuleId id = FirstProfileInFlexibleNavigationMustBePresentAndProfileIdOneIfAFyx6xxIsPresent;
    if (!NavigationKind(napi).flexible)
        return notApplicable(id);
    const bool fyx6xx = containsPrefix3(prefixesOfMetaProfile(groups, MetaProfiles::userInputs));
    // Without that input the rule still applies and passes, even for an empty table; only the
    // other navigation kinds make it not applicable.
    return notRecoverableWhen(id, fyx6xx && (profiles.empty() || profiles[0].id != 1));
}

ValidationRuleResult secondFlexibleProfileIsTwoWithFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                          const PrefixGroups& groups)
{
    constexpr RuleId id = SecondProfileInFlexibleNavigationMustBePresentAndProfileIdTwoIfAFyx6xxIsPresent;
    if (!NavigationKind(napi).flexible)
        return notApplicable(id);
    const bool fyx6xx = containsPrefix3(prefixesOfMetaProfile(groups, MetaProfiles::userInputs));
    // The size test guards the access to profiles[1]. Profile 1 standing alone is therefore a
    // finding here while the rule for the first profile passes.
    return notRecoverableWhen(id, fyx6xx && (profiles.size() < 2 || profiles[1].id != 2));
}

ValidationRuleResult templateProfileMustOnlyContainDriveFunctions(const Profiles& profiles)
{
    const Profile* templateProfile = firstTemplateProfile(profiles);
    // Only the first template profile is examined. Having none, or one without functions, gives no
    // finding.
    const bool finding = templateProfile
                         && std::any_of(templateProfile->functions.begin(), templateProfile->functions.end(),
                                        [](const Function& f) { return !isDrive(f); });
    return notRecoverableWhen(TemplateProfileMustOnlyContainDriveFunctions, finding);
}

ValidationRuleResult templateProfileMustBeDisabled(const Profiles& profiles)
{
    // Looks at every profile with the template id, not just the first one.
    const bool finding = std::any_of(profiles.begin(), profiles.end(),
                                     [](const Profile& p) { return isTemplate(p) && isEnabled(p); });
    return notRecoverableWhen(TemplateProfileMustBeDisabled, finding);
}

ValidationRuleResult templateProfileInputHasParameterSet(const NapiTable& napi, const PrefixGroups& groups,
                                                         const std::shared_ptr<Parameter_Enum>& functionEnum)
{
    constexpr RuleId id = TemplateProfileUserInputMustHaveACorrespondingParameterSetInTheConfiguration;
    if (!NavigationKind(napi).flexible)
        return notApplicable(id);
    // A null parameter gives no finding. The profiles are not consulted, so the selected input is
    // checked even when the table has no template profile.
    const bool finding = functionEnum
                         && !contains(prefixesOfMetaProfile(groups, MetaProfiles::userInputs),
                                      functionEnum->currentItemValue());
    return notRecoverableWhen(id, finding);
}

ValidationRuleResult templateFunctionInputsHaveParameterSets(const Profiles& profiles, const NapiTable& napi,
                                                             const PrefixGroups& groups)
{
    constexpr RuleId id = TemplateFunctionUserInputsMustHaveACorrespondingParameterSetInTheConfiguration;
    if (!NavigationKind(napi).flexible)
        return notApplicable(id);
    const Profile* templateProfile = firstTemplateProfile(profiles);
    if (!templateProfile)
        return notRecoverableWhen(id, false);
    const Prefixes inputs = prefixesOfMetaProfile(groups, MetaProfiles::userInputs);
    // primaryInput keeps the low six bits, so an input byte of 0x43 is looked up as 3. The exempt
    // bit is masked off and does not spare the function from this rule.
    const bool finding = std::any_of(templateProfile->functions.begin(), templateProfile->functions.end(),
                                     [&inputs](const Function& f) { return !contains(inputs, primaryInput(f)); });
    return notRecoverableWhen(id, finding);
}

} // namespace Kivo::ConfigurationValidation
