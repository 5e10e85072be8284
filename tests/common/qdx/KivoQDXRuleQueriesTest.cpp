/*
 * Pins what KivoQDX answers when it is asked which inputs, outputs and user functions a rules blob
 * mentions. Tests build a blob from a small rule model or a navigation table, hand it to a query
 * on the fixture's qdx and compare the answer with ids worked out by hand. The helpers turn rows
 * into sets, so row order does not matter there, but repeats vanish and need a separate size
 * check. These queries return plain containers or a bool without a result code, so an unreadable
 * blob looks the same as one without rules.
 */
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

using namespace RulesFixtures;
using KivoTest::navigationBlob;

namespace {

class RuleQueries : public KivoTest::FreshSampleQdxTest
{
protected:
    // Force function 3 (29955, twice in the table) from user function 5's
    // input and a joystick input; force function 5 from another; a
    // control-I/O output from inputs of prefix 1 and of module 61's shared
    // input; lighting from a parameterless channel's input and 767.
    static QByteArray sampleRules()
    {
        // Several tests derive their numbers from this table, so an added rule shifts them: the
        // three joystick inputs are 12290, 12305 and 12288, and the two forced functions come from
        // 29955 and 29957.
        return blobOf(model({
            andRule(29955, {plain(261), plain(12290)}),
            andRule(29955, {plain(12305)}),
            andRule(4096, {plain(1024), plain(2000)}),
            andRule(16389, {plain(1204), guarded(767)}),
            andRule(29957, {plain(12288)}),
        }));
    }

};

// An input that belongs to two prefixes gives two tuples, as 2000 does with 5 and 6. A column
// missing from a row would read as 0 or false, because QVariantHash::value then yields an invalid
// variant.
std::set<std::tuple<uint32_t, uint32_t, bool>> inputPrefixRows(const KivoQDX::Rows& rows)
{
    std::set<std::tuple<uint32_t, uint32_t, bool>> set;
    for (const QVariantHash& row : rows) {
        set.emplace(row.value(QStringLiteral("input")).toUInt(), row.value(QStringLiteral("prefix")).toUInt(),
                    row.value(QStringLiteral("hasParameters")).toBool());
    }
    return set;
}

// The set hides a row that comes twice, so a test that cares about distinct rows must also check
// the size of the rows themselves.
std::set<std::pair<uint32_t, uint32_t>> idFunctionRows(const KivoQDX::Rows& rows)
{
    std::set<std::pair<uint32_t, uint32_t>> set;
    for (const QVariantHash& row : rows)
        set.emplace(row.value(QStringLiteral("id")).toUInt(), row.value(QStringLiteral("userFunctionId")).toUInt());
    return set;
}

} // namespace

TEST_F(RuleQueries, BlobWithoutRulesGivesEmptyAnswers)
{
    // Having no rules comes in two shapes, a zero-length array and an encoded model with zero
    // rules, and both must give the same answers.
    for (const QByteArray& rules : {QByteArray(), blobOf(model({}))}) {
        SCOPED_TRACE(rules.toHex().toStdString());
        EXPECT_TRUE(qdx->ruleInputsWithGroupBaseIds(rules).empty());
        EXPECT_FALSE(qdx->ruleFunctionOutputUserFunctions(rules, 3));
        EXPECT_TRUE(qdx->ruleInputsForReason(rules, 8).isEmpty());
        EXPECT_TRUE(qdx->ruleVirtualInputsOnChannel(rules, 8, 1).empty());
        EXPECT_TRUE(qdx->ruleVirtualOutputsOnChannel(rules, 8, 1).empty());
        EXPECT_TRUE(qdx->ruleOutputsOfNapiType(rules, 13).isEmpty());
        EXPECT_TRUE(qdx->ruleInputUserFunctions(rules).isEmpty());
        EXPECT_TRUE(qdx->ruleOutputUserFunctions(rules).isEmpty());
    }
}

TEST_F(RuleQueries, GroupInputsComeAscendingWithoutRepeats)
{
    const QByteArray rules = blobOf(model({andRule(35, {plain(12305), plain(12290)}), andRule(14, {plain(12290)}),
                                           andRule(29957, {plain(12288), plain(1024)})}));
    // Comparing vectors makes the order part of the contract: 12305 stands first in the rules but
    // comes last here, 12290 is used twice but listed once, and 1024 is left out.
    EXPECT_EQ(qdx->ruleInputsWithGroupBaseIds(rules), (std::vector<uint16_t>{12288, 12290, 12305}));
}

TEST_F(RuleQueries, ForceFunctionOutputsNameTheirUserFunction)
{
    const QByteArray rules = sampleRules();
    EXPECT_TRUE(qdx->ruleFunctionOutputUserFunctions(rules, 3)); // used twice, listed once
    EXPECT_TRUE(qdx->ruleFunctionOutputUserFunctions(rules, 5));
    // The output for function 4 would be 29956, which the sample does not hold.
    EXPECT_FALSE(qdx->ruleFunctionOutputUserFunctions(rules, 4));
}

