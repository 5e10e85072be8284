/*
 * Checks the profile rules that report issues, by passing hand-built profiles, a navigation table
 * and sometimes the present parameter sets to one rule at a time. Each result is compared as a
 * whole with an expected issue, a result without an issue, or a not applicable one, so the listed
 * ids and their order count too. The rules are called directly and share no state; only the
 * constants and small builders at the top are common to the tests.
 */
#include "KivoCommon/kivoparams/validation/IssueRules.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"

#include <gtest/gtest.h>

namespace CV = Kivo::ConfigurationValidation;
using CV::Ids;
using CV::Profiles;
using CV::ValidationRuleResult;
using KivoComms::Blobs::NapiTableData;
using KivoTest::fn;
using KivoTest::profile;

namespace {

// Purpose codes, passed as the second value of fn().
constexpr uint8_t drive = 0;
constexpr uint8_t seating = 1;
// Neither drive nor seating, which makes it the kind the attendant profile may not hold.
constexpr uint8_t utility = 3;

// The id doubles as the prefix: driveFn(4) has id 4 and prefix 4. Tests can thus tell functions
// apart by a single number.
CV::Function driveFn(uint8_t id, bool enabled = true, uint8_t input = 1)
{
    return fn({id, drive, id, input, enabled});
}

CV::Function seatingFn(uint8_t id, bool enabled = true, uint8_t input = 1)
{
    return fn({id, seating, id, input, enabled});
}

// The two groups differ only in input 3 against input 2, so it is the 3 that makes the Fyx6xx
// rules apply.
const CV::PrefixGroups withFyx6xx{{CV::MetaProfiles::userInputs, {1, 3}}};
const CV::PrefixGroups withoutFyx6xx{{CV::MetaProfiles::userInputs, {1, 2}}};

// The lists of an expected issue hold, in order, profile ids, function ids, disabled profiles,
// disabled functions and functions with an unsuitable input. Lists left out at the end are empty.
constexpr auto issue = &KivoTest::issueWith;
constexpr auto clean = &KivoTest::cleanResult;
constexpr auto notApplicable = &KivoTest::notApplicableResult;

} // namespace

TEST(ProfileIssueRules, AnActiveOccupantProfileIsNeeded)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId rule = CV::ContainsAnActiveOccupantProfile;
    // Only attendant and template profiles: an issue naming nothing.
    EXPECT_EQ(CV::containsAnActiveOccupantProfile({profile(255), profile(254, {}, false)}, flexible),
              issue(rule, {}));
    // The enabled attendant profile 255 does not count as an occupant. Profiles 3 and 4 do but are
    // disabled, so both are named and listed again as disabled. One enabled occupant is enough to
    // satisfy the rule, as the next check shows.
    EXPECT_EQ(CV::containsAnActiveOccupantProfile({profile(3, {}, false), profile(255), profile(4, {}, false)},
                                                  flexible),
              issue(rule, {{3, 4}, {}, {3, 4}}));
    EXPECT_EQ(CV::containsAnActiveOccupantProfile({profile(3, {}, false), profile(4)}, flexible), clean(rule));
    EXPECT_EQ(CV::containsAnActiveOccupantProfile({}, KivoTest::constrainedTable()), notApplicable(rule));
}

TEST(ProfileIssueRules, ConstrainedProfilesHoldTheirFunctionKinds)
{
    const NapiTableData constrained = KivoTest::constrainedTable();
    constexpr CV::RuleId first = CV::FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions;
    constexpr CV::RuleId second = CV::SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction;
    // Three drive functions are allowed, so only the fourth is named and the profile itself is
    // not.
    EXPECT_EQ(CV::firstConstrainedProfileHoldsOneToThreeDrives(
                  {profile(1, {driveFn(1), driveFn(2), driveFn(3), driveFn(4)})}, constrained),
              issue(first, {{}, {4}}));
    // No drive function at all names the profile, and the seating function 7 is named as well
    // because it does not belong there.
    EXPECT_EQ(CV::firstConstrainedProfileHoldsOneToThreeDrives({profile(1, {seatingFn(7)})}, constrained),
              issue(first, {{1}, {7}}));
    EXPECT_EQ(CV::firstConstrainedProfileHoldsOneToThreeDrives({profile(1, {driveFn(1), driveFn(2)})}, constrained),
              clean(first));
    EXPECT_EQ(CV::firstConstrainedProfileHoldsOneToThreeDrives({}, constrained), notApplicable(first));

    // Holding seating function 6 is not enough: drive function 5 beside it is reported. An empty
    // second profile is reported by its own id instead.
    EXPECT_EQ(CV::secondConstrainedProfileHoldsASeatingFunction(
                  {profile(1, {driveFn(1)}), profile(2, {driveFn(5), seatingFn(6)})}, constrained),
              issue(second, {{}, {5}}));
    EXPECT_EQ(CV::secondConstrainedProfileHoldsASeatingFunction({profile(1), profile(2)}, constrained),
              issue(second, {{2}}));
    EXPECT_EQ(CV::secondConstrainedProfileHoldsASeatingFunction({profile(1)}, constrained), notApplicable(second));
    EXPECT_EQ(CV::secondConstrainedProfileHoldsASeatingFunction({profile(1), profile(2)}, KivoTest::flexibleTable()),
              notApplicable(second));
}

