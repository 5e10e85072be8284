/*
 * Checks the translation between patterns (simple, if, else) and the rules that express them.
 * Adding a pattern writes an AND rule on the output, or, once an output has several patterns, one
 * AND rule per pattern on a virtual link and an OR rule that joins them. Listing goes the other
 * way, from rules through a RuleForest back to patterns, and dropping undoes an add. The kind is
 * not stored in the rules but read off the term, so two patterns with the same term are the same
 * pattern.
 */
#include "RulesFixtures.h"
#include "SqlTestConnection.h"

#include "sqlext/RulePatterns.h"

#include <gtest/gtest.h>

using namespace KivoSql;
using namespace RulesFixtures;

namespace {

RulePattern simple(uint16_t output, uint16_t input, std::vector<uint16_t> negated = {})
{
    return {RulePatternKind::Simple, output, input, std::nullopt, std::move(negated)};
}

RulePattern ifPattern(uint16_t output, uint16_t input, uint16_t condition, std::vector<uint16_t> negated = {})
{
    return {RulePatternKind::If, output, input, condition, std::move(negated)};
}

RulePattern elsePattern(uint16_t output, uint16_t input, std::vector<uint16_t> negated)
{
    return {RulePatternKind::Else, output, input, std::nullopt, std::move(negated)};
}

// Uses EXPECT because ASSERT needs a function that returns void. After a failure the test goes on
// with whatever model the result holds.
RulesModel added(RulesModel rules, const RulePattern& pattern)
{
    const CodecResult<RulesModel> result = RulePatterns::add(rules, pattern);
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    return result.value;
}

// Flattens the trees into one list in tree order. The forest is built from the same model that is
// passed to list, since its trees refer to rules by index.
std::vector<RulePattern> patternsOf(const RulesModel& rules)
{
    const RuleForest forest(rules);
    std::vector<RulePattern> all;
    for (const PatternTree& tree : RulePatterns::list(rules, forest))
        all.insert(all.end(), tree.patterns.begin(), tree.patterns.end());
    return all;
}

} // namespace

namespace KivoSql {
// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// RulePattern. It makes failed comparisons and the traces below readable.
void PrintTo(const RulePattern& p, std::ostream* out)
{
    *out << patternKindText(p.kind) << " " << p.output << "<-" << p.input;
    if (p.condition)
        *out << " if " << *p.condition;
    for (uint16_t n : p.negatedConditions)
        *out << " !" << n;
}
} // namespace KivoSql

// The inputs are written in a fixed order: the input, then the condition, then the negated
// conditions.
TEST(RulePatterns, OnePatternIsOneAndRuleOnItsOutput)
{
    const RulesModel rules = added({}, ifPattern(35, 12, 1, {767}));
    EXPECT_EQ(rules, model({andRule(35, {plain(12), plain(1), guarded(767)})}));
}

// The first add puts a lone AND on 35. The second moves that term to link 0xF800, writes its own
// to 0xF801 and leaves an OR on 35.
TEST(RulePatterns, SeveralPatternsOnAnOutputJoinThroughLinks)
{
    RulesModel rules = added({}, ifPattern(35, 12, 1));
    rules = added(rules, elsePattern(35, 12, {1}));
    EXPECT_EQ(rules, model({
                         andRule(0xF800, {plain(12), plain(1)}),
                         andRule(0xF801, {plain(12), guarded(1)}),
                         orRule(35, {plain(0xF800), plain(0xF801)}),
                     }));
    EXPECT_EQ(patternsOf(rules), (std::vector<RulePattern>{ifPattern(35, 12, 1), elsePattern(35, 12, {1})}));
}

// Output 35 has no rule in the base, which also holds a tree that already uses link 0xF800.
// Dropping must restore the same rules in the same order.
TEST(RulePatterns, AddThenDropGivesTheRulesBack)
{
    const RulesModel base = model({andRule(20, {plain(3)}), andRule(0xF800, {plain(4)}), orRule(21, {plain(0xF800)})});
    const RulePattern patterns[] = {
        simple(35, 12), simple(35, 12, {767}), ifPattern(35, 12, 1), ifPattern(35, 12, 1, {767}),
        elsePattern(35, 12, {3, 7, 9}),
    };
    for (const RulePattern& pattern : patterns) {
        SCOPED_TRACE(::testing::PrintToString(pattern));
        const RulesModel with = added(base, pattern);
        const std::vector<RulePattern> listed = patternsOf(with);
        EXPECT_NE(std::find(listed.begin(), listed.end(), pattern), listed.end());
        const CodecResult<RulesModel> without = RulePatterns::drop(with, pattern);
        ASSERT_TRUE(without.ok());
        EXPECT_EQ(without.value, base);
    }
}

// With one term left, the OR and the links go away and the term is written on 35 directly.
TEST(RulePatterns, DroppingOneOfTwoPatternsLeavesASingleAndRule)
{
    RulesModel rules = added(added({}, ifPattern(35, 12, 5)), elsePattern(35, 12, {5}));
    const CodecResult<RulesModel> dropped = RulePatterns::drop(rules, ifPattern(35, 12, 5));
    ASSERT_TRUE(dropped.ok());
    EXPECT_EQ(dropped.value, model({andRule(35, {plain(12), guarded(5)})}));
}

