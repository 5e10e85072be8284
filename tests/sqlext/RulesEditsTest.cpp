/*
 * Checks the pure model edits of RulesEdits by building a small rule model, applying one edit and
 * comparing the whole result, rule order included. The models chain rules through link ids such as
 * 0xF800: one rule writes the link and another reads it, so an edit to one rule can spread to its
 * readers and producers. Id 12 mostly plays the main input, 35 to 37 are real outputs, and a
 * guarded input is a negated read.
 */
#include "RulesFixtures.h"

#include "sqlext/RulesEdits.h"

#include <gtest/gtest.h>

using namespace KivoSql;
using namespace RulesFixtures;

TEST(RulesEdits, DroppedInputCountsAsNeverActive)
{
    struct Case
    {
        const char* name;
        RulesModel before;
        RulesModel after;
    };
    // Each case drops input 1. A plain read of it can no longer be true, so an AND dies, while a
    // guarded read is true by itself and simply leaves the AND. An OR behaves the other way round:
    // it loses a plain read and goes as a whole on a guarded one. The link cases check that a
    // removed rule carries on: 0xF800 loses its only producer, so the OR at 35 stops reading it,
    // but a second producer keeps the link readable.
    const Case cases[] = {
        {"AND reading it goes", model({andRule(35, {plain(12), plain(1)}), andRule(36, {plain(2)})}),
         model({andRule(36, {plain(2)})})},
        {"guarded read drops out of the AND", model({andRule(35, {plain(12), guarded(1), guarded(2)})}),
         model({andRule(35, {plain(12), guarded(2)})})},
        {"AND left without inputs goes", model({andRule(35, {guarded(1)})}), model({})},
        {"OR loses the input", model({orRule(35, {plain(1), plain(2)})}), model({orRule(35, {plain(2)})})},
        {"OR reading it guarded goes", model({orRule(35, {plain(2), guarded(1)})}), model({})},
        {"NOT and BUFFER go", model({rule(RuleNot, 35, {plain(1)}), rule(RuleBuffer, 36, {plain(1)})}), model({})},
        {"a dead link leaves its OR",
         model({andRule(0xF800, {plain(12), plain(1)}), andRule(0xF801, {plain(12), guarded(1)}),
                orRule(35, {plain(0xF800), plain(0xF801)})}),
         model({andRule(0xF801, {plain(12)}), orRule(35, {plain(0xF801)})})},
        {"a root that goes takes the producers only it read",
         model({andRule(0xF800, {plain(5)}), andRule(35, {plain(1), plain(0xF800)}), andRule(36, {plain(6)})}),
         model({andRule(36, {plain(6)})})},
        {"another producer keeps the link alive",
         model({andRule(0xF800, {plain(1)}), andRule(0xF800, {plain(2)}), andRule(35, {plain(0xF800)})}),
         model({andRule(0xF800, {plain(2)}), andRule(35, {plain(0xF800)})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RulesEdits::dropInputs(c.before, {1}), c.after);
    }
}

TEST(RulesEdits, DropsSeveralInputsAtOnce)
{
    // One call with both ids must leave just the rule on input 2, which was not named.
    const RulesModel rules = model({andRule(35, {plain(1)}), andRule(36, {plain(2)}), andRule(37, {plain(3)})});
    EXPECT_EQ(RulesEdits::dropInputs(rules, {1, 3}), model({andRule(36, {plain(2)})}));
}

TEST(RulesEdits, DroppedOutputTakesItsTree)
{
    const RulesModel rules = model({
        andRule(0xF800, {plain(12), plain(1)}),
        andRule(0xF801, {plain(12), guarded(1)}),
        orRule(35, {plain(0xF800), plain(0xF801)}),
        andRule(36, {plain(12)}),
    });
    // Both links go with 35 because nothing else reads them. Rule 36 shares input 12 with that
    // tree but writes another output, so it stays.
    EXPECT_EQ(RulesEdits::dropOutputs(rules, {35}), model({andRule(36, {plain(12)})}));
    // Dropping a link output drops the link from its readers too.
    EXPECT_EQ(RulesEdits::dropOutputs(rules, {0xF800}),
              model({andRule(0xF801, {plain(12), guarded(1)}), orRule(35, {plain(0xF801)}), andRule(36, {plain(12)})}));
}

TEST(RulesEdits, DropUnreferencedKeepsWhatARealOutputNeeds)
{
    // The two looped rules each have a reader, namely the other one, so a plain "is it read by
    // some rule" test would keep them. What counts is whether a real output can be reached, and
    // here only 0xF800 leads to one, through 35.
    const RulesModel rules = model({
        andRule(0xF800, {plain(1)}),              // read by 35: kept
        andRule(0xF801, {plain(2)}),              // read by nobody
        andRule(0xF802, {plain(0xF803)}),         // a loop nothing real reads
        andRule(0xF803, {plain(0xF802)}),
        andRule(35, {plain(0xF800), plain(3)}),
    });
    EXPECT_EQ(RulesEdits::dropUnreferenced(rules),
              model({andRule(0xF800, {plain(1)}), andRule(35, {plain(0xF800), plain(3)})}));
}

TEST(RulesEdits, DuplicateWithSubCopiesEachTreeThatReadsTheInput)
{
    const RulesModel rules = model({
        andRule(0xF800, {plain(12), plain(1)}),
        andRule(0xF801, {plain(12), guarded(1)}),
        orRule(35, {plain(0xF800), plain(0xF801)}),
        andRule(36, {plain(13)}),
    });
    const CodecResult<RulesModel> result = RulesEdits::duplicateWithSub(rules, 12, 20);
    // Stops the test here on failure, since the lines below compare the value of the result.
    ASSERT_TRUE(result.ok());
    // The originals stay in place and the copies follow at the end, in the same order. Each copied
    // link gets a fresh id, here 0xF802 and 0xF803 after the highest one in use, so old and new
    // trees do not feed each other. The copied OR still writes 35, which now has two producers.
    // Rule 36 reads 13, not 12, and is not copied.
    RulesModel expected = rules;
    expected.rules.push_back(andRule(0xF802, {plain(20), plain(1)}));
    expected.rules.push_back(andRule(0xF803, {plain(20), guarded(1)}));
    expected.rules.push_back(orRule(35, {plain(0xF802), plain(0xF803)}));
    EXPECT_EQ(result.value, expected);
    // No rule reads 99, so the edit succeeds and returns the model unchanged.
    EXPECT_EQ(RulesEdits::duplicateWithSub(rules, 99, 20).value, rules);
}

TEST(RulesEdits, NotToBufferRewritesOnlyNotRulesOnTheFirstInput)
{
    // Input 12 appears in all three rules, but just the first is a NOT with 12 in first place.
    // Rule 36 has it second and rule 37 is an AND, so both must come back untouched.
    const RulesModel rules = model({
        rule(RuleNot, 35, {plain(12)}),
        rule(RuleNot, 36, {plain(13), plain(12)}),
        andRule(37, {plain(12)}),
    });
    EXPECT_EQ(RulesEdits::notToBufferWithSub(rules, 12, 868), model({
                                                                  rule(RuleBuffer, 35, {plain(868)}),
                                                                  rule(RuleNot, 36, {plain(13), plain(12)}),
                                                                  andRule(37, {plain(12)}),
                                                              }));
}

TEST(RulesEdits, SubstituteInputReplacesEveryRead)
{
    // Id 12 is used both as an input and as an output. The reads change and keep their guard flag,
    // while the rule that writes 12 keeps its output.
    const RulesModel rules = model({andRule(35, {plain(12), guarded(12)}), orRule(12, {plain(5)})});
    EXPECT_EQ(RulesEdits::substituteInput(rules, 12, 869),
              model({andRule(35, {plain(869), guarded(869)}), orRule(12, {plain(5)})}));
}
