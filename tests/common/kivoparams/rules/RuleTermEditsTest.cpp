/*
 * Pins down how a set of rule patterns changes when a term is added, removed or given another
 * condition or output. Each edit takes a set and returns a new one, which is compared as text with
 * the expected set. If and else patterns are kept in step: an else negates the conditions of the
 * ifs beside it, and once its list is empty or holds just 767 it becomes a simple pattern.
 * Changing a condition amounts to a removal followed by an addition.
 */
#include "KivoCommon/kivoparams/rules/RuleTermEdits.h"
#include "tests/common/qdx/RulesTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using Kivo::ControlIO::RulePatternSet;
using Kivo::ControlIO::TermAddContext;
using Kivo::ControlIO::withTermAdded;
using Kivo::ControlIO::withTermConditionChanged;
using Kivo::ControlIO::withTermOutputChanged;
using Kivo::ControlIO::withTermRemoved;
using KivoTest::rulePattern;
using Kind = KivoQdxRules::RulePatternKind;
using Pattern = KivoQdxRules::RulePattern;

namespace {

constexpr uint16_t input = 1024;
constexpr uint16_t newOutput = 25700;

Pattern simple(uint16_t output, std::vector<uint16_t> negated = {})
{
    return rulePattern(Kind::Simple, output, input, std::nullopt, std::move(negated));
}
Pattern ifOn(uint16_t condition, uint16_t output = 25600, std::vector<uint16_t> negated = {})
{
    return rulePattern(Kind::If, output, input, condition, std::move(negated));
}
// The default output differs from that of ifOn, so an if and its else stay apart in the text.
Pattern elseNot(std::vector<uint16_t> negated, uint16_t output = 25601)
{
    return rulePattern(Kind::Else, output, input, std::nullopt, std::move(negated));
}

std::string text(const RulePatternSet& patterns)
{
    return KivoTest::patternsText({patterns.begin(), patterns.end()});
}

} // namespace

TEST(RuleTermEdits, PatternsRunIfByConditionThenElseSimpleUnknown)
{
    const Pattern unknown = rulePattern(Kind::Unknown, 1, input, std::nullopt, {});
    // Given out of order. Among the else patterns output 2 comes before 25601, and with equal
    // outputs {5} comes before {5, 9}.
    const RulePatternSet set{unknown, simple(3), elseNot({5}), ifOn(9), ifOn(5), elseNot({5, 9}), elseNot({5}, 2)};
    EXPECT_EQ(text(set), KivoTest::patternsText({ifOn(5), ifOn(9), elseNot({5}, 2), elseNot({5}), elseNot({5, 9}),
                                                simple(3), unknown}));
    // An if pattern without a condition reads as condition 65535: after every real condition.
    Pattern noCondition = ifOn(1);
    noCondition.condition.reset();
    // 65534 is the highest condition that can still be told from a missing one.
    EXPECT_TRUE(ifOn(65534) < noCondition);
    EXPECT_TRUE(noCondition < elseNot({1}));
}

