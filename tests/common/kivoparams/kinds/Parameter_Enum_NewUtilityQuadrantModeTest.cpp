#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantOutput.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/RelayingParameterSet.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

using Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantMode;
using Kivo::ControlIO::utilityFunctionIdAtPrefix;
using KivoTest::navigationBlob;
using KivoTest::rulePattern;
using KivoTest::rulesWith;
using KivoTest::RelayingParameterSet;
using Kind = KivoQDX::RulePatternKind;
using Pattern = KivoQDX::RulePattern;

namespace {

constexpr uint8_t utilityPrefix = 5;
constexpr uint8_t utilityFunction = 3; // its condition is 256 + 3
constexpr uint8_t utilityPurpose = 3;
constexpr uint16_t active = 256 + utilityFunction;
const QByteArray noRules("", 0); // a null blob would set nothing

// An If pattern of this function unless told otherwise.
Pattern ifPattern(uint16_t input, uint16_t output, uint16_t condition = active)
{
    return rulePattern(Kind::If, output, input, condition);
}

std::string text(const std::vector<Pattern>& patterns)
{
    std::string out;
    for (const Pattern& p : patterns)
        out += std::to_string(p.input) + "->" + std::to_string(p.output) + " if "
            + std::to_string(p.condition.value_or(0)) + "; ";
    return out;
}

// One utility function at prefix 5 with its first quadrant pair: mode 100020
// with output 100021, and the second slot's output 100023 (the sibling).
class QuadrantMode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rules = set->make(0x800008, false);
        navigation = set->make(0x80002A, false);
        navigation->setBlobValue(navigationBlob({{1, {{1, 0, 2}, {utilityFunction, utilityPurpose, utilityPrefix}}}}));
        output = plainOutput(100021);
        sibling = plainOutput(100023);
        mode = set->make<Parameter_Enum_NewUtilityQuadrantMode>(100020, true, utilityPrefix);
        secondMode = set->make<Parameter_Enum_NewUtilityQuadrantMode>(100022, true, utilityPrefix);
        output->setValue(26505);
        sibling->setValue(25600);
    }

    // Plain enums stand in for the slot's outputs: the mode reads only their codes.
    std::shared_ptr<Kivo::Parameter> plainOutput(uint32_t id)
    {
        auto plain = std::make_shared<Kivo::Parameter_Enum>(set->addMetaParameter(KivoTest::sampleDefinition(id, true)));
        set->adopt(plain, utilityPrefix);
        return plain;
    }

    // The blob as the chair's program, then the set's general update.
    void load(const QByteArray& blob)
    {
        rules->setBlobValue(blob);
        set->finaliseAll();
    }

    std::vector<Pattern> patternsOf(const QByteArray& blob) { return KivoQDX::instance().rulePatterns(blob); }

    std::shared_ptr<RelayingParameterSet> set = std::make_shared<RelayingParameterSet>();
    std::shared_ptr<Kivo::Parameter> rules;
    std::shared_ptr<Kivo::Parameter> navigation;
    std::shared_ptr<Kivo::Parameter> output;
    std::shared_ptr<Kivo::Parameter> sibling;
    std::shared_ptr<Parameter_Enum_NewUtilityQuadrantMode> mode;
    std::shared_ptr<Parameter_Enum_NewUtilityQuadrantMode> secondMode;
};

} // namespace

