/*
 * Checks how the stop driving and seating patterns are put on an input's patterns and taken off
 * again, and how the result is written back to the rules blob. Applying guards the simple and else
 * patterns with 1, 2 and 768 and, for a state input, adds the three stops A, B and C; clearing
 * undoes both. A set is read from the blob with patternsOfInput, changed, and handed to
 * replacePatterns together with the set as it was.
 */
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using Kivo::ControlIO::containsPattern;
using Kivo::ControlIO::RulePatternSet;
using Kivo::ControlIO::withStopPatternsApplied;
using Kivo::ControlIO::withStopPatternsCleared;
using KivoTest::rulePattern;
using KivoTest::rulesWith;
using Kind = KivoQdxRules::RulePatternKind;
using Pattern = KivoQdxRules::RulePattern;

namespace {

constexpr uint16_t input = 1024;

Pattern simple(uint16_t output, std::vector<uint16_t> negated = {})
{
    return rulePattern(Kind::Simple, output, input, std::nullopt, std::move(negated));
}
Pattern ifOn(uint16_t condition, uint16_t output = 25600)
{
    return rulePattern(Kind::If, output, input, condition);
}
Pattern elseNot(std::vector<uint16_t> negated, uint16_t output = 25601)
{
    return rulePattern(Kind::Else, output, input, std::nullopt, std::move(negated));
}
// The three stops are fixed pairs of condition and output: 1 with 35, 2 with 14 and 768 with 35.
const Pattern A = ifOn(1, 35);
const Pattern B = ifOn(2, 14);
const Pattern C = ifOn(768, 35);

std::string text(const RulePatternSet& patterns)
{
    return KivoTest::patternsText({patterns.begin(), patterns.end()});
}

} // namespace

// Guarding turns a simple pattern into an else: 25600 with {767} becomes [767, 1, 2, 768], and
// else [5] becomes [1, 2, 5, 768]. An ordinary if is left alone. Applying twice changes nothing,
// and an event input gets the guards without the stops.
TEST(StopDrivingAndSeatingPatterns, ApplyingGuardsTheOtherPatternsAndAddsTheStopsOnStateInputs)
{
    const struct
    {
        const char* name;
        RulePatternSet patterns;
        bool stateActivated;
        RulePatternSet expected;
    } cases[] = {
        {"simple, else and if on a state input",
         {simple(25600, {767}), elseNot({5}), ifOn(5)},
         true,
         {elseNot({767, 1, 2, 768}, 25600), elseNot({1, 2, 5, 768}), ifOn(5), A, B, C}},
        {"nothing yet", {}, true, {A, B, C}},
        {"already applied", {elseNot({1, 2, 768}), A, B, C}, true, {elseNot({1, 2, 768}), A, B, C}},
        {"an event input gets no stops", {simple(25600)}, false, {elseNot({1, 2, 768}, 25600)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(withStopPatternsApplied(c.patterns, input, c.stateActivated)), text(c.expected));
    }
}

// The else list is worked out anew from the ifs that remain, and 767 is carried over. So [1, 2,
// 767, 768] beside an if on 5 becomes [5, 767], gaining a condition it did not have before.
TEST(StopDrivingAndSeatingPatterns, ClearingDropsTheStopsAndFreesTheElsePatterns)
{
    const struct
    {
        const char* name;
        RulePatternSet patterns;
        // If false, A is kept as an ordinary if, and its condition 1 therefore stays in the else:
        // [1, 2, 768] becomes [1].
        bool stateActivated;
        RulePatternSet expected;
    } cases[] = {
        {"an if keeps its else", {ifOn(5), elseNot({1, 2, 5, 768}), A, B, C}, true, {ifOn(5), elseNot({5})}},
        {"no if left: simple", {elseNot({1, 2, 768}), A, B, C}, true, {simple(25601)}},
        {"the attendant exclusion alone: simple with it", {elseNot({1, 2, 767, 768}), A}, true, {simple(25601, {767})}},
        {"an else guarded by both", {elseNot({1, 2, 767, 768}), ifOn(5)}, true, {elseNot({5, 767}), ifOn(5)}},
        {"on an event input the stops are ordinary ifs",
         {A, elseNot({1, 2, 768})},
         false,
         {A, elseNot({1})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(withStopPatternsCleared(c.patterns, c.stateActivated)), text(c.expected));
    }
}

TEST(StopDrivingAndSeatingPatterns, ContainsComparesEveryField)
{
    const RulePatternSet patterns{A, elseNot({1, 2, 768})};
    EXPECT_TRUE(containsPattern(patterns, A));
    // Each pattern from here to the else differs from A in one field: the output, then the input,
    // then the negated list.
    EXPECT_FALSE(containsPattern(patterns, ifOn(1, 14)));
    EXPECT_FALSE(containsPattern(patterns, rulePattern(Kind::If, 35, 1025, 1)));
    EXPECT_FALSE(containsPattern(patterns, rulePattern(Kind::If, 35, input, 1, {767})));
    // Part of a negated list is no match either.
    EXPECT_FALSE(containsPattern(patterns, elseNot({1, 2})));
    EXPECT_TRUE(Kivo::ControlIO::isStopDrivingAndSeatingPattern(C));
    // The condition alone does not make a stop: 768 belongs with output 35.
    EXPECT_FALSE(Kivo::ControlIO::isStopDrivingAndSeatingPattern(ifOn(768, 14)));
}

TEST(StopDrivingAndSeatingPatterns, ReplacingEditsOnlyTheDifferenceOrNothing)
{
    // A pattern of another input in the same blob, there to show that replacing leaves it as it
    // is.
    const Pattern other = rulePattern(Kind::Simple, 25602, 1030);
    const QByteArray rules = rulesWith({simple(25600), other});
    const RulePatternSet before = Kivo::ControlIO::patternsOfInput(rules, input);
    ASSERT_EQ(text(before), text({simple(25600)}));
    // The simple pattern on 25600 becomes else [1, 2, 768] and the three stops join it, so the
    // edit has to remove as well as add.
    const RulePatternSet after = withStopPatternsApplied(before, input, true);

    const std::optional<QByteArray> edited = Kivo::ControlIO::replacePatterns(rules, before, after);
    ASSERT_TRUE(edited);
    EXPECT_EQ(text(Kivo::ControlIO::patternsOfInput(*edited, input)), text(after));
    EXPECT_EQ(text(Kivo::ControlIO::patternsOfInput(*edited, 1030)), text({other}));

    // A blob the rules functions cannot read: no half-made result.
    LogCapture log;
    EXPECT_FALSE(Kivo::ControlIO::replacePatterns(QByteArray::fromHex("0100"), before, after));
    // The failure is reported by a warning too, which is why the capture starts before the call.
    EXPECT_FALSE(log.messages(QtWarningMsg).isEmpty());
}