TEST(RulePatterns, AddingAPatternThatIsThereChangesNothing)
{
    const RulesModel rules = added(added({}, ifPattern(35, 12, 5)), simple(36, 12));
    EXPECT_EQ(added(rules, ifPattern(35, 12, 5)), rules);
}

TEST(RulePatterns, SameTermSameRule)
{
    // simple with another negated condition than 767 is the else pattern of that term.
    EXPECT_EQ(patternsOf(added({}, simple(35, 12, {5}))), (std::vector<RulePattern>{elsePattern(35, 12, {5})}));
    // The reverse holds as well: an else pattern negating only 767 is listed as simple.
    EXPECT_EQ(patternsOf(added({}, elsePattern(35, 12, {767}))), (std::vector<RulePattern>{simple(35, 12, {767})}));
    const RulesModel rules = added({}, elsePattern(35, 12, {5}));
    // Drop matches by term, so naming the pattern as simple removes the rule that was added as
    // else.
    EXPECT_TRUE(RulePatterns::drop(rules, simple(35, 12, {5})).value.rules.empty());
}

// The tree of 35 grows from one rule to three at its old place, with the OR last at index 2. The
// two rules behind it move from indexes 1 and 2 to 3 and 4.
TEST(RulePatterns, OtherTreesStayInPlace)
{
    const Rule opaque = rule(RuleNot, 40, {plain(7)});
    RulesModel rules = model({andRule(35, {plain(12)}), opaque, andRule(50, {plain(1)})});
    rules = added(rules, ifPattern(35, 13, 2));
    ASSERT_EQ(rules.rules.size(), 5u);
    EXPECT_EQ(rules.rules[3], opaque);
    EXPECT_EQ(rules.rules[4], andRule(50, {plain(1)}));
    EXPECT_EQ(rules.rules[2].operation, RuleOr);
}

// None of these fits a pattern: a NOT, an AND with three plain inputs, and a link that no rule
// reads. Each still yields one Unknown entry, so no tree vanishes from the list.
TEST(RulePatterns, TreesThatAreNotPatternsListAsUnknown)
{
    const RulesModel rules = model({
        rule(RuleNot, 40, {plain(7)}),
        andRule(41, {plain(1), plain(2), plain(3)}),
        andRule(0xF800, {plain(8)}),
    });
    const RuleForest forest(rules);
    const std::vector<PatternTree> trees = RulePatterns::list(rules, forest);
    ASSERT_EQ(trees.size(), 3u);
    for (const PatternTree& tree : trees) {
        EXPECT_FALSE(tree.known);
        ASSERT_EQ(tree.patterns.size(), 1u);
        EXPECT_EQ(tree.patterns[0].kind, RulePatternKind::Unknown);
    }
    EXPECT_EQ(trees[0].patterns[0].input, 7);
    EXPECT_EQ(trees[2].output, 0xF800);
}

TEST(RulePatterns, PatternsThatCannotBeRulesAreRefused)
{
    struct Case
    {
        RulePattern pattern;
        const char* error;
    };
    const Case cases[] = {
        {RulePattern{RulePatternKind::Unknown, 35, 12, std::nullopt, {}}, "the pattern kind is not simple, if or else"},
        {RulePattern{RulePatternKind::If, 35, 12, std::nullopt, {}}, "an if pattern needs a condition"},
        {elsePattern(35, 12, {}), "an else pattern needs at least one negated condition"},
        {simple(35, 12, {767, 1}), "a simple pattern takes at most one negated condition"},
        {simple(0xF800, 12), "the output 63488 is a virtual link"},
        {ifPattern(35, 12, 0xFBFF), "the condition 64511 is a virtual link"},
    };
    // Both calls run on an empty model, so drop has to check the pattern before it looks for a
    // match.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        EXPECT_EQ(RulePatterns::add({}, c.pattern).error, QLatin1String(c.error));
        EXPECT_EQ(RulePatterns::drop({}, c.pattern).error, QLatin1String(c.error));
    }
}

TEST(RulePatterns, RunningOutOfLinksIsAnError)
{
    RulesModel rules;
    // Stops before kLastLinkId, which leaves exactly one link free.
    for (uint16_t link = kFirstLinkId; link < kLastLinkId; ++link)
        rules.rules.push_back(andRule(link, {plain(1)}));
    // This add still succeeds because a single pattern on an output needs no link. A second one
    // needs two, one for each term, and only one is left.
    rules = added(rules, simple(35, 12));
    const CodecResult<RulesModel> result = RulePatterns::add(rules, simple(35, 13));
    EXPECT_EQ(result.error, QStringLiteral("no virtual link is free"));
}

// The description keeps the order of the rule's inputs; the normalised form sorts them as text, so
// !767 comes before 1 and 1 before 12.
TEST(RulePatterns, DescribesThePatternTerm)
{
    EXPECT_EQ(RulePatterns::description(ifPattern(35, 12, 1, {767})), QStringLiteral("35 <- AND(12, 1, NOT 767)"));
    EXPECT_EQ(RulePatterns::normalised(ifPattern(35, 12, 1, {767})), QStringLiteral("35=and(!767,1,12)"));
}
