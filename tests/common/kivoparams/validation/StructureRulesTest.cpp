/*
 * Checks the structure rules, which report a configuration as not recoverable instead of listing
 * issues. Each result goes through outcomeOf, which reduces it to one of three outcomes and also
 * verifies that no issue or id list was set. Most tests are tables of named cases built from
 * profiles, a navigation table and the prefixes of the present parameter sets. The input choice of
 * the template profile is the exception and needs a real enum parameter in a test set.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/validation/StructureRules.h"
#include "tests/common/kivoparams/HooksTestSupport.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"

#include <gtest/gtest.h>

namespace CV = Kivo::ConfigurationValidation;
using CV::Function;
using CV::Profiles;
using KivoComms::Blobs::NapiTableData;
using KivoTest::fn;
using KivoTest::profile;

namespace {

// Purpose codes, passed as the second value of fn(); the third value is the prefix and the fourth
// the input.
constexpr uint8_t drive = 0;
constexpr uint8_t seating = 1;

// Functions with consecutive ids from first, all of one purpose at prefixes 1, 2, ...
std::vector<Function> functions(int count, uint8_t purpose = drive, uint8_t firstId = 1)
{
    // The prefix starts at 1 whatever the first id is: functions(10, drive, 21) gives ids 21 to 30
    // at prefixes 1 to 10. Ids stay distinct across calls only if the caller picks the first id
    // accordingly.
    std::vector<Function> made;
    for (int i = 0; i < count; ++i)
        made.push_back(fn({uint8_t(firstId + i), purpose, uint8_t(1 + i), 1, true}));
    return made;
}

// Non-recoverable, else nothing; never an issue or a list.
enum class Outcome { None, Finding, NotApplicable };

Outcome outcomeOf(const CV::ValidationRuleResult& result)
{
    // EXPECT is used because the fatal ASSERT macros cannot stand in a function that returns a
    // value. Every call therefore also checks that the rule left the issue flag and the id lists
    // alone.
    EXPECT_FALSE(result.hasIssue);
    EXPECT_TRUE(result.profileIds.empty() && result.functionIds.empty());
    if (result.notApplicable) {
        // A rule that does not apply must not report a finding at the same time.
        EXPECT_FALSE(result.notRecoverable);
        return Outcome::NotApplicable;
    }
    return result.notRecoverable ? Outcome::Finding : Outcome::None;
}

// Only the user input group is present in the result; the profile and function groups are missing
// from it.
CV::PrefixGroups inputs(CV::Prefixes prefixes)
{
    return {{CV::MetaProfiles::userInputs, std::move(prefixes)}};
}

} // namespace

TEST(StructureRules, FunctionCountsOverAllProfiles)
{
    // The counts are 20 + 10 + 10 = 40, with ids 1 to 40 and no repeats. The attendant profile and
    // the disabled template count as well.
    Profiles forty{profile(1, functions(20)), profile(255, functions(10, drive, 21)),
                   profile(254, functions(10, drive, 31), false)};
    EXPECT_EQ(outcomeOf(CV::noMoreThan40UserFunctions(forty)), Outcome::None);
    // The 41st function goes over the limit.
    forty[1].functions.push_back(fn({41, drive, 41, 1, true}));
    EXPECT_EQ(outcomeOf(CV::noMoreThan40UserFunctions(forty)), Outcome::Finding);

    // Two limits are tested apart: the number of seating functions and their prefixes. The 21st
    // function sits at prefix 1, so it is not out of range, while a single function at prefix 0 or
    // 21 is a finding without any surplus. The drive function at prefix 30 shows that other
    // purposes are not looked at.
    const struct
    {
        const char* name;
        Profiles profiles;
        Outcome seating;
    } cases[] = {
        {"20 seating functions at prefixes 1 to 20", {profile(2, functions(20, seating))}, Outcome::None},
        {"a 21st seating function", {profile(2, functions(20, seating)), profile(255, functions(1, seating, 30))},
         Outcome::Finding},
        {"one seating function at prefix 0", {profile(2, {fn({1, seating, 0, 1, true})})}, Outcome::Finding},
        {"one seating function at prefix 21", {profile(2, {fn({1, seating, 21, 1, true})})}, Outcome::Finding},
        {"drive functions at any prefix", {profile(1, {fn({1, drive, 30, 1, true})})}, Outcome::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(CV::noMoreThan20SeatingFunctions(c.profiles)), c.seating);
    }
}

TEST(StructureRules, FunctionAndProfileIdsAreUniqueAndInRange)
{
    // Only the id varies; prefix, purpose and input stay the same, so the outcome depends on the
    // id and the navigation table.
    const auto withFunctionId = [](uint8_t id) { return Profiles{profile(1, {fn({id, drive, 1, 1, true})})}; };
    // Id 63 is accepted and 64 is not, also in constrained navigation. Id 0 is a finding except in
    // constrained navigation. The repeated id 5 lies in two profiles and belongs to two purposes,
    // so uniqueness holds across both.
    const struct
    {
        const char* name;
        Profiles profiles;
        NapiTableData napi;
        Outcome outcome;
    } cases[] = {
        {"id 0, flexible", withFunctionId(0), KivoTest::flexibleTable(), Outcome::Finding},
        {"id 0, fixed", withFunctionId(0), KivoTest::fixedTable(), Outcome::Finding},
        {"id 0, constrained", withFunctionId(0), KivoTest::constrainedTable(), Outcome::None},
        {"id 63", withFunctionId(63), KivoTest::flexibleTable(), Outcome::None},
        {"id 64, flexible", withFunctionId(64), KivoTest::flexibleTable(), Outcome::Finding},
        {"id 64, constrained", withFunctionId(64), KivoTest::constrainedTable(), Outcome::Finding},
        {"id 5 in two profiles",
         {profile(1, {fn({5, drive, 1, 1, true})}), profile(2, {fn({5, seating, 1, 1, true})})},
         KivoTest::flexibleTable(), Outcome::Finding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(CV::uniqueUserFunctionIds(c.profiles, c.napi)), c.outcome);
    }
    EXPECT_EQ(outcomeOf(CV::uniqueUserProfileIds({profile(1), profile(2), profile(255)})), Outcome::None);
    EXPECT_EQ(outcomeOf(CV::uniqueUserProfileIds({profile(1), profile(2), profile(2)})), Outcome::Finding);
    // Profile id 0 is a finding even without a repetition, while an empty list of profiles has
    // nothing to report.
    EXPECT_EQ(outcomeOf(CV::uniqueUserProfileIds({profile(0)})), Outcome::Finding);
    EXPECT_EQ(outcomeOf(CV::uniqueUserProfileIds({})), Outcome::None);
}

TEST(StructureRules, ProfilesAndFunctionsMatchTheirParameterSets)
{
    // The function has id 1 but prefix 3, and the matching groups hold a 3. The comparison
    // therefore goes by prefix and not by function id, whereas profiles are matched by their id.
    const Profiles threeProfiles{profile(1, {fn({1, drive, 3, 1, true})}), profile(2), profile(255)};
    const CV::PrefixGroups matching{{CV::MetaProfiles::profiles, {1, 2, 255}}, {CV::MetaProfiles::driveFunctions, {3}}};
    // The match is tested in both directions: a profile or function without its set is a finding,
    // and so is drive set 4 that no function uses. In constrained navigation the profile sets are
    // absent from the groups and this is accepted.
    const struct
    {
        const char* name;
        Profiles profiles;
        NapiTableData napi;
        CV::PrefixGroups groups;
        Outcome outcome;
    } cases[] = {
        {"fixed navigation", threeProfiles, KivoTest::fixedTable(), {}, Outcome::NotApplicable},
        {"every entry has its set", threeProfiles, KivoTest::flexibleTable(), matching, Outcome::None},
        {"no profiles and no sets", {}, KivoTest::flexibleTable(), {}, Outcome::None},
        {"a profile without its set", threeProfiles, KivoTest::flexibleTable(),
         {{CV::MetaProfiles::profiles, {1, 2}}, {CV::MetaProfiles::driveFunctions, {3}}}, Outcome::Finding},
        {"a drive set left over", threeProfiles, KivoTest::flexibleTable(),
         {{CV::MetaProfiles::profiles, {1, 2, 255}}, {CV::MetaProfiles::driveFunctions, {3, 4}}}, Outcome::Finding},
        {"a seating function without its set", {profile(1, {fn({1, seating, 3, 1, true})})},
         KivoTest::constrainedTable(), {}, Outcome::Finding},
        {"constrained navigation compares only the functions", threeProfiles, KivoTest::constrainedTable(),
         {{CV::MetaProfiles::driveFunctions, {3}}}, Outcome::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(CV::oneToOneRelationshipWithParameterSets(c.profiles, c.napi, c.groups)), c.outcome);
    }
}

TEST(StructureRules, FirstAndSecondProfilesStandAtTheirPlaces)
{
    // The two tables are both constrained and are used to change what is expected of the second
    // profile.
    const NapiTableData withActuators = KivoTest::napis({{{11, 2}, {14, 1}}});
    const NapiTableData withoutActuators = KivoTest::constrainedTable();
    // With actuators the second profile must exist and have id 2, so a lone profile 1 or a profile
    // 3 is a finding. Without actuators there must be no second profile, so even the pair 1 and 2
    // is a finding. Position matters: profile 2 followed by 1 breaks both rules.
    const struct
    {
        const char* name;
        Profiles profiles;
        NapiTableData napi;
        Outcome first;
        Outcome second;
    } cases[] = {
        {"profiles 1 and 2 with actuators", {profile(1), profile(2)}, withActuators, Outcome::None, Outcome::None},
        {"a lone profile 1 with actuators", {profile(1)}, withActuators, Outcome::None, Outcome::Finding},
        {"profiles 1 and 3 with actuators", {profile(1), profile(3)}, withActuators, Outcome::None, Outcome::Finding},
        {"a lone profile without actuators", {profile(1)}, withoutActuators, Outcome::None, Outcome::None},
        {"two profiles without actuators", {profile(1), profile(2)}, withoutActuators, Outcome::None,
         Outcome::Finding},
        {"no profile", {}, withoutActuators, Outcome::Finding, Outcome::None},
        {"profile 2 first", {profile(2), profile(1)}, withActuators, Outcome::Finding, Outcome::Finding},
        {"flexible navigation", {profile(2)}, KivoTest::flexibleTable(), Outcome::NotApplicable,
         Outcome::NotApplicable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(CV::firstConstrainedProfileIsOne(c.profiles, c.napi)), c.first);
        EXPECT_EQ(outcomeOf(CV::secondConstrainedProfileIsTwoWithActuators(c.profiles, c.napi)), c.second);
    }

    // Without input 3 the rules still apply but accept any ids, so the outcome is None and not
    // NotApplicable. With it, profiles 1 and 2 must stand first and second, and a missing one is a
    // finding too.
    const struct
    {
        const char* name;
        Profiles profiles;
        CV::PrefixGroups groups;
        Outcome first;
        Outcome second;
    } flexible[] = {
        {"no Fyx6xx, any ids", {profile(5)}, inputs({1, 2}), Outcome::None, Outcome::None},
        {"Fyx6xx with profiles 1 and 2", {profile(1), profile(2)}, inputs({3}), Outcome::None, Outcome::None},
        {"Fyx6xx with a lone profile 1", {profile(1)}, inputs({3}), Outcome::None, Outcome::Finding},
        {"Fyx6xx without profiles", {}, inputs({3}), Outcome::Finding, Outcome::Finding},
        {"Fyx6xx with profiles 2 and 1", {profile(2), profile(1)}, inputs({3}), Outcome::Finding, Outcome::Finding},
    };
    for (const auto& c : flexible) {
        SCOPED_TRACE(c.name);
        const NapiTableData napi = KivoTest::flexibleTable();
        EXPECT_EQ(outcomeOf(CV::firstFlexibleProfileIsOneWithFyx6xx(c.profiles, napi, c.groups)), c.first);
        EXPECT_EQ(outcomeOf(CV::secondFlexibleProfileIsTwoWithFyx6xx(c.profiles, napi, c.groups)), c.second);
    }
    // Input 3 is present, so it is the fixed navigation alone that makes the rule not apply.
    EXPECT_EQ(outcomeOf(CV::firstFlexibleProfileIsOneWithFyx6xx({}, KivoTest::fixedTable(), inputs({3}))),
              Outcome::NotApplicable);
}

TEST(StructureRules, TemplateProfileIsDisabledAndHoldsOnlyDriveFunctions)
{
    // The two rules treat a repeated template differently. The function kinds are checked on the
    // first profile 254 only, so a seating function in the second gives None. The enabled flag is
    // checked on the second as well, so an enabled second template is a finding.
    const struct
    {
        const char* name;
        Profiles profiles;
        Outcome onlyDrive;
        Outcome disabled;
    } cases[] = {
        {"disabled with drive functions", {profile(254, functions(2), false)}, Outcome::None, Outcome::None},
        {"enabled", {profile(254, functions(2), true)}, Outcome::None, Outcome::Finding},
        {"with a seating function", {profile(254, functions(1, seating), false)}, Outcome::Finding, Outcome::None},
        {"a second template with a seating function",
         {profile(254, functions(1), false), profile(254, functions(1, seating), false)}, Outcome::None,
         Outcome::None},
        {"a second template enabled", {profile(254, {}, false), profile(254, {}, true)}, Outcome::None,
         Outcome::Finding},
        {"no template", {profile(1, functions(1, seating))}, Outcome::None, Outcome::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(outcomeOf(CV::templateProfileMustOnlyContainDriveFunctions(c.profiles)), c.onlyDrive);
        EXPECT_EQ(outcomeOf(CV::templateProfileMustBeDisabled(c.profiles)), c.disabled);
    }
}

TEST(StructureRules, TemplateInputsNeedTheirParameterSets)
{
    const NapiTableData napi = KivoTest::flexibleTable();
    // Makes a disabled template with one drive function per code. Ids and prefixes count up from
    // 1, so {1, 5} gives function 1 with input 1 and function 2 with input 5.
    const auto templateWithInputs = [](std::vector<uint8_t> codes) {
        std::vector<Function> made;
        for (size_t i = 0; i < codes.size(); ++i)
            made.push_back(fn({uint8_t(i + 1), drive, uint8_t(i + 1), codes[i], true}));
        return profile(254, std::move(made), false);
    };
    const auto inputsRule = [&](const Profiles& profiles, const CV::PrefixGroups& groups) {
        return outcomeOf(CV::templateFunctionInputsHaveParameterSets(profiles, napi, groups));
    };
    EXPECT_EQ(inputsRule({templateWithInputs({1, 2})}, inputs({1, 2})), Outcome::None);
    // Input 5 has no parameter set among {1, 2}, and one such function is enough for a finding.
    EXPECT_EQ(inputsRule({templateWithInputs({1, 5})}, inputs({1, 2})), Outcome::Finding);
    // Bit 6 of the input byte is not part of the code.
    EXPECT_EQ(inputsRule({templateWithInputs({0x40 | 2})}, inputs({2})), Outcome::None);
    // Only the first template counts, even when it has no functions.
    EXPECT_EQ(inputsRule({templateWithInputs({}), templateWithInputs({9})}, inputs({1})), Outcome::None);
    // Input 9 has no set here either, but the rule does not apply in constrained navigation.
    EXPECT_EQ(outcomeOf(CV::templateFunctionInputsHaveParameterSets({templateWithInputs({9})},
                                                                    KivoTest::constrainedTable(), inputs({1}))),
              Outcome::NotApplicable);

    // The template's own input choice: the enum parameter 2008 on prefix 254.
    const auto set = KivoTest::HooksTestSet::make();
    // This check has to come before parameter 2008 is added at prefix 254. Until then there is no
    // choice to compare, and the rule reports nothing.
    EXPECT_EQ(outcomeOf(CV::templateProfileInputHasParameterSet(napi, inputs({1}), set->functionEnumParameter(254))),
              Outcome::None);
    const auto choice = set->addSample<Kivo::Parameter_Enum>(2008, false, 254);
    choice->setWordValue(Kivo::ScalarValue::fromRaw(2));
    // The checks below depend on the chosen value being 2: the inputs {1, 2} contain it and {1}
    // does not. If the value were not taken over, their outcomes would say nothing about the rule.
    ASSERT_EQ(choice->currentItemValue(), 2u);
    EXPECT_EQ(outcomeOf(CV::templateProfileInputHasParameterSet(napi, inputs({1, 2}), choice)), Outcome::None);
    EXPECT_EQ(outcomeOf(CV::templateProfileInputHasParameterSet(napi, inputs({1}), choice)), Outcome::Finding);
    EXPECT_EQ(outcomeOf(CV::templateProfileInputHasParameterSet(KivoTest::fixedTable(), inputs({1}), choice)),
              Outcome::NotApplicable);
}

TEST(StructureRules, AttendantProfileIsNeededForAnAttendantRemote)
{
    const NapiTableData napi = KivoTest::flexibleTable();
    // Turns the codes into the present user inputs, so each check states only the profiles and the
    // codes.
    const auto rule = [&](const Profiles& profiles, CV::Prefixes codes) {
        return outcomeOf(CV::attendantProfileIsPresentIfAnAttendantRemoteIsPresent(profiles, napi, inputs(codes)));
    };
    EXPECT_EQ(rule({profile(1)}, {1, 2}), Outcome::None);
    // Each of these codes alone calls for an enabled attendant profile. A disabled profile 255
    // does not meet the need, and having code 1 beside it makes no difference.
    for (const uint8_t code : {6, 8, 12, 13}) {
        // The cast makes the trace show a number; a uint8_t would be printed as a character.
        SCOPED_TRACE(int(code));
        EXPECT_EQ(rule({profile(1)}, {1, code}), Outcome::Finding);
        EXPECT_EQ(rule({profile(1), profile(255, {}, false)}, {code}), Outcome::Finding);
        EXPECT_EQ(rule({profile(1), profile(255)}, {code}), Outcome::None);
    }
    // Code 6 without any profile would be a finding in flexible navigation; in fixed navigation
    // the rule does not apply.
    EXPECT_EQ(outcomeOf(CV::attendantProfileIsPresentIfAnAttendantRemoteIsPresent({}, KivoTest::fixedTable(),
                                                                                   inputs({6}))),
              Outcome::NotApplicable);
}