TEST_F(QuadrantMode, ReadsTheModeOfTheSlotsFirstPatternOfThisFunction)
{
    struct Case
    {
        const char* name;
        QByteArray rules;
        uint32_t mode;
    };
    const Case cases[] = {
        {"no rules", noRules, 0},
        {"no pattern of the slot", rulesWith({ifPattern(7994, 26507)}), 0},
        {"ordinary input", rulesWith({ifPattern(7993, 26506)}), 2},
        {"alternate input", rulesWith({ifPattern(7992, 26505)}), 1},
        {"fourth variant", rulesWith({ifPattern(7993, 25603)}), 4},
        {"an output without variants", rulesWith({ifPattern(7992, 16389)}), 0},
        {"another function's condition", rulesWith({ifPattern(7993, 26506, 256 + 4)}), 0},
        {"a simple pattern", rulesWith({rulePattern(Kind::Simple, 26506, 7993)}), 0},
        {"an else pattern", rulesWith({rulePattern(Kind::Else, 26506, 7993, std::nullopt, {active})}), 0},
        {"a blob the rules functions cannot read", QByteArray::fromHex("0100"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.rules);
        EXPECT_EQ(mode->currentItemValue(), c.mode) << text(patternsOf(c.rules));
    }
}

TEST_F(QuadrantMode, TheFirstMatchingPatternInTheBlobsOrderWins)
{
    const QByteArray rules = rulesWith({ifPattern(7992, 26505), ifPattern(7993, 26507)});
    const std::vector<Pattern> all = patternsOf(rules);
    ASSERT_EQ(all.size(), 2u);
    load(rules);
    ASSERT_EQ(mode->quadrantPatterns().size(), 2u);
    EXPECT_EQ(mode->firstPatternOutput(), all.front().output);
    EXPECT_EQ(mode->currentItemValue(), all.front().output == 26505 ? 1u : 3u) << text(all);
}

TEST_F(QuadrantMode, TheLastUtilityFunctionAtThePrefixGivesTheCondition)
{
    navigation->setBlobValue(navigationBlob({{1, {{3, utilityPurpose, utilityPrefix}}},
                                             {2, {{7, utilityPurpose, utilityPrefix}, {8, 0, utilityPrefix}}}}));
    EXPECT_EQ(utilityFunctionIdAtPrefix(*set, utilityPrefix), 7);
    EXPECT_EQ(utilityFunctionIdAtPrefix(*set, 6), 0);

    load(rulesWith({ifPattern(7993, 26506, 256 + 3), ifPattern(7992, 26507, 256 + 7)}));
    EXPECT_EQ(mode->currentItemValue(), 3u);
}

TEST_F(QuadrantMode, ChoosingAModeRewritesTheSlotsPatternOnTheInputItNeeds)
{
    struct Case
    {
        const char* name;
        uint32_t code;        // of the slot's output
        uint32_t siblingCode; // of the pair's second slot
        uint32_t chosen;
        std::optional<Pattern> written; // none: the slot's patterns are only dropped
    };
    const Case cases[] = {
        {"mode 1 takes the alternate input", 26505, 25600, 1, ifPattern(7992, 26505)},
        {"mode 2 takes the ordinary input", 26505, 25600, 2, ifPattern(7993, 26506)},
        {"without a second output the first slot takes the alternate input", 26505, 0, 2, ifPattern(7992, 26506)},
        {"mode 3 of a seating motion", 25600, 25600, 3, ifPattern(7993, 25602)},
        {"a mode the output has no variant of", 65536, 25600, 1, std::nullopt},
        {"mode 0", 26505, 25600, 0, std::nullopt},
    };
    const Pattern kept = ifPattern(7994, 26513);       // the second slot's
    const Pattern otherFunction = ifPattern(7993, 26507, 256 + 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output->setValue(int(c.code));
        sibling->setValue(int(c.siblingCode));
        load(rulesWith({ifPattern(7992, 26508), kept, otherFunction}));
        ASSERT_EQ(mode->currentItemValue(), 4u);

        mode->setValue(int(c.chosen));
        std::vector<Pattern> expected{kept, otherFunction};
        if (c.written)
            expected.push_back(*c.written);
        std::vector<Pattern> after = patternsOf(rules->blobValue());
        std::sort(after.begin(), after.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected) << text(after);
        // The value comes back from the blob.
        EXPECT_EQ(mode->currentItemValue(), c.written ? c.chosen : 0u);
    }
}

TEST_F(QuadrantMode, TheSecondSlotHasOnlyItsOneInput)
{
    sibling->setValue(26505);
    load(noRules);
    for (uint32_t chosen : {1u, 2u}) {
        SCOPED_TRACE(chosen);
        secondMode->setValue(int(chosen));
        const std::vector<Pattern> after = patternsOf(rules->blobValue());
        ASSERT_EQ(after.size(), 1u) << text(after);
        EXPECT_EQ(after.front(), ifPattern(7994, uint16_t(26505 + chosen - 1)));
        EXPECT_EQ(secondMode->currentItemValue(), chosen);
    }
}

TEST_F(QuadrantMode, AFailedEditNeverEmptiesTheRulesBlob)
{
    // A blob the rules functions cannot read: the edits fail and it stays.
    const QByteArray unreadable = QByteArray::fromHex("0100");
    load(unreadable);
    {
        LogCapture log;
        mode->setValue(2);
        EXPECT_EQ(rules->blobValue(), unreadable);
        EXPECT_FALSE(log.messages(QtWarningMsg).isEmpty());
    }

    // Every statement interrupted: the running blob is kept, the mode too.
    const QByteArray good = rulesWith({ifPattern(7993, 26506), ifPattern(7994, 26513)});
    load(good);
    ASSERT_EQ(mode->currentItemValue(), 2u);
    {
        LogCapture log;
        KivoTest::StepInterrupter interrupted(KivoQDX::instance());
        mode->setValue(1);
        EXPECT_EQ(rules->blobValue(), good);
        // The drop and the add, each named.
        EXPECT_EQ(log.messages(QtWarningMsg).filter(QStringLiteral("doSetWordValueHook")).size(), 2);
    }
    EXPECT_EQ(mode->currentItemValue(), 2u);
}

TEST_F(QuadrantMode, ShownWhenItsOutputCanTakeAMode)
{
    const auto stored = set->make(401, false, utilityPrefix);
    struct Case
    {
        const char* name;
        QByteArray rules;
        uint32_t storedCode;
        bool shown;
    };
    const Case cases[] = {
        {"a pattern to a variant", rulesWith({ifPattern(7993, 26506)}), 0, true},
        {"a pattern to an output without variants", rulesWith({ifPattern(7992, 16389)}), 26505, false},
        {"no pattern, the stored output has variants", noRules, 26505, true},
        {"no pattern, the stored output has none", noRules, 65536, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stored->setValue(int(c.storedCode));
        load(c.rules);
        EXPECT_EQ(mode->isShown(), c.shown);
        EXPECT_EQ(mode->property(Kivo::ParameterPropertyRole::Hidden).toBool(), !c.shown);
    }
}

TEST(QuadrantModeAlone, WithoutASetNothingHappens)
{
    Parameter_Enum_NewUtilityQuadrantMode detached(
        std::make_shared<Kivo::Store::MetaParameter>(nullptr, KivoTest::sampleDefinition(100020, true)));
    detached.setValue(2);
    detached.update(nullptr, nullptr);
    EXPECT_TRUE(detached.quadrantPatterns().empty());
    EXPECT_FALSE(detached.firstPatternOutput());
    EXPECT_FALSE(detached.isShown());
}
