/*
 * Checks what deleting, duplicating, adding and moving functions or profiles does to the rules
 * that name them. The fixture writes three rules into the rules parameter of a navigation set; the
 * tests then edit through the rule manager directly or through a sequence made by the set, and
 * read the blob again afterwards. An edit that has nothing to rewrite, or cannot rewrite it, must
 * leave the blob byte for byte as it was.
 */
#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"
#include "KivoCommon/kivoparams/rules/RuleManager.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"

#include <gtest/gtest.h>

#include <memory>

using namespace RulesFixtures;
using KivoTest::functionOf;
using Kivo::NavTransactionSequence;

namespace {

constexpr uint32_t forceTarget = Enums::NavOperationIssues_CANNOT_DELETE_FUNCTION_BECAUSE_IT_IS_TARGET_OF_FORCE_TO_FUNCTION_RULE
                                 | Enums::NavOperationIssues_NOT_SUPPORTED;

// Takes ownership of the sequence the set made. A null or an object of another type gives an empty
// pointer, so callers assert the result before using it.
std::unique_ptr<NavTransactionSequence> sequenceOf(QObject* made)
{
    return std::unique_ptr<NavTransactionSequence>(qobject_cast<NavTransactionSequence*>(made));
}

// Looks at outputs and inputs alike, since a function can be named on either side: function 3 is
// the output 29955 in one rule and the input 259 in another.
bool names(const KivoSql::RulesModel& rules, uint16_t id)
{
    for (const KivoSql::Rule& rule : rules.rules) {
        if (rule.output == id)
            return true;
        for (const KivoSql::RuleInput& input : rule.inputs)
            if (input.id == id)
                return true;
    }
    return false;
}

class RuleManager : public ::testing::Test
{
protected:
    RuleManager()
    {
        // A constructor cannot use the fatal ASSERT macros, so a missing parameter is passed over
        // here and each test asserts rules first.
        rules = nav.set->findParameter(Kivo::PId(0x800008, 1, false));
        if (rules)
            rules->setBlobValue(blobOf(model({andRule(29955, {plain(1024)}),     // force to function 3
                                              andRule(14, {plain(259)}),          // function 3 sounds the horn
                                              andRule(14, {plain(1025)})})));
    }

    // Decodes the blob anew on each call, so it shows the latest edit.
    KivoSql::RulesModel current() const { return modelOf(rules->blobValue()); }

    // Functions 1 and 3 drive in profile 1, function 2 in profile 2.
    KivoTest::NavigationSet nav{{{1, 0x01, {functionOf(1, Enums::Purpose_Drive, 1), functionOf(3, Enums::Purpose_Drive, 3)}},
                                 {2, 0x00, {functionOf(2, Enums::Purpose_Drive, 2)}}}};
    std::shared_ptr<Kivo::Parameter> rules;
};

} // namespace

TEST_F(RuleManager, AForceToFunctionTargetStaysForDealersAndGoesForOems)
{
    ASSERT_TRUE(rules);
    {
        KivoTest::AccessLevelScope dealer(Enums::AccessLevel_Dealer);
        EXPECT_EQ(nav.set->ruleManager().issuesDeleteFunction(3), forceTarget);
        EXPECT_EQ(nav.set->ruleManager().issuesDeleteFunction(1), 0u);
        const auto sequence = sequenceOf(nav.set->createDeleteFunctionOrProfileSequence(nav.functionUid(3)));
        ASSERT_TRUE(sequence);
        EXPECT_EQ(sequence->issues(), forceTarget);
        EXPECT_FALSE(sequence->isSupported());
    }
    // The sequence is made again at this level, because the one above carries the issues found for
    // a dealer.
    KivoTest::AccessLevelScope oem(Enums::AccessLevel_OEM);
    const auto sequence = sequenceOf(nav.set->createDeleteFunctionOrProfileSequence(nav.functionUid(3)));
    ASSERT_TRUE(sequence);
    EXPECT_EQ(sequence->issues(), 0u);
    ASSERT_TRUE(sequence->isSupported());
    sequence->execute();
    EXPECT_FALSE(nav.table().findFunction(3));
    // Deleting function 3 takes the rule with output 29955 out, while the rule from 1025 to the
    // horn, which does not name the function, stays.
    EXPECT_FALSE(names(current(), 29955));
    EXPECT_TRUE(names(current(), 1025));
}

