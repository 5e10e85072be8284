/*
 * These tests choose limits on an actuator channel and check the patterns this leaves in the rules
 * blob, the value read back from them and the stored limits behind them. They work on one
 * parameter set that the fixture fills: a choice goes in through the applied-limits parameter, the
 * polarity or the control mode through stored parameters, and the result is decoded from the blob
 * again. Other tests write the blob directly and expect the choice to follow it. The channels
 * share that blob, so an unrelated pattern is kept in it to show that edits leave foreign rules
 * alone.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_ActuatorAppliedLimits.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorAngleLimit.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorLinearLimit.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using Kivo::Parameter_Enum_ActuatorAppliedLimits;
using Kivo::Parameter_Q1516_ActuatorLimit;
using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::Validity;
using KivoTest::rulePattern;
using KivoTest::rulesWith;
using Kind = KivoQDX::RulePatternKind;
using Pattern = KivoQDX::RulePattern;

namespace {

constexpr uint8_t angleChannel = 2;
constexpr uint8_t linearChannel = 15;

PId stored(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, false);
}

PId derived(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, true);
}

// Takes the input first, while rulePattern takes the output first: simple(950, 1027) means that
// input 950 drives output 1027.
Pattern simple(uint16_t input, uint16_t output)
{
    return rulePattern(Kind::Simple, output, input);
}

// Sorting makes the comparison independent of the order in which patterns stand in the blob; the
// text form makes a mismatch readable.
std::string sortedText(std::vector<Pattern> patterns)
{
    std::sort(patterns.begin(), patterns.end());
    return KivoTest::patternsText(patterns);
}

// A program with the position NAPIs and two actuator channels: 2 controlled
// by angle and 15 by linear travel, both with crossed polarity (0); a
// control-I/O pattern of channel 1 stands for the rest of the rules.
class ActuatorLimits : public ::testing::Test
{
protected:
    ActuatorLimits()
        : navigation({{1, 0x01, {KivoTest::functionOf(1, Enums::Purpose_Drive, 1)}}}, KivoTest::Navigation::Flexible,
                     {{KivoComms::Blobs::NapiName(30), 2}})
        , set(navigation.set)
    {
        // Held to the end of the constructor, so the additions and the first writes below all
        // happen within its lifetime.
        const Util::UniqueUpdater finaliser = set->uniqueFinaliser();
        for (uint8_t channel : {angleChannel, linearChannel}) {
            // The navigation set may already hold some of these ids, so each is looked up before
            // it is added.
            for (PId id : {stored(690, channel), stored(694, channel), stored(760, channel), stored(761, channel),
                           derived(100200, channel), derived(100201, channel), derived(100202, channel),
                           derived(100203, channel), derived(100204, channel)})
                if (!set->findParameter(id)) {
                    EXPECT_TRUE(set->addParameterById(id)) << id.baseId();
                }
        }
        // In these tests 690 holds the control mode of a channel: 1 is angle, 2 is switch and 3 is
        // linear.
        at(stored(690, angleChannel))->setWordValue(ScalarValue::fromRaw(1));
        at(stored(690, linearChannel))->setWordValue(ScalarValue::fromRaw(3));
        rules()->setBlobValue(rulesWith({other}));
    }

    // A missing parameter is recorded as a non-fatal failure and null is returned. The casts in
    // applied() and limit() pass that null on, and they also give null for a parameter of another
    // type.
    std::shared_ptr<Kivo::Parameter> at(PId id) const
    {
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(id);
        if (!parameter)
            ADD_FAILURE() << "no parameter " << id.baseId() << " at " << int(id.prefix());
        return parameter;
    }
    // The blob sits at prefix 1 whatever the channel, so both channels edit the same rules.
    std::shared_ptr<Kivo::Parameter> rules() const { return at(stored(0x800008, 1)); }
    std::shared_ptr<Parameter_Enum_ActuatorAppliedLimits> applied(uint8_t channel) const
    {
        return std::dynamic_pointer_cast<Parameter_Enum_ActuatorAppliedLimits>(at(derived(100200, channel)));
    }
    std::shared_ptr<Parameter_Q1516_ActuatorLimit> limit(uint32_t id, uint8_t channel) const
    {
        return std::dynamic_pointer_cast<Parameter_Q1516_ActuatorLimit>(at(derived(id, channel)));
    }
    // The rules' patterns but the control-I/O one.
    std::string limitPatternsOfBlob() const
    {
        // Decodes the blob afresh on each call, so expectations see what was really stored and not
        // a value that some parameter remembers.
        std::vector<Pattern> patterns = KivoQDX::instance().rulePatterns(rules()->blobValue());
        patterns.erase(std::remove(patterns.begin(), patterns.end(), other), patterns.end());
        return sortedText(patterns);
    }
    // The blob as the chair's program, then the set's general update.
    void load(std::vector<Pattern> patterns)
    {
        // Appended last, so a test's patterns come first in the blob; with an empty list the
        // control-I/O pattern stands alone.
        patterns.push_back(other);
        rules()->setBlobValue(rulesWith(patterns));
    }

    const Pattern other = simple(1024, 4096);
    // Must stay declared before set: members are initialised in declaration order, and set is
    // taken from navigation.set.
    KivoTest::NavigationSet navigation;
    std::shared_ptr<Kivo::ParameterSet> set;
};

} // namespace

TEST_F(ActuatorLimits, TheFactoryMakesTheKinds)
{
    EXPECT_TRUE(applied(angleChannel));
    EXPECT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Q1516_ActuatorAngleLimit>(at(derived(100203, angleChannel))));
    EXPECT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Q1516_ActuatorLinearLimit>(at(derived(100202, linearChannel))));
}

TEST_F(ActuatorLimits, ChoosingTheLimitsWritesOnePatternPerLimitByPolarity)
{
    struct Case
    {
        const char* name;
        uint8_t channel;
        uint32_t polarity;
        uint32_t value;
        std::vector<Pattern> patterns;
    };
    // Bit 0 of the value is the first limit and bit 1 the second, so 3 is both. Channel 2 has
    // inputs 950 and 951 and outputs 1026 and 1027. Polarity 1 pairs them in order, polarity 0
    // swaps the outputs: the first limit alone gives 950 to 1027 when crossed and would give 950
    // to 1026 when parallel.
    const Case cases[] = {
        {"first limit, crossed", angleChannel, 0, 1, {simple(950, 1027)}},
        {"second limit, crossed", angleChannel, 0, 2, {simple(951, 1026)}},
        {"both, parallel", angleChannel, 1, 3, {simple(950, 1026), simple(951, 1027)}},
        {"none", angleChannel, 1, 0, {}},
        {"channel 15, both, parallel", linearChannel, 1, 3, {simple(976, 2160), simple(977, 2161)}},
        {"channel 15, first limit, crossed", linearChannel, 0, 1, {simple(976, 2161)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load({});
        // Written while the blob has no limit patterns, so the patterns compared below stem from
        // the two choices that follow.
        at(stored(694, c.channel))->setWordValue(ScalarValue::fromRaw(int32_t(c.polarity)));
        // Both limits first: the new choice replaces the channel's patterns.
        applied(c.channel)->setValue(3);
        // For value 2 with crossed polarity the step from 3 has to remove 950 to 1027 and keep 951
        // to 1026; for value 0 both have to go.
        applied(c.channel)->setValue(int(c.value));
        EXPECT_EQ(limitPatternsOfBlob(), sortedText(c.patterns));
        EXPECT_EQ(applied(c.channel)->currentItemValue(), c.value);
        EXPECT_EQ(applied(c.channel)->validity(), Validity::Valid);
    }
    // The rest of the rules stays.
    EXPECT_EQ(KivoQDX::instance().rulePatterns(rules()->blobValue()).front(), other);
}

TEST_F(ActuatorLimits, TheValueFollowsTheChannelsPatternsAndTheirFitWithThePolarity)
{
    struct Case
    {
        const char* name;
        std::vector<Pattern> patterns;
        uint32_t value;
        Validity validity;
    };
    // All cases run with polarity 0. Value and validity are separate answers: 951 to 1027 still
    // reads as the second limit, but the pairing is the parallel one, so the validity is None. A
    // foreign input on output 1026 reads as 1, also with None. The if pattern has the input and
    // output of the valid first case and still does not count, because of its kind.
    const Case cases[] = {
        {"no pattern", {}, 0, Validity::Valid},
        {"first input, crossed", {simple(950, 1027)}, 1, Validity::Valid},
        {"second input, crossed", {simple(951, 1026)}, 2, Validity::Valid},
        {"second input on the parallel output", {simple(951, 1027)}, 2, Validity::None},
        {"both", {simple(950, 1027), simple(951, 1026)}, 3, Validity::Valid},
        {"another limit input to this channel's output", {simple(952, 1026)}, 1, Validity::None},
        {"another channel's pattern", {simple(952, 1028)}, 0, Validity::Valid},
        {"an if pattern", {rulePattern(Kind::If, 1027, 950, 259)}, 0, Validity::Valid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.patterns);
        // load() touches nothing but the blob, so the value must have followed the rules by
        // itself.
        EXPECT_EQ(applied(angleChannel)->currentItemValue(), c.value);
        EXPECT_EQ(applied(angleChannel)->evaluateValidity(set.get()), c.validity);
    }
}

TEST_F(ActuatorLimits, APolarityChangeRewritesThePatternsAndASwitchChannelGoesBackToTheDefault)
{
    applied(angleChannel)->setValue(1);
    ASSERT_EQ(limitPatternsOfBlob(), sortedText({simple(950, 1027)}));
    at(stored(694, angleChannel))->setWordValue(ScalarValue::fromRaw(1));
    EXPECT_EQ(limitPatternsOfBlob(), sortedText({simple(950, 1026)}));
    EXPECT_EQ(applied(angleChannel)->validity(), Validity::Valid);

    applied(angleChannel)->setValue(3);
    // Switch mode. The choice was 3 just before, so falling back to the default 1 is a visible
    // change; the polarity is still 1 from above, hence 950 to 1026 and not 1027.
    at(stored(690, angleChannel))->setWordValue(ScalarValue::fromRaw(2));
    // The sample's default is the first limit.
    ASSERT_EQ(applied(angleChannel)->metaData().defaultValue.toUInt(), 1u);
    EXPECT_EQ(applied(angleChannel)->currentItemValue(), 1u);
    EXPECT_EQ(limitPatternsOfBlob(), sortedText({simple(950, 1026)}));
    // The limits of a switch channel are not shown.
    EXPECT_TRUE(at(derived(100201, angleChannel))->property(Kivo::ParameterPropertyRole::Hidden).toBool());
}

TEST_F(ActuatorLimits, LimitsWriteTheirStoredLimitAndResetWhenTheAppliedLimitsDropThem)
{
    const auto first = limit(100201, angleChannel);
    const auto second = limit(100203, angleChannel);
    // Both limits are applied before they get values, since a limit that is not applied goes back
    // to its default, as shown further down.
    applied(angleChannel)->setValue(3);
    first->setValue(10.0);
    second->setValue(20.0);
    EXPECT_EQ(at(stored(760, angleChannel))->wordValue(), first->wordValue());
    EXPECT_EQ(at(stored(761, angleChannel))->wordValue(), second->wordValue());
    EXPECT_TRUE(first->property(Kivo::ParameterPropertyRole::Dirty).toBool());
    // The linear limits of an angle channel write nothing.
    const ScalarValue kept = at(stored(760, angleChannel))->wordValue();
    // Had this linear limit been written, it would have replaced the 10 degrees that 760 holds
    // from the first angle limit.
    limit(100202, angleChannel)->setValue(100.0);
    EXPECT_EQ(at(stored(760, angleChannel))->wordValue(), kept);

    // From 3 to 1 drops the second limit alone: its value and the stored 761 both return to the
    // default and it is hidden, while the first keeps its 10.0.
    applied(angleChannel)->setValue(1);
    EXPECT_EQ(first->wordValue(), Parameter_Q1516_ActuatorLimit::fromDisplayDouble(first.get(), 10.0));
    EXPECT_EQ(second->wordValue(), second->metaData().defaultValue);
    EXPECT_EQ(at(stored(761, angleChannel))->wordValue(), second->metaData().defaultValue);
    EXPECT_FALSE(first->property(Kivo::ParameterPropertyRole::Hidden).toBool());
    EXPECT_TRUE(second->property(Kivo::ParameterPropertyRole::Hidden).toBool());

    // Back to angle control: both limits start from their defaults.
    first->setValue(10.0);
    // Leaves angle control and returns to it; the 10.0 set just before must not survive the round
    // trip, neither in the limit nor in 760.
    at(stored(690, angleChannel))->setWordValue(ScalarValue::fromRaw(3));
    at(stored(690, angleChannel))->setWordValue(ScalarValue::fromRaw(1));
    EXPECT_EQ(first->wordValue(), first->metaData().defaultValue);
    EXPECT_EQ(at(stored(760, angleChannel))->wordValue(), first->metaData().defaultValue);
}

TEST_F(ActuatorLimits, ALimitIsOutOfRangeOnlyWhileItIsApplied)
{
    const auto first = limit(100201, angleChannel);
    // Both candidates are passed to validateValue and never set, so the same two words can be
    // judged under each choice.
    const ScalarValue tooFar = Parameter_Q1516_ActuatorLimit::fromDisplayDouble(first.get(), 120.0);
    const ScalarValue inRange = Parameter_Q1516_ActuatorLimit::fromDisplayDouble(first.get(), 45.0);
    struct Case
    {
        uint32_t applied;
        Validity tooFar;
    };
    // Choices 1 and 3 contain bit 0, the first limit, so its range counts; 2 and 0 do not, and
    // 120.0 passes as Valid.
    for (const Case& c : {Case{1, Validity::OutOfRange}, Case{3, Validity::OutOfRange}, Case{2, Validity::Valid},
                          Case{0, Validity::Valid}}) {
        SCOPED_TRACE(c.applied);
        applied(angleChannel)->setValue(int(c.applied));
        EXPECT_EQ(first->validateValue(set.get(), tooFar), c.tooFar);
        EXPECT_EQ(first->validateValue(set.get(), inRange), Validity::Valid);
    }
    // Without a set even a value within the range is Orphan.
    EXPECT_EQ(first->validateValue(nullptr, inRange), Validity::Orphan);
    // An angle id on a linear kind's list is no limit of that kind.
    EXPECT_EQ(limit(100202, linearChannel)->validateValue(set.get(), inRange), Validity::Valid);
}

TEST_F(ActuatorLimits, AFailedRulesEditKeepsTheBlobAndTheShownValue)
{
    applied(angleChannel)->setValue(1);
    const QByteArray before = rules()->blobValue();
    // Starts after the successful first choice, so the count below covers the interrupted edit and
    // not the setup.
    LogCapture log;
    {
        // The inner block bounds the interruption: the edit to 2 fails inside it, and the checks
        // afterwards run with the codec working again.
        KivoTest::StepInterrupter interrupted(KivoQDX::instance());
        applied(angleChannel)->setValue(2);
    }
    EXPECT_EQ(rules()->blobValue(), before);
    EXPECT_EQ(log.count(QStringLiteral("applyLimits")), 1);
    // The value still tells what the blob applies.
    EXPECT_EQ(applied(angleChannel)->currentItemValue(), 1u);
    EXPECT_EQ(applied(angleChannel)->wordValue(), ScalarValue::fromRaw(1));
    EXPECT_EQ(applied(angleChannel)->evaluateValidity(set.get()), Validity::Valid);
}

TEST(ActuatorLimitsAlone, WithoutASetNothingIsWritten)
{
    Parameter_Enum_ActuatorAppliedLimits detached(
        std::make_shared<Kivo::Store::MetaParameter>(nullptr, KivoTest::sampleDefinition(100200, true)));
    // The prefix is the channel, so this is a valid channel 2 parameter that lacks nothing but a
    // set.
    detached.setPrefix(2);
    detached.setValue(1);
    detached.update(nullptr, nullptr);
    EXPECT_TRUE(detached.limitPatterns().empty());
    EXPECT_FALSE(detached.hasWordValue());
    EXPECT_EQ(Kivo::actuatorLimitInputs(12), std::nullopt);
    // Outputs go up by two per channel from 1026 at channel 2: 1026 + 2 * 10 = 1046. Channel 15
    // does not continue this row (it would be 1052), the cases above expect 2160. Channel 12 thus
    // has outputs although it has no limit inputs.
    EXPECT_EQ(Kivo::actuatorLimitOutputs(12), std::make_pair(uint16_t(1046), uint16_t(1047)));
}