TEST(RuleTermEdits, AddingATerm)
{
    const struct
    {
        const char* name;
        RulePatternSet set;
        // 0 means no condition: in the first case the new term becomes an else that negates 5 and
        // 9, the conditions of the two ifs present.
        uint16_t condition;
        // The first flag puts 767 into the new pattern's negated list, the second puts 1, 2 and
        // 768 there.
        TermAddContext context;
        RulePatternSet expected;
    } cases[] = {
        {"no condition after ifs on 9 and 5", {ifOn(9), ifOn(5, 25601)}, 0, {},
         {ifOn(9), ifOn(5, 25601), elseNot({5, 9}, newOutput)}},
        {"an if beside a simple", {simple(25600)}, 5, {}, {elseNot({5}, 25600), ifOn(5, newOutput)}},
        {"an if beside a guarded simple", {simple(25600, {767})}, 5, {}, {elseNot({5, 767}, 25600), ifOn(5, newOutput)}},
        {"an if joins an else", {elseNot({2, 9}), ifOn(9)}, 5, {}, {elseNot({2, 5, 9}), ifOn(9), ifOn(5, newOutput)}},
        {"an if on a guarded output", {}, 5, {true, false}, {ifOn(5, newOutput, {767})}},
        {"stop driving and seating on, no if", {}, 0, {false, true}, {elseNot({1, 2, 768}, newOutput)}},
        {"attendant exclusion alone", {}, 0, {true, false}, {simple(newOutput, {767})}},
        {"exclusion and an if", {ifOn(5)}, 0, {true, false}, {ifOn(5), elseNot({5, 767}, newOutput)}},
        {"nothing guards it", {simple(25600)}, 0, {}, {simple(25600), simple(newOutput)}},
        {"a pattern the cell has", {ifOn(5, newOutput)}, 5, {}, {ifOn(5, newOutput)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new if on 5 changes its neighbours as well: simple 25600 with {767} becomes else [5,
        // 767], and else [2, 9] becomes [2, 5, 9].
        EXPECT_EQ(text(withTermAdded(c.set, newOutput, input, c.condition, c.context)), text(c.expected));
    }
}

TEST(RuleTermEdits, RemovingATerm)
{
    Pattern malformed = ifOn(5);
    // Without a condition there is no value to strike from the else, so the else beside it must
    // keep its 5.
    malformed.condition.reset();
    const struct
    {
        const char* name;
        RulePatternSet set;
        Pattern removed;
        RulePatternSet expected;
    } cases[] = {
        {"the only if: its else becomes simple", {ifOn(5), elseNot({5})}, ifOn(5), {simple(25601)}},
        {"another if on 5 keeps the else", {ifOn(5), ifOn(5, 25700), elseNot({5})}, ifOn(5),
         {ifOn(5, 25700), elseNot({5})}},
        {"the exclusion stays on a simple", {ifOn(5), elseNot({5, 767})}, ifOn(5), {simple(25601, {767})}},
        {"other conditions stay", {ifOn(5), ifOn(9), elseNot({5, 9})}, ifOn(9), {ifOn(5), elseNot({5})}},
        {"removing an else", {ifOn(5), elseNot({5})}, elseNot({5}), {ifOn(5)}},
        {"an if without a condition passes the else by", {malformed, elseNot({5})}, malformed, {elseNot({5})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A condition leaves the else when the last if on it goes. Removing the sole if on 5 turns
        // [5, 767] into [767], a simple pattern that keeps its exclusion; a second if on 5 would
        // keep the list as it is.
        EXPECT_EQ(text(withTermRemoved(c.set, c.removed)), text(c.expected));
    }
}

// The term keeps its output in both checks: in the second, the if on 25600 becomes an else that
// negates 9, the condition of the if that remains.
TEST(RuleTermEdits, ChangingATermsConditionOrOutput)
{
    // 5 -> 7 beside else [5]: the removal makes it simple, the addition else [7].
    EXPECT_EQ(text(withTermConditionChanged({ifOn(5), elseNot({5})}, ifOn(5), 7, {})),
              text({ifOn(7), elseNot({7})}));
    // Condition taken away: the term itself becomes the unconditioned one.
    EXPECT_EQ(text(withTermConditionChanged({ifOn(5), ifOn(9, 25602)}, ifOn(5), 0, {})),
              text({ifOn(9, 25602), elseNot({9}, 25600)}));

    const struct
    {
        const char* name;
        Pattern term;
        // Whether the new output needs 767 in the negated list. Just that value is added or
        // dropped: {800, 5} becomes {800, 5, 767} and {5, 767} becomes {5}.
        bool guarded;
        Pattern expected;
    } cases[] = {
        {"an else [767] to an unguarded output", elseNot({767}), false, simple(newOutput)},
        {"an else keeps its other conditions", elseNot({5, 767}), false, elseNot({5}, newOutput)},
        {"a simple that loses 767 stays simple", simple(25600, {767}), false, simple(newOutput)},
        {"a guarded output appends 767", elseNot({800, 5}), true, elseNot({800, 5, 767}, newOutput)},
        {"767 is not repeated", ifOn(5, 25600, {767}), true, ifOn(5, newOutput, {767})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The if on 9 is a bystander: an output change must neither touch it nor add 9 to the
        // changed pattern's list.
        EXPECT_EQ(text(withTermOutputChanged({ifOn(9, 25610), c.term}, c.term, newOutput, c.guarded)),
                  text({ifOn(9, 25610), c.expected}));
    }
}