TEST_F(RuleManager, ADuplicateCopiesTheRulesOfItsSourceUnderTheNewId)
{
    ASSERT_TRUE(rules);
    // Function 3 duplicated as 7: what names 259 is repeated for 263.
    nav.set->ruleManager().executeDuplicateFunction(3, 7);
    // The source keeps its own rules: 259 is 256 + 3, and the copy's 263 is 256 + 7.
    EXPECT_TRUE(names(current(), 259));
    EXPECT_TRUE(names(current(), 263));
}

TEST_F(RuleManager, AddsAndMovesLeaveTheBlobAsItWas)
{
    ASSERT_TRUE(rules);
    const QByteArray before = rules->blobValue();
    Kivo::ControlIO::RuleManager& manager = nav.set->ruleManager();
    manager.executeAddProfile(3, {1});
    manager.executeAddFunction(9, {1, 1}, Enums::Purpose_Drive, {});
    manager.executeMoveFunction(1, {2, 0});
    EXPECT_EQ(rules->blobValue(), before);

    // The same through the sequences.
    for (QObject* made : {nav.set->createAddProfileSequence(nav.profileUid(1)),
                          nav.set->createAddFunctionSequence(nav.functionUid(1), Enums::Purpose_Drive)}) {
        // Both sequences were made before the first pass of the loop, so the second was prepared
        // on a table without the new profile.
        const auto sequence = sequenceOf(made);
        ASSERT_TRUE(sequence);
        ASSERT_EQ(sequence->issues(), 0u);
        sequence->execute();
    }
    const auto move = sequenceOf(nav.set->createMoveFunctionSequence(nav.functionUid(1), nav.profileUid(2)));
    ASSERT_TRUE(move);
    move->execute();
    // Shows that the move took place; an edit that did nothing would pass the blob check too.
    EXPECT_EQ(nav.table().profileOfFunction(1), 2);
    EXPECT_EQ(rules->blobValue(), before);
}

TEST_F(RuleManager, ARewriteTheDatabaseCannotMakeKeepsTheOldBlob)
{
    ASSERT_TRUE(rules);
    const QByteArray unreadable = QByteArray::fromHex("ff00ff00");
    rules->setBlobValue(unreadable);
    nav.set->ruleManager().executeDuplicateFunction(3, 7);
    // Compared after each edit, so a failure tells which of the three replaced the blob.
    EXPECT_EQ(rules->blobValue(), unreadable);
    nav.set->ruleManager().executeDeleteFunction(3);
    EXPECT_EQ(rules->blobValue(), unreadable);
    nav.set->ruleManager().executeDeleteProfile(2);
    EXPECT_EQ(rules->blobValue(), unreadable);
}

TEST_F(RuleManager, WithoutARulesParameterEveryEditLeavesTheRulesAlone)
{
    ASSERT_TRUE(rules);
    nav.set->removeAndForget(rules);
    Kivo::ControlIO::RuleManager& manager = nav.set->ruleManager();
    EXPECT_FALSE(manager.rulesParameter());
    // Under the fixture's rules function 3 is a force target; without the parameter nothing holds
    // its deletion up.
    EXPECT_EQ(manager.issuesDeleteFunction(3), 0u);
    manager.executeDuplicateFunction(3, 7);
    manager.executeDeleteFunction(3);
    manager.executeDeleteProfile(2);
    manager.executeDuplicationFromTemplate(8, {1, 1}, {});
    // None of the edits may bring the parameter back.
    EXPECT_FALSE(nav.set->findParameter(Kivo::PId(0x800008, 1, false)));
}
