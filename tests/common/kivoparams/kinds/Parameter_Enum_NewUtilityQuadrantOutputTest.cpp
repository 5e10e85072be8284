#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantOutput.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::Validity;
using Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput;
using KivoTest::rulePattern;
using KivoTest::rulesWith;
using Kind = KivoQDX::RulePatternKind;
using Pattern = KivoQDX::RulePattern;

namespace {

constexpr uint8_t utilityPrefix = 2;
constexpr uint8_t utilityFunction = 3;
constexpr uint16_t active = 256 + utilityFunction;

Pattern ifPattern(uint16_t input, uint16_t output, uint16_t condition = active)
{
    return rulePattern(Kind::If, output, input, condition);
}

std::string sortedText(std::vector<Pattern> patterns)
{
    std::sort(patterns.begin(), patterns.end());
    return KivoTest::patternsText(patterns);
}

// A drive function and, at prefix 2, utility function 3 with its first
// quadrant pair: outputs 100021 (stored code 401) and 100023 (403).
class QuadrantOutput : public ::testing::Test
{
protected:
    QuadrantOutput()
        : navigation({{1, 0x01,
                       {KivoTest::functionOf(1, Enums::Purpose_Drive, 1),
                        KivoTest::functionOf(utilityFunction, Enums::Purpose_Utility, utilityPrefix)}}})
        , set(navigation.set)
    {
        const Util::UniqueUpdater finaliser = set->uniqueFinaliser();
        for (PId id : {PId(401, utilityPrefix, false), PId(403, utilityPrefix, false), PId(100020, utilityPrefix, true),
                       PId(100021, utilityPrefix, true), PId(100022, utilityPrefix, true),
                       PId(100023, utilityPrefix, true)})
            if (!set->findParameter(id)) {
                EXPECT_TRUE(set->addParameterById(id)) << id.baseId();
            }
        rules()->setBlobValue(rulesWith({other}));
    }

    std::shared_ptr<Kivo::Parameter> at(PId id) const
    {
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(id);
        if (!parameter)
            ADD_FAILURE() << "no parameter " << id.baseId();
        return parameter;
    }
    std::shared_ptr<Kivo::Parameter> rules() const { return at(PId(0x800008, 1, false)); }
    std::shared_ptr<Parameter_Enum_NewUtilityQuadrantOutput> output(uint32_t id) const
    {
        return std::dynamic_pointer_cast<Parameter_Enum_NewUtilityQuadrantOutput>(at(PId(id, utilityPrefix, true)));
    }
    std::shared_ptr<Kivo::Parameter> code(uint32_t id) const { return at(PId(id, utilityPrefix, false)); }
    void setCode(uint32_t id, int32_t value) const { code(id)->setWordValue(ScalarValue::fromRaw(value)); }
    // The rules' patterns but the one of another function.
    std::string slotPatterns() const
    {
        std::vector<Pattern> patterns = KivoQDX::instance().rulePatterns(rules()->blobValue());
        patterns.erase(std::remove(patterns.begin(), patterns.end(), other), patterns.end());
        return sortedText(patterns);
    }
    void load(std::vector<Pattern> patterns)
    {
        patterns.push_back(other);
        rules()->setBlobValue(rulesWith(patterns));
    }

    const Pattern other = ifPattern(7993, 26506, 256 + 9);
    KivoTest::NavigationSet navigation;
    std::shared_ptr<Kivo::ParameterSet> set;
};

} // namespace