TEST(ProfileIssueRules, FirstFlexibleProfileHoldsOneToThreeEnabledDriveFunctions)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId rule =
        CV::FirstProfileInFlexibleNavigationMustContainOneToThreeDriveFunctionsIfAFyx6xxIsPresent;
    // With five disabled drive functions all ids are named in ascending order, while the disabled
    // list keeps the profile's order 9, 3, 7, 1, 5. With four functions, 3 is enabled, so only the
    // surplus remains: the fourth in the profile's order is id 1. Disabled functions thus count
    // towards the limit of three.
    const struct
    {
        const char* name;
        Profiles profiles;
        ValidationRuleResult expected;
    } cases[] = {
        {"five disabled drive functions",
         {profile(1, {driveFn(9, false), driveFn(3, false), driveFn(7, false), driveFn(1, false), driveFn(5, false)})},
         issue(rule, {{}, {1, 3, 5, 7, 9}, {}, {9, 3, 7, 1, 5}})},
        {"four drive functions, one enabled",
         {profile(1, {driveFn(9, false), driveFn(3), driveFn(7, false), driveFn(1, false)})}, issue(rule, {{}, {1}})},
        {"a seating function beside a drive function", {profile(1, {seatingFn(4), driveFn(2)})},
         issue(rule, {{}, {4}})},
        {"only a seating function", {profile(1, {seatingFn(4)})}, issue(rule, {{1}, {4}})},
        {"no function", {profile(1)}, issue(rule, {{1}})},
        {"two enabled drive functions", {profile(1, {driveFn(2), driveFn(3)})}, clean(rule)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CV::firstFlexibleProfileHoldsOneToThreeDrives(c.profiles, flexible, withFyx6xx), c.expected);
    }
    // The empty profile would be an issue with input 3 present; without it the rule does not
    // apply.
    EXPECT_EQ(CV::firstFlexibleProfileHoldsOneToThreeDrives({profile(1)}, flexible, withoutFyx6xx),
              notApplicable(rule));
    EXPECT_EQ(CV::firstFlexibleProfileHoldsOneToThreeDrives({}, flexible, withFyx6xx), notApplicable(rule));
}

TEST(ProfileIssueRules, SecondFlexibleProfileHoldsAnEnabledSeatingFunction)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId rule =
        CV::SecondProfileInFlexibleNavigationMustContainAtLeastOneSeatingFunctionIfAFyx6xxIsPresent;
    // Puts an empty profile 1 in front, so the profile under test is the second one.
    const auto second = [&](CV::Profile p) {
        return CV::secondFlexibleProfileHoldsASeatingFunction({profile(1), std::move(p)}, flexible, withFyx6xx);
    };
    // The drive function 4 is named first, then the disabled seating functions in the profile's
    // order. Here the ids are not sorted, so the expected list is {4, 6, 5}.
    EXPECT_EQ(second(profile(2, {seatingFn(6, false), driveFn(4), seatingFn(5, false)})),
              issue(rule, {{}, {4, 6, 5}, {}, {6, 5}}));
    EXPECT_EQ(second(profile(2, {driveFn(4)})), issue(rule, {{2}, {4}}));
    EXPECT_EQ(second(profile(2)), issue(rule, {{2}}));
    // One enabled seating function is enough, and the disabled one beside it is not reported.
    EXPECT_EQ(second(profile(2, {seatingFn(6, false), seatingFn(5)})), clean(rule));
    EXPECT_EQ(CV::secondFlexibleProfileHoldsASeatingFunction({profile(1)}, flexible, withFyx6xx), notApplicable(rule));
}

