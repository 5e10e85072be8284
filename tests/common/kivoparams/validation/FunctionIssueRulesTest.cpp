/*
 * Runs the function, navigation and channel rules against small hand-made profile lists and
 * compares the complete result, not just whether there is an issue. Each rule ends in one of three
 * results: an issue with lists of ids, clean, or not applicable for the given NAPI table. Most
 * tests start from the flexible table and switch to another one to reach the remaining outcomes.
 * Profile 255 is the attendant profile, 254 the template and the low numbers are occupant
 * profiles.
 */
#include "KivoCommon/kivoparams/validation/IssueRules.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

namespace CV = Kivo::ConfigurationValidation;
using CV::Profiles;
using KivoComms::Blobs::NapiTableData;
using KivoTest::fn;
using KivoTest::profile;

namespace {

constexpr uint8_t drive = 0;
constexpr uint8_t seating = 1;
constexpr uint8_t utility = 3;

// Short names for the three builders of expected results, so that the case tables stay readable.
constexpr auto issue = &KivoTest::issueWith;
constexpr auto clean = &KivoTest::cleanResult;
constexpr auto notApplicable = &KivoTest::notApplicableResult;

// The id fills two fields of the function, so a test that expects an id in a result need not tell
// the two apart.
CV::Function withInput(uint8_t id, uint8_t input, uint8_t purpose = drive, bool enabled = true)
{
    return fn({id, purpose, id, input, enabled});
}

// The input prefixes are present in every result, even when empty. A second group is added only
// for a non-zero group number, with a range of the given length, since the channel rules depend on
// how many there are.
CV::PrefixGroups groupsOf(CV::Prefixes inputs, uint32_t otherGroup = 0, int otherCount = 0)
{
    CV::PrefixGroups groups{{CV::MetaProfiles::userInputs, std::move(inputs)}};
    if (otherGroup)
        groups.push_back({otherGroup, KivoTest::prefixRange(otherCount)});
    return groups;
}

} // namespace

// Input 13 may be used by one enabled drive function of the attendant profile. Several of them, a
// use in another profile or a use by another kind of function is an issue; disabled functions and
// disabled profiles do not count.
TEST(FunctionIssueRules, ExactlyOneEnabledAttendantDriveFunctionUsesEachAttendantInput)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId tolvi =
        CV::ExactlyOneActiveDriveFunctionShouldUseTheTolviRunelInputInFlexibleNavigationConfiguration;
    constexpr CV::RuleId quf = CV::ExactlyOneActiveDriveFunctionShouldUseTheQUFInputInFlexibleNavigationConfiguration;
    const struct
    {
        const char* name;
        Profiles profiles;
        CV::ValidationRuleResult expected;
    } cases[] = {
        {"three enabled drive functions in the attendant profile",
         {profile(255, {withInput(4, 13), withInput(2, 13), withInput(9, 13)})},
         issue(tolvi, {{}, {2, 9, 4}, {}, {}, {2, 9, 4}})},
        {"one in the attendant profile", {profile(255, {withInput(4, 13), withInput(2, 1)})}, clean(tolvi)},
        {"one in an occupant profile", {profile(1, {withInput(4, 13)})}, issue(tolvi, {{}, {4}, {}, {}, {4}})},
        {"a seating function in the attendant profile", {profile(255, {withInput(4, 13, seating)})},
         issue(tolvi, {{}, {4}, {}, {}, {4}})},
        {"a disabled drive function beside an enabled one",
         {profile(255, {withInput(4, 13, drive, false), withInput(5, 13)})}, clean(tolvi)},
        {"a disabled attendant profile", {profile(255, {withInput(4, 13), withInput(5, 13)}, false)}, clean(tolvi)},
        // The code is that of the first function with the id in the table.
        {"an id whose first entry has another code",
         {profile(1, {withInput(4, 1)}), profile(255, {withInput(4, 13), withInput(5, 13)})}, clean(tolvi)},
    };
    // In the last case id 4 appears twice, first with code 1 and then with 13. The first entry
    // decides, so only function 5 counts as using 13 and the result is clean. Read from its own
    // entry, 4 would make it two.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CV::exactlyOneActiveDriveUsesTolviRunel(c.profiles, flexible), c.expected);
    }
    // The second rule works the same way for code 12. A function with 13 is no concern of it, so
    // no use of the input at all is clean.
    EXPECT_EQ(CV::exactlyOneActiveDriveUsesQuf({profile(1, {withInput(4, 12)})}, flexible),
              issue(quf, {{}, {4}, {}, {}, {4}}));
    EXPECT_EQ(CV::exactlyOneActiveDriveUsesQuf({profile(1, {withInput(4, 13)})}, flexible), clean(quf));
    // The table is looked at before the profiles: with the constrained one the result is not
    // applicable, even for an empty list.
    EXPECT_EQ(CV::exactlyOneActiveDriveUsesQuf({}, KivoTest::constrainedTable()), notApplicable(quf));
}