TEST_F(QuadrantOutput, ChoosingAnOutputWritesItsPatternAndItsStoredCode)
{
    struct Case
    {
        const char* name;
        int32_t partner; // chosen first for 100023
        int32_t chosen;
        std::vector<Pattern> patterns;
        Validity validity;
    };
    // Offered here: 0, the lighting and switched outputs 65552..65555, 65536 and 65537.
    const Case cases[] = {
        {"the second slot idle: the alternate input", 0, 65552, {ifPattern(7992, 28678)}, Validity::Valid},
        {"the second slot driving: the ordinary input", 65537, 65552,
         {ifPattern(7993, 28678), ifPattern(7994, 16390)}, Validity::Valid},
        // (not offered while the second slot drives)
        {"an output that always takes the alternate input", 65537, 65536,
         {ifPattern(7992, 16389), ifPattern(7994, 16390)}, Validity::OutOfRange},
        {"a code with variants keeps its pattern's mode", 65537, 26505,
         {ifPattern(7993, 26506), ifPattern(7994, 16390)}, Validity::OutOfRange},
        {"none", 0, 0, {}, Validity::Valid},
        {"an output the table does not know", 0, 12345, {}, Validity::OutOfRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({ifPattern(7993, 26506)});
        setCode(401, 26505);
        output(100023)->setValue(int(c.partner));
        output(100021)->setValue(int(c.chosen));
        EXPECT_EQ(slotPatterns(), sortedText(c.patterns));
        EXPECT_EQ(code(401)->wordValue().toUInt(), uint32_t(c.chosen));
        EXPECT_EQ(output(100021)->wordValue().toUInt(), uint32_t(c.chosen));
        EXPECT_EQ(output(100021)->evaluateValidity(set.get()), c.validity);
    }
    // The other function's pattern stays.
    EXPECT_EQ(KivoQDX::instance().rulePatterns(rules()->blobValue()).front(), other);
}

TEST_F(QuadrantOutput, ThePartnerStartingToDriveMovesTheFirstSlotToItsOrdinaryInput)
{
    output(100021)->setValue(26505);
    ASSERT_EQ(slotPatterns(), sortedText({ifPattern(7992, 26508)}));
    output(100023)->setValue(65537);
    EXPECT_EQ(slotPatterns(), sortedText({ifPattern(7993, 26508), ifPattern(7994, 16390)}));
    output(100023)->setValue(0);
    EXPECT_EQ(slotPatterns(), sortedText({ifPattern(7992, 26508)}));
    EXPECT_EQ(output(100021)->wordValue().toUInt(), 26505u);
}

TEST_F(QuadrantOutput, TheValueFollowsThePatternOfThisFunctionOrElseTheStoredCode)
{
    struct Case
    {
        const char* name;
        std::vector<Pattern> patterns;
        int32_t storedCode;
        int32_t value;
        Validity validity;
    };
    const Case cases[] = {
        {"pattern and code agree", {ifPattern(7992, 16389)}, 65536, 65536, Validity::Valid},
        {"a lighting output", {ifPattern(7993, 28678)}, 65552, 65552, Validity::Valid},
        {"the code disagrees", {ifPattern(7992, 16389)}, 0, 65536, Validity::None},
        {"another function's pattern", {ifPattern(7992, 16389, 256 + 4)}, 0, 0, Validity::Valid},
        {"an output without a code", {ifPattern(7992, 28000)}, 0, -1, Validity::OutOfRange},
        {"no pattern, a code", {}, 65536, 65536, Validity::None},
        {"no pattern, no code", {}, 0, 0, Validity::Valid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setCode(401, c.storedCode);
        load(c.patterns);
        EXPECT_EQ(output(100021)->wordValue().raw(), c.value);
        EXPECT_EQ(output(100021)->evaluateValidity(set.get()), c.validity);
    }
}

TEST_F(QuadrantOutput, AFailedRulesEditKeepsTheBlobAndTheStoredCode)
{
    load({ifPattern(7992, 16389)});
    setCode(401, 65536);
    const QByteArray before = rules()->blobValue();
    LogCapture log;
    {
        KivoTest::StepInterrupter interrupted(KivoQDX::instance());
        output(100021)->setValue(65537);
    }
    EXPECT_EQ(rules()->blobValue(), before);
    EXPECT_EQ(code(401)->wordValue().toUInt(), 65536u);
    EXPECT_EQ(output(100021)->wordValue().toUInt(), 65536u);
    EXPECT_EQ(log.count(QStringLiteral("Parameter_Enum_NewUtilityQuadrantOutput::doSetWordValueHook")), 1);
}