TEST_F(RuleQueries, ForcedFunctionsFollowTheRulesBlobTheyAreAskedWith)
{
    // Every navigation flag of a set asks with the same blob; an edit of the
    // rules brings another one, and an earlier one may come back.
    const QByteArray first = sampleRules();
    const QByteArray second = blobOf(model({andRule(29956, {plain(261)})})); // forces function 4 only
    struct Step
    {
        const QByteArray* rules;
        bool three, four, five;
    };
    // Going back to the first blob in the third step catches an answer that was held for the
    // second blob and not replaced.
    const Step steps[] = {{&first, true, false, true}, {&second, false, true, false}, {&first, true, false, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.rules == &first ? "first" : "second");
        EXPECT_EQ(qdx->ruleFunctionOutputUserFunctions(*step.rules, 3), step.three);
        EXPECT_EQ(qdx->ruleFunctionOutputUserFunctions(*step.rules, 4), step.four);
        EXPECT_EQ(qdx->ruleFunctionOutputUserFunctions(*step.rules, 5), step.five);
    }
    // A blob the query refuses is asked again, and the good one after it too.
    EXPECT_FALSE(qdx->ruleFunctionOutputUserFunctions(QByteArray::fromHex("010002"), 3));
    EXPECT_TRUE(qdx->ruleFunctionOutputUserFunctions(first, 3));
    // The counter starts after the call above has read the first blob again. Functions 5 and 6 are
    // then both answered without a statement, one true and one false, so what is held covers the
    // blob and not just the function last asked about.
    KivoTest::StatementCounter statements(*qdx);
    EXPECT_TRUE(qdx->ruleFunctionOutputUserFunctions(first, 5));
    EXPECT_FALSE(qdx->ruleFunctionOutputUserFunctions(first, 6));
    EXPECT_EQ(statements.count(), 0);
}

TEST_F(RuleQueries, InputsOfAChannelReasonCarryPrefixAndParameters)
{
    const QByteArray rules = sampleRules();
    EXPECT_EQ(inputPrefixRows(qdx->ruleInputsForReason(rules, 8)),
              (std::set<std::tuple<uint32_t, uint32_t, bool>>{
                  {1024, 1, true}, {2000, 5, true}, {2000, 6, true}, {1204, 124, false}}));
    // 767 belongs to no channel; joystick inputs are channel reason 10.
    EXPECT_EQ(qdx->ruleInputsForReason(rules, 10).size(), 3);
    // The last two arguments are the channel reason and the prefix, and both must match: 2000 is
    // found on prefix 5 of reason 8, while reason 5 has no input in these rules.
    EXPECT_EQ(qdx->ruleVirtualInputsOnChannel(rules, 8, 5), (std::vector<uint32_t>{2000}));
    EXPECT_EQ(qdx->ruleVirtualInputsOnChannel(rules, 8, 1), (std::vector<uint32_t>{1024}));
    EXPECT_TRUE(qdx->ruleVirtualInputsOnChannel(rules, 5, 1).empty());
    EXPECT_EQ(qdx->ruleVirtualOutputsOnChannel(rules, 8, 1), (std::vector<uint32_t>{4096}));
    EXPECT_TRUE(qdx->ruleVirtualOutputsOnChannel(rules, 8, 2).empty());
}

TEST_F(RuleQueries, OutputsOfANapiTypeAndUserFunctions)
{
    const QByteArray rules = sampleRules();
    const KivoQDX::Rows lighting = qdx->ruleOutputsOfNapiType(rules, 13);
    ASSERT_EQ(lighting.size(), 1);
    EXPECT_EQ(lighting.first().value(QStringLiteral("output")).toInt(), 16389);
    EXPECT_EQ(idFunctionRows(qdx->ruleInputUserFunctions(rules)), (std::set<std::pair<uint32_t, uint32_t>>{{261, 5}}));
    const KivoQDX::Rows outputs = qdx->ruleOutputUserFunctions(rules);
    EXPECT_EQ(outputs.size(), 2); // 29955 is in the table twice with one function: distinct
    EXPECT_EQ(idFunctionRows(outputs), (std::set<std::pair<uint32_t, uint32_t>>{{29955, 3}, {29957, 5}}));
}

TEST_F(RuleQueries, FunctionsOfAPurposeFromTheNavigationTable)
{
    // An inner entry reads as function id, purpose, prefix: {7, 3, 4} is function 7 with purpose 3
    // on prefix 4, which comes back below as the pair {4, 7}.
    const QByteArray navigation = navigationBlob({{1, {{3, 3, 2}, {1, 0, 1}}}, {2, {{7, 3, 4}, {9, 0xFF, 5}}}});
    const KivoQDX::Rows utility = qdx->userNavigationFunctionsForPurpose(navigation, 3);
    std::set<std::pair<int, int>> pairs;
    for (const QVariantHash& row : utility)
        pairs.emplace(row.value(QStringLiteral("prefix")).toInt(), row.value(QStringLiteral("functionId")).toInt());
    EXPECT_EQ(pairs, (std::set<std::pair<int, int>>{{2, 3}, {4, 7}}));
    // Function 9 carries purpose 0xFF, which is 255, so it is the one row that matches.
    const KivoQDX::Rows unknown = qdx->userNavigationFunctionsForPurpose(navigation, -1); // bound as 255
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown.first().value(QStringLiteral("functionId")).toInt(), 9);
    EXPECT_TRUE(qdx->userNavigationFunctionsForPurpose(navigation, 4).isEmpty());
}

TEST_F(RuleQueries, MalformedBlobGivesTheEmptyAnswer)
{
    const QByteArray broken = QByteArray::fromHex("010002");
    EXPECT_TRUE(qdx->ruleInputsWithGroupBaseIds(broken).empty());
    EXPECT_FALSE(qdx->ruleFunctionOutputUserFunctions(broken, 3));
    EXPECT_TRUE(qdx->ruleInputUserFunctions(broken).isEmpty());
    EXPECT_TRUE(qdx->userNavigationFunctionsForPurpose(QByteArray::fromHex("0000"), 3).isEmpty());
}