TEST(FunctionIssueRules, ProfilesUseTheInputsOfTheirRemote)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    // Each profile mixes inputs that belong there with some that do not, and adds one with bit
    // 0x40 set. Functions 4 and 9 use 0x41 and 0x48; the plain codes 1 and 8 are reported in the
    // same profiles, but with this bit they are not.
    const Profiles profiles{
        profile(255, {withInput(1, 0), withInput(2, 1), withInput(3, 6), withInput(4, 0x40 | 1)}),
        profile(1, {withInput(5, 0), withInput(6, 1), withInput(7, 8), withInput(8, 16), withInput(9, 0x40 | 8)}),
        profile(254, {withInput(10, 0)}, false),
    };
    // Of the inputs 0, 1, 6 and 0x41 only the plain 1 is foreign to the attendant profile, so
    // function 2 is named alone.
    EXPECT_EQ(CV::attendantProfileOnlyAttendantInputs(profiles, flexible),
              issue(CV::AttendantProfileOnlyContainsAttendantRemotePrimaryInputs, {{}, {2}, {}, {}, {2}}));
    // In profile 1 the inputs 0, 8 and 16 are foreign and 1 is not. Function 10 also uses 0 but
    // sits in the disabled template profile and is left out.
    EXPECT_EQ(CV::occupantProfilesOnlyOccupantInputs(profiles, flexible),
              issue(CV::OccupantProfileOnlyContainsOccupantRemotePrimaryInputs, {{}, {5, 7, 8}, {}, {}, {5, 7, 8}}));
}

// The rule offers the nearest remedy first: enable a function, then enable a profile, then add a
// function. Which lists of the result are filled shows the one chosen.
TEST(FunctionIssueRules, AnEnabledDriveFunctionIsProposedByTheFirstRemedyThatNamesOne)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId rule = CV::MustBeAtLeastOneEnabledDriveFunction;
    const struct
    {
        const char* name;
        Profiles profiles;
        CV::ValidationRuleResult expected;
    } cases[] = {
        {"an enabled drive function", {profile(1, {withInput(1, 1)})}, clean(rule)},
        {"disabled drive functions in enabled profiles",
         {profile(1, {withInput(1, 1, drive, false), withInput(2, 1, seating, false)}),
          profile(3, {withInput(3, 1, drive, false)}, false)},
         issue(rule, {{}, {1}, {}, {1}})},
        {"drive functions only in disabled profiles",
         {profile(1, {withInput(1, 1), withInput(2, 1)}, false), profile(254, {withInput(3, 1)}, false),
          profile(2, {withInput(4, 1, seating)})},
         issue(rule, {{1, 1}, {}, {1, 1}})},
        {"no drive function at all", {profile(1), profile(254, {}, false), profile(255, {withInput(5, 1, seating)})},
         issue(rule, {{1, 255}})},
    };
    // In the second case only function 1 is named: 2 is a seating function and 3 sits in a
    // disabled profile. In the third, profile 1 appears twice, once for each of its drive
    // functions, while the template 254 is left out despite having one. In the last, the enabled
    // profiles 1 and 255 are named, as there is no drive function to enable.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CV::atLeastOneEnabledDriveFunction(c.profiles, flexible), c.expected);
    }
}

TEST(FunctionIssueRules, UtilityFunctionsNeedARehabRemoteAndInputsTheirParameterSets)
{
    KivoTest::sampleQdx();
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId utilityRule = CV::MustHaveFyx8xxOrFyx9xxIfUtilityFunctionIsPresent;
    // Functions 2, 3 and 4 are utility functions, but 3 belongs to the template profile and does
    // not appear in the issues below. Their inputs 5, 9 and 6 all differ, so each can be given or
    // denied a parameter set by itself.
    const Profiles profiles{profile(1, {withInput(1, 1), withInput(2, 5, utility)}),
                            profile(254, {withInput(3, 9, utility)}, false),
                            profile(255, {withInput(4, 6, utility), withInput(5, 7)})};
    EXPECT_EQ(CV::rehabRemoteForUtilityFunctions(profiles, flexible, groupsOf({1})), issue(utilityRule, {{}, {2, 4}}));
    // Input prefix 4 is enough to satisfy the rule, and so is the right module further down,
    // without that prefix.
    EXPECT_EQ(CV::rehabRemoteForUtilityFunctions(profiles, flexible, groupsOf({1, 4})), clean(utilityRule));
    CV::PrefixGroups withRemote = groupsOf({1});
    withRemote.push_back({CV::MetaProfiles::modules, {42}}); // a variant-109 remote
    EXPECT_EQ(CV::rehabRemoteForUtilityFunctions(profiles, flexible, withRemote), clean(utilityRule));
    // Without a utility function the rule is clean, even when there are no inputs at all.
    EXPECT_EQ(CV::rehabRemoteForUtilityFunctions({profile(1, {withInput(1, 1)})}, flexible, groupsOf({})),
              clean(utilityRule));

    // At most one function, skipping the template profile.
    constexpr CV::RuleId inputRule = CV::EachPrimaryInputMustHaveACoorespondingSetOfParameters;
    // Only input 1 has a parameter set, so functions 2, 4 and 5 all lack theirs, yet just the
    // first is reported.
    EXPECT_EQ(CV::primaryInputsHaveParameterSets(profiles, flexible, groupsOf({1})),
              issue(inputRule, {{}, {}, {}, {}, {2}}));
    // Input 9 still has no set, but its only user is in the template profile, so the result is
    // clean.
    EXPECT_EQ(CV::primaryInputsHaveParameterSets(profiles, flexible, groupsOf({1, 5, 6, 7})), clean(inputRule));
    EXPECT_EQ(CV::primaryInputsHaveParameterSets(profiles, KivoTest::fixedTable(), groupsOf({})),
              notApplicable(inputRule));
}

