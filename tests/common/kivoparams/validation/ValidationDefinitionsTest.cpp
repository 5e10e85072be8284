/*
 * Tests the pieces that the rules share: rule names, comparison of results, the grouping of
 * parameters by meta profile, and the yes or no questions asked about the grouped prefixes.
 * Grouping turns a parameter list into sorted, distinct prefixes, and the predicates then take
 * such lists as plain input. The predicates that depend on catalogue data load the sample first.
 */
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/kivoparams/validation/RuleId.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"
#include "tests/common/kivoparams/validation/ValidationTestSupport.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

namespace CV = Kivo::ConfigurationValidation;
using CV::Prefixes;
using CV::ValidationRuleResult;

// The misspelt names are expected as they are, so correcting one in the program breaks this test.
// Id 0 has a name of its own, while 47 and -1, just outside the named range, read as unknown.
TEST(ValidationDefinitions, RuleNamesKeepTheirSpellingAndUnknownIdsReadUnknown)
{
    const struct
    {
        int32_t id;
        const char* name;
    } cases[] = {
        {0, "Undefined"},
        {1, "NoMoreThan40UserFunctions"},
        {15, "CannotMixMR34ConfigruationWith30Or31Or33Configuration"},
        {42, "EachPrimaryInputMustHaveACoorespondingSetOfParameters"},
        {46, "ValidNumberOfMotionsAndPositions"},
        {47, "Unknown"},
        {-1, "Unknown"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CV::ruleName(c.id), QString::fromLatin1(c.name)) << c.id;
}

TEST(ValidationDefinitions, ResultsAreEqualOnlyWhenEveryFieldAndListOrderAgree)
{
    // b is reset to a before each change, so exactly one field differs at a time and a field left
    // out of the comparison is caught.
    ValidationRuleResult a(CV::NoEmptyUserProfiles);
    a.hasIssue = true;
    a.profileIds = {1, 2};
    ValidationRuleResult b = a;
    EXPECT_EQ(a, b);
    b.profileIds = {2, 1};
    EXPECT_NE(a, b);
    b = a;
    b.restFlagProfileIds = {1};
    EXPECT_NE(a, b);
    b = a;
    b.notApplicable = true;
    EXPECT_NE(a, b);
    b = a;
    b.ruleId = CV::ActiveProfilesMustHaveAtLeastOneActiveFunction;
    EXPECT_NE(a, b);
    // A list picked by kind.
    EXPECT_TRUE(a.holds(&ValidationRuleResult::profileIds, 2));
    EXPECT_FALSE(a.holds(&ValidationRuleResult::functionIds, 2));
    EXPECT_FALSE(a.holds(nullptr, 2));
}

TEST(ValidationDefinitions, PrefixGroupsFollowFirstOccurrenceWithSortedDistinctPrefixes)
{
    KivoTest::GroupedTestSet set;
    // Group 868257 is added twice with another group in between. Both parts merge at its first
    // position, so 9, 3, 3 and the later 1 become 1, 3, 9.
    set.addGroup(868257, {9, 3, 3});
    set.addGroup(417990, {124});
    set.addGroup(868257, {1});
    // A null entry in the list must be passed over without ending or splitting a group.
    set.parameters.insert(set.parameters.begin() + 1, nullptr);
    const CV::PrefixGroups groups = CV::prefixesByMetaProfile(set.parameters);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].metaProfileId, 868257u);
    EXPECT_EQ(groups[0].prefixes, (Prefixes{1, 3, 9}));
    EXPECT_EQ(groups[1].metaProfileId, 417990u);
    EXPECT_EQ(CV::prefixesOfMetaProfile(groups, 417990), (Prefixes{124}));
    // A group that does not occur gives an empty list, so callers need no separate check.
    EXPECT_TRUE(CV::prefixesOfMetaProfile(groups, 857440).empty());
    EXPECT_TRUE(CV::prefixesByMetaProfile({}).empty());

    // Prefix 0 is kept like any other value; only the second 5 goes.
    Prefixes messy{5, 1, 5, 0};
    CV::sortUnique(messy);
    EXPECT_EQ(messy, (Prefixes{0, 1, 5}));
    EXPECT_TRUE(CV::containsPrefix3({1, 3}));
    EXPECT_FALSE(CV::containsPrefix3({1, 4}));
}

// Some cases pass unsorted lists, such as 11, 7 and 45, 1, so the predicates may not rely on
// sorted input.
TEST(ValidationDefinitions, RemoteAndInputModulePresenceUseTheMetadataPrefixes)
{
    KivoTest::sampleQdx();
    // The sample lists reason-8 prefixes 40, 41 for variant 108, 42 for 109,
    // 124 for 151 and 43 to 45 for 150, 230 and 214.
    const struct
    {
        const char* name;
        Prefixes inputs;
        Prefixes modules;
        bool rehab108;
        bool rehab109;
        bool inputModule;
    } cases[] = {
        {"nothing", {}, {}, false, false, false},
        {"user input 4", {4}, {}, true, false, false},
        {"a variant-108 module", {}, {41}, true, false, false},
        {"a variant-109 module", {}, {42}, false, true, false},
        {"user input 9", {9}, {}, false, false, true},
        {"user inputs 7 and 11", {11, 7}, {}, false, false, true},
        {"user input 3 only", {3}, {}, false, false, false},
        {"variant 151", {}, {124}, false, false, true},
        {"variant 214, unsorted", {}, {45, 1}, false, false, true},
        {"modules of other variants", {}, {1, 2, 121}, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CV::hasPrefix4OrVariant108Prefix(c.inputs, c.modules), c.rehab108);
        EXPECT_EQ(CV::hasVariant109Prefix(c.modules), c.rehab109);
        EXPECT_EQ(CV::hasInputOrVukYiqPrefix(c.inputs, c.modules), c.inputModule);
    }
}

// The set does hold parameters here, so the answer is false because of the catalogue and not
// because the list is empty. The empty list is checked separately.
TEST(ValidationDefinitions, ModuleChannelsOfAModuleTheCatalogueLacksAreNeverPresent)
{
    KivoTest::sampleQdx();
    KivoTest::GroupedTestSet set;
    set.addGroup(417990, {1, 2, 3});
    EXPECT_FALSE(CV::parametersIncludeModule1105518(set.parameters));
    EXPECT_FALSE(CV::parametersIncludeModule1105518({}));
}

TEST(ValidationDefinitions, TriggerAnglePredicateMatchesNapi27AtExactlyThatVersion)
{
    // The call returns a predicate bound to version 2. Version 3 fails, so the test is for
    // equality and not for a minimum.
    const auto version2 = CV::triggerAngleNapiVersion(2);
    EXPECT_TRUE(version2({KivoComms::Blobs::NapiName(27), 2}));
    EXPECT_FALSE(version2({KivoComms::Blobs::NapiName(27), 3}));
    EXPECT_FALSE(version2({KivoComms::Blobs::NapiName(26), 2}));
}
