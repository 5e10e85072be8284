/*
 * Checks how a rule set is split into trees: a rule whose output is a virtual link joins the tree
 * of the rule that reads that link. Each test builds a RulesModel with the fixture helpers,
 * constructs a RuleForest over it and looks at the trees, their member indexes and their text. The
 * text comes in two forms, a description that keeps the operand order and a normalised one that
 * sorts it. Faults inside a tree are reported on that tree, while the forest itself still counts
 * as ok.
 */
#include "RulesFixtures.h"
#include "SqlTestConnection.h"

#include "sqlext/RuleForest.h"

#include <gtest/gtest.h>

using namespace KivoSql;
using namespace RulesFixtures;

// Rules 0 and 2 write the links that rule 3 reads, so the three form one tree with root 3, and
// rule 1 stands alone. Normalising sorts the operands as text, which puts !1 before 12 and the AND
// with !1 before the other.
TEST(RuleForest, GroupsRulesIntoTreesThroughLinks)
{
    const RulesModel rules = model({
        andRule(0xF800, {plain(12), plain(1)}),
        andRule(20, {plain(3)}),
        andRule(0xF801, {plain(12), guarded(1)}),
        orRule(35, {plain(0xF800), plain(0xF801)}),
    });
    const RuleForest forest(rules);
    ASSERT_TRUE(forest.ok());
    ASSERT_EQ(forest.trees().size(), 2u);
    EXPECT_EQ(forest.trees()[0].root, 1u);
    EXPECT_EQ(forest.trees()[0].members, (std::vector<size_t>{1}));
    EXPECT_EQ(forest.trees()[1].root, 3u);
    EXPECT_EQ(forest.trees()[1].members, (std::vector<size_t>{0, 2, 3}));
    EXPECT_TRUE(forest.trees()[1].consistent);
    EXPECT_EQ(forest.description(forest.trees()[1]), QStringLiteral("35 <- OR(AND(12, 1), AND(12, NOT 1))"));
    EXPECT_EQ(forest.normalised(forest.trees()[1]), QStringLiteral("35=or(and(!1,12),and(1,12))"));
}

TEST(RuleForest, NormalisedTextIgnoresOperandOrder)
{
    const RulesModel a = model({andRule(35, {plain(12), plain(1), guarded(767)})});
    const RulesModel b = model({andRule(35, {guarded(767), plain(1), plain(12)})});
    const RuleForest fa(a);
    const RuleForest fb(b);
    EXPECT_EQ(fa.normalised(fa.trees()[0]), fb.normalised(fb.trees()[0]));
    EXPECT_NE(fa.description(fa.trees()[0]), fb.description(fb.trees()[0]));
}

// Only the first tree is examined, so a case must place its fault there. An empty problem text
// stands for a consistent tree.
TEST(RuleForest, FindsWhatMakesATreeInconsistent)
{
    struct Case
    {
        const char* name;
        RulesModel rules;
        const char* problem; // of the first tree
    };
    const Case cases[] = {
        {"consistent", model({andRule(0xF800, {plain(1)}), rule(RuleNot, 9, {plain(0xF800)})}), ""},
        {"unknown operation", model({rule(7, 9, {plain(1)})}), "rule 0 has the unknown operation 7"},
        {"NOT with two inputs", model({rule(RuleNot, 9, {plain(1), plain(2)})}), "rule 0: NOT takes one input, not 2"},
        {"link nobody produces", model({andRule(9, {plain(0xF805)})}), "rule 0 reads link 0xF805, which no rule produces"},
        {"link produced twice",
         model({andRule(0xF800, {plain(1)}), andRule(0xF800, {plain(2)}), andRule(9, {plain(0xF800)})}),
         "link 0xF800 is produced by 2 rules"},
        {"orphan link", model({andRule(0xF800, {plain(1)})}), "link 0xF800 of rule 0 is read by no rule"},
        {"loop", model({andRule(0xF800, {plain(0xF801)}), andRule(0xF801, {plain(0xF800)})}),
         "rules loop through link 0xF800"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RuleForest forest(c.rules);
        ASSERT_TRUE(forest.ok());
        ASSERT_FALSE(forest.trees().empty());
        EXPECT_EQ(forest.trees()[0].consistent, QByteArray(c.problem).isEmpty());
        EXPECT_EQ(forest.trees()[0].problem, QLatin1String(c.problem));
    }
}

// Rules 0 and 1 read each other's links, so neither writes a real output that could serve as the
// root. They must still form one tree, and the fault must not spread to rule 2.
TEST(RuleForest, EveryRuleBelongsToATreeEvenInALoop)
{
    const RulesModel rules = model({
        andRule(0xF800, {plain(0xF801), plain(4)}),
        andRule(0xF801, {plain(0xF800)}),
        andRule(30, {plain(5)}),
    });
    const RuleForest forest(rules);
    ASSERT_EQ(forest.trees().size(), 2u);
    EXPECT_EQ(forest.trees()[0].members, (std::vector<size_t>{0, 1}));
    EXPECT_FALSE(forest.trees()[0].consistent);
    EXPECT_TRUE(forest.trees()[1].consistent);
    // The text stops at the loop instead of running forever.
    EXPECT_EQ(forest.description(forest.trees()[0]), QStringLiteral("63488 <- AND(AND(link 63488), 4)"));
}

TEST(RuleForest, LongChainsAndWideSharingStayBounded)
{
    // A chain of 1000 links, and one link read 200 times by each of 50 levels.
    RulesModel chain;
    chain.rules.push_back(andRule(0xF800, {plain(1)}));
    // Starts at 1 because each rule reads the link written by the one before it. The 1000 link
    // rules and the final rule on output 9 make the 1001 members expected below.
    for (uint16_t i = 1; i < 1000; ++i)
        chain.rules.push_back(andRule(uint16_t(0xF800 + i), {plain(uint16_t(0xF800 + i - 1))}));
    chain.rules.push_back(andRule(9, {plain(0xF800 + 999)}));
    const RuleForest forest(chain);
    ASSERT_TRUE(forest.ok());
    ASSERT_EQ(forest.trees().size(), 1u);
    EXPECT_EQ(forest.trees()[0].members.size(), 1001u);
    EXPECT_LE(forest.description(forest.trees()[0]).size(), RuleForest::kMaxTextLength + 200);

    RulesModel wide;
    wide.rules.push_back(andRule(0xF800, {plain(1)}));
    // Written out in full, 49 levels of 200 reads would repeat the first rule 200^49 times. The
    // limit therefore has to stop the text while it is being built; cutting a finished text would
    // come too late.
    for (uint16_t level = 1; level < 50; ++level) {
        Rule r = andRule(uint16_t(0xF800 + level), {});
        r.inputs.assign(200, plain(uint16_t(0xF800 + level - 1)));
        wide.rules.push_back(r);
    }
    wide.rules.push_back(andRule(9, {plain(0xF800 + 49)}));
    const RuleForest wideForest(wide);
    ASSERT_TRUE(wideForest.ok());
    // The text may run past kMaxTextLength, but by no more than 200 characters.
    EXPECT_LE(wideForest.description(wideForest.trees()[0]).size(), RuleForest::kMaxTextLength + 200);
}