TEST(FunctionIssueRules, NavigationFlagsClashWithMixedUserNavigationVersions)
{
    constexpr CV::RuleId rule = CV::CannotMixSupportedAndUnSupportedUserFuncNavNapisWithEnterNavOrRestEnabled;
    // Profile 1 has both flags, 2 only 0x10 and 3 sets none. The attendant profile 255 and the
    // disabled template 254 have both as well but must not be reported.
    const Profiles profiles{profile(1, {}, true, 0x08 | 0x10), profile(2, {}, true, 0x10), profile(3),
                            profile(255, {}, true, 0x18), profile(254, {}, false, 0x18)};
    // Versions 3 and 7 of NAPI 11 together make the mix. The sixth list names the profiles with
    // flag 0x08, the seventh those with 0x10, so profile 1 is in both.
    EXPECT_EQ(CV::noNavigationFlagsWithMixedNapis(profiles, KivoTest::napis({{{11, 3}}, {{11, 7}}})),
              issue(rule, {{}, {}, {}, {}, {}, {1}, {1, 2}}));
    // Versions 7 and 8 differ but count as the same side, so differing numbers alone are no mix. A
    // single version cannot be one either.
    EXPECT_EQ(CV::noNavigationFlagsWithMixedNapis(profiles, KivoTest::napis({{{11, 7}}, {{11, 8}}})), clean(rule));
    EXPECT_EQ(CV::noNavigationFlagsWithMixedNapis(profiles, KivoTest::napis({{{11, 3}}})), clean(rule));
    EXPECT_EQ(CV::noNavigationFlagsWithMixedNapis(profiles, KivoTest::fixedTable()), clean(rule));
}

// Each limit is tested on both sides, with the largest count allowed and the first one above it.
TEST(FunctionIssueRules, ChannelCountsStayWithinTheirLimits)
{
    const struct
    {
        const char* name;
        NapiTableData napi;
        int angles;
        bool finding;
    } triggerAngles[] = {
        {"8 with version 1", KivoTest::napis({{{27, 1}}}), 8, true},
        {"7 with version 1", KivoTest::napis({{{27, 1}}}), 7, false},
        {"16 with version 2", KivoTest::napis({{{27, 2}}}), 16, false},
        {"17 with version 2", KivoTest::napis({{{27, 2}}}), 17, true},
        {"17 with version 3", KivoTest::napis({{{27, 3}}}), 17, true},
        {"version 1 beside 2 takes the lower limit", KivoTest::napis({{{27, 2}}, {{27, 1}}}), 8, true},
        {"no trigger-angle NAPI", KivoTest::napis({{{27, 4}}}), 40, false},
    };
    // Version 1 allows 7 angles, versions 2 and 3 allow 16. With 1 and 2 side by side, 8 angles
    // are already too many, since the lower limit wins over the order of the entries. Version 4
    // sets no limit here, so even 40 pass.
    for (const auto& c : triggerAngles) {
        SCOPED_TRACE(c.name);
        const CV::ValidationRuleResult result =
            CV::validNumberOfTriggerAngles(c.napi, groupsOf({}, CV::MetaProfiles::triggerAngles, c.angles));
        // The issue carries no ids, as it is the count that is wrong and not one particular
        // channel.
        EXPECT_EQ(result, c.finding ? issue(CV::ValidNumberOfTriggerAnglesForNapiVersions, {})
                                    : clean(CV::ValidNumberOfTriggerAnglesForNapiVersions));
    }
    EXPECT_FALSE(CV::validNumberOfChairAngles(groupsOf({}, CV::MetaProfiles::angleSources, 16)).hasIssue);
    EXPECT_TRUE(CV::validNumberOfChairAngles(groupsOf({}, CV::MetaProfiles::angleSources, 17)).hasIssue);
    CV::PrefixGroups channels = groupsOf({}, CV::MetaProfiles::motions, 9);
    EXPECT_FALSE(CV::validNumberOfMotionsAndPositions(channels).hasIssue);
    // Motions and positions share one limit: 9 and 7 make 16, which is still allowed.
    channels.push_back({CV::MetaProfiles::positions, KivoTest::prefixRange(7)});
    EXPECT_FALSE(CV::validNumberOfMotionsAndPositions(channels).hasIssue);
    // One more position makes 17. Its number, 100, is far from the others and shows that entries
    // are counted, not compared by their highest prefix.
    channels.back().prefixes.push_back(100);
    EXPECT_TRUE(CV::validNumberOfMotionsAndPositions(channels).hasIssue);
}