TEST(ProfileIssueRules, FirstAndSecondFlexibleProfilesAreEnabledAndUseTheFyx6xx)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    constexpr CV::RuleId enabled = CV::FirstAndSecondProfileInFlexibleNavigationMustBeEnabledIfAFyx6xxIsPresent;
    constexpr CV::RuleId useFyx = CV::FirstAndSecondProfileInFlexibleNavigationMustUseFyx6xxInputIfFyx6xxIsPresent;
    constexpr CV::RuleId others =
        CV::OtherProfilesAndFunctionsInFlexibleNavigationMustNotUseFyx6xxInputIfFyx6xxIsPresent;
    // Profiles 2 and 1 are disabled and listed in reverse, and their order reappears in the
    // results. The inputs mix 3, other codes and codes with bit 6 set, so that one list can serve
    // three rules.
    const Profiles profiles{
        profile(2, {driveFn(1, true, 3), driveFn(2, true, 5), driveFn(3, true, 0x40 | 5)}, false),
        profile(1, {seatingFn(4, true, 1)}, false),
        profile(5, {driveFn(6, true, 3), driveFn(7, true, 0x40 | 3)}),
        profile(255, {driveFn(8, true, 3)}),
    };
    EXPECT_EQ(CV::firstAndSecondFlexibleProfilesEnabled(profiles, flexible, withFyx6xx),
              issue(enabled, {{2, 1}, {}, {2, 1}}));
    // Bit 6 exempts from the first-and-second rule, not from the other.
    EXPECT_EQ(CV::firstAndSecondFlexibleProfilesUseFyx6xx(profiles, flexible, withFyx6xx),
              issue(useFyx, {{}, {2, 4}, {}, {}, {2, 4}}));
    // Function 7 has input 0x43, which is 3 once bit 6 is dropped, so it is named along with
    // function 6. Function 8 also uses input 3 but belongs to the attendant profile and is left
    // out.
    EXPECT_EQ(CV::otherFlexibleProfilesDoNotUseFyx6xx(profiles, flexible, withFyx6xx),
              issue(others, {{}, {6, 7}, {}, {}, {6, 7}}));

    // A single profile: the first-and-second rules do not apply.
    EXPECT_EQ(CV::firstAndSecondFlexibleProfilesEnabled({profile(1, {}, false)}, flexible, withFyx6xx),
              notApplicable(enabled));
    EXPECT_EQ(CV::otherFlexibleProfilesDoNotUseFyx6xx(profiles, flexible, withoutFyx6xx), notApplicable(others));
}

TEST(ProfileIssueRules, AttendantEmptyAndInactiveProfiles)
{
    const NapiTableData flexible = KivoTest::flexibleTable();
    // Both profiles hold a utility function, but only the one in profile 255 is named, since the
    // rule looks at the attendant profile alone.
    EXPECT_EQ(CV::attendantProfileOnlyDriveOrSeating(
                  {profile(255, {driveFn(1), seatingFn(2), fn({3, utility, 3, 1, true})}),
                   profile(4, {fn({5, utility, 5, 1, true})})},
                  flexible),
              issue(CV::AttendantProfileOnlyContainsDriveOrSeatingFunctions, {{}, {3}}));

    // Profile 4 has a function and is never named. While input 3 is present, profiles 1 and 2 are
    // skipped too, because the first and second profile rules already report them when empty.
    const Profiles empties{profile(1), profile(2), profile(3), profile(255), profile(4, {driveFn(1)})};
    EXPECT_EQ(CV::noEmptyUserProfiles(empties, flexible, withFyx6xx), issue(CV::NoEmptyUserProfiles, {{3, 255}}));
    EXPECT_EQ(CV::noEmptyUserProfiles(empties, flexible, withoutFyx6xx),
              issue(CV::NoEmptyUserProfiles, {{1, 2, 3, 255}}));
    EXPECT_EQ(CV::noEmptyUserProfiles(empties, KivoTest::fixedTable(), withFyx6xx),
              notApplicable(CV::NoEmptyUserProfiles));

    // Only profile 1 breaks the rule: profile 2 is disabled, profile 3 has the enabled function 5,
    // and profile 4 has no functions to enable.
    const Profiles inactive{profile(1, {driveFn(1, false), seatingFn(2, false)}),
                            profile(2, {driveFn(3, false)}, false), profile(3, {driveFn(4, false), driveFn(5)}),
                            profile(4)};
    EXPECT_EQ(CV::activeProfilesHaveAnActiveFunction(inactive, flexible),
              issue(CV::ActiveProfilesMustHaveAtLeastOneActiveFunction, {{}, {1, 2}, {}, {1, 2}}));
}
