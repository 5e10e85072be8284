/*
 * Checks the limits a parameter set reports for its parameters, the clamping of values onto those
 * limits and the packing of mode-dependent defaults. A typical test defines ranges and steps, puts
 * values, calls finalise and then asks for a maximum or minimum. The limit comes back as a status
 * and an out value: 2 goes with a computed limit, 4 with no limit to be had and 6 with a parameter
 * of a different set. Where a bound needs factory values, a fake owner supplies them and must be
 * attached to the set.
 */
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "tests/common/kivoparams/set/FakeParameterSetOwner.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

using Kivo::PId;
using Kivo::ScalarValue;

namespace {

PId stored(uint32_t id, uint8_t prefix = 1)
{
    // The last argument separates stored ids from virtual ones; the same number with true there is
    // a different id.
    return PId(id, prefix, false);
}

// Preloaded into the out value before each query, so a call that reports no limit but still writes
// one is caught.
const ScalarValue untouched = ScalarValue::fromRaw(0x7777);

struct Limit
{
    int32_t status;
    ScalarValue value;
};

Limit maximumOf(const Kivo::ParameterSet& set, const Kivo::Parameter& parameter)
{
    Limit limit{0, untouched};
    limit.status = set.maximumFor(parameter, limit.value);
    return limit;
}

Limit minimumOf(const Kivo::ParameterSet& set, const Kivo::Parameter& parameter)
{
    Limit limit{0, untouched};
    limit.status = set.minimumFor(parameter, limit.value);
    return limit;
}

} // namespace

TEST(ParameterSetLimits, NeighbourPartnersNarrowByTheirStep)
{
    {
        KivoTest::MeasuredSet m;
        m.define(stored(71), 0.0, 100.0, 0.1);
        const auto p70 = m.put(stored(70), 1.0);
        m.put(stored(71), 5.0);
        m.set->finalise();
        const Limit limit = maximumOf(*m.set, *p70);
        EXPECT_EQ(limit.status, 2);
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(4.9));
    }
    {
        KivoTest::MeasuredSet m;
        m.define(stored(70), 0.0, 100.0, 0.5);
        m.put(stored(70), 2.0);
        const auto p71 = m.put(stored(71), 3.0);
        m.set->finalise();
        const Limit limit = minimumOf(*m.set, *p71);
        EXPECT_EQ(limit.status, 2);
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(2.5));
    }
    {
        KivoTest::MeasuredSet m; // partner missing, then present but not validated
        const auto p70 = m.put(stored(70), 1.0);
        m.set->finalise();
        Limit limit = maximumOf(*m.set, *p70);
        EXPECT_EQ(limit.status, 4);
        EXPECT_EQ(limit.value, untouched);
        const auto unvalidated = KivoTest::makeTestParameter(m.define(stored(71), 0.0, 100.0, 0.1), 1);
        // Set before the parameter joins the set, so finalise meets it in this state.
        unvalidated->validation = Kivo::Validity::Unvalidated;
        unvalidated->setWordValue(ScalarValue::fromDouble(5.0));
        ASSERT_TRUE(m.set->add(unvalidated));
        m.set->finalise();
        // Guards the check below: had finalise validated the partner, status 4 would no longer be
        // the right expectation.
        ASSERT_TRUE(unvalidated->isUnvalidated());
        limit = maximumOf(*m.set, *p70);
        EXPECT_EQ(limit.status, 4);
        EXPECT_EQ(limit.value, untouched);
    }
}

TEST(ParameterSetLimits, EachNeighbourRuleReadsItsOwnPartner)
{
    // Every partner present, each at a value of its own: a rule that read
    // another neighbour would give another limit.
    const std::vector<uint32_t> neighbours{70, 71, 72, 73, 74, 92, 93, 94};
    // Gives 10 to 14 for ids 70 to 74 and 32 to 34 for 92 to 94, so no two partners can be
    // confused.
    const auto valueOf = [](uint32_t id) { return double(id) - 60.0; };
    const struct
    {
        // The parameter whose limit is asked for; 93 is listed twice because its maximum follows
        // 94 and its minimum 92.
        uint32_t id;
        bool maximum;
        uint32_t partner;
    } rows[] = {
        {70, true, 71},  {72, true, 73},  {74, true, 72},  {92, true, 93},  {93, true, 94},
        {71, false, 70}, {72, false, 74}, {73, false, 72}, {93, false, 92}, {94, false, 93},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.id << (row.maximum ? " maximum" : " minimum"));
        KivoTest::MeasuredSet m;
        std::map<uint32_t, std::shared_ptr<KivoTest::TestParameter>> put;
        for (uint32_t id : neighbours) {
            m.define(stored(id), 0.0, 100.0, 0.5);
            put[id] = m.put(stored(id), valueOf(id));
        }
        m.set->finalise();
        const Limit limit = row.maximum ? maximumOf(*m.set, *put[row.id]) : minimumOf(*m.set, *put[row.id]);
        EXPECT_EQ(limit.status, 2);
        // For the maximum of 74 the partner 72 holds 12, so the limit is 11.5. That lies below the
        // 14 that 74 itself holds: the parameter's own value plays no part.
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(valueOf(row.partner) + (row.maximum ? -0.5 : 0.5)));
    }
}

// The selector 139 decides which speed divides 0.05: at 1 it is 142, giving 0.05 / 2 = 0.025, and
// at 0 it is 110, giving 0.05 / 4 = 0.0125. A chosen speed of 0 cannot divide, so the result is
// status 4 with the out value untouched.
TEST(ParameterSetLimits, SpeedRatioMinimumWithoutTheRatioParameter)
{
    struct Case
    {
        double selector;
        double forward; // (142, 1)
        double reverse; // (110, 1)
        int32_t status;
        double limit;
    };
    for (const Case c : {Case{1.0, 2.0, 4.0, 2, 0.025}, Case{0.0, 2.0, 4.0, 2, 0.0125}, Case{1.0, 0.0, 4.0, 4, 0.0}}) {
        KivoTest::MeasuredSet m;
        const auto p111 = m.put(stored(111), 1.0);
        m.put(stored(139), c.selector);
        m.put(stored(142), c.forward);
        m.put(stored(110), c.reverse);
        m.set->finalise();
        const Limit limit = minimumOf(*m.set, *p111);
        EXPECT_EQ(limit.status, c.status) << c.selector << " " << c.forward;
        EXPECT_EQ(limit.value, c.status == 2 ? ScalarValue::fromDouble(c.limit) : untouched);
    }
}

TEST(ParameterSetLimits, SpeedRatioRulesOfAnotherPrefixReadTheirNeighboursAtPrefixOne)
{
    // A drive function at prefix 2: its own 175 and 142 are not the ones read.
    {
        KivoTest::MeasuredSet m;
        // These prefix 2 values are decoys. The minimum of 111 is 175 over 142 at prefix 1, 1 / 2
        // = 0.5; the function's own pair would give 3 / 8. The maximum of 175 is likewise the 2.0
        // of 142 at prefix 1, not the 8.0 at prefix 2.
        const auto p111 = m.put(stored(111, 2), 1.0);
        const auto p175 = m.put(stored(175, 2), 3.0);
        m.put(stored(142, 2), 8.0);
        m.put(stored(175), 1.0);
        m.put(stored(142), 2.0);
        m.put(stored(110), 4.0);
        m.set->finalise();
        Limit limit = minimumOf(*m.set, *p111);
        EXPECT_EQ(limit.status, 2);
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(0.5));
        limit = maximumOf(*m.set, *p175);
        EXPECT_EQ(limit.status, 2);
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(2.0));
    }
    {
        // Without 176 the selector at the function's own prefix picks 144 over 112.
        KivoTest::MeasuredSet m;
        const auto p113 = m.put(stored(113, 2), 1.0);
        m.put(stored(139, 2), 1.0);
        // The selector at prefix 1 disagrees on purpose: reading it would pick 112 and give 0.05 /
        // 4 = 0.0125 instead of 0.05 / 2 = 0.025.
        m.put(stored(139), 0.0);
        m.put(stored(144), 2.0);
        m.put(stored(112), 4.0);
        m.set->finalise();
        const Limit limit = minimumOf(*m.set, *p113);
        EXPECT_EQ(limit.status, 2);
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(0.025));
    }
}

// The bound is the current value of the constraint parameter, 40, taken as it is with no step off,
// and not the 100 of the definition. While that parameter is missing the query does not fall back
// to the definition but returns status 4.
TEST(ParameterSetLimits, ConstraintParameterBoundsTheLimitAndItsAbsenceGivesNone)
{
    KivoTest::MeasuredSet m;
    const auto bounded = m.define(stored(500), 0.0, 100.0);
    bounded->editDefinition().constraintMax = 501;
    m.define(stored(501), 0.0, 100.0); // defined, no parameter yet
    const auto p500 = m.put(stored(500), 10.0);
    m.set->finalise();
    // The reference is already resolved to 501 at the parameter's own prefix, though only a
    // definition exists for it so far.
    ASSERT_EQ(p500->constraintMaximum(), PId::fullId(501, 1));
    EXPECT_EQ(maximumOf(*m.set, *p500).status, 4);
    m.put(stored(501), 40.0);
    // The set has changed since the first finalise, so it is finalised again before the limit is
    // read.
    m.set->finalise();
    const Limit limit = maximumOf(*m.set, *p500);
    EXPECT_EQ(limit.status, 2);
    EXPECT_EQ(limit.value, ScalarValue::fromDouble(40.0));
}

TEST(ParameterSetLimits, ADerivedConstraintParameterBoundsTheLimitAndIsADependency)
{
    // The metadata calls 100085 derived: the bound is the virtual parameter.
    KivoTest::MeasuredSet m;
    const auto bounded = m.define(stored(500), 0.0, 100.0);
    bounded->editDefinition().constraintMax = 100085;
    m.define(PId(100085, 1, true), 0.0, 100.0);
    const auto p500 = m.put(stored(500), 10.0);
    m.put(PId(100085, 1, true), 40.0);
    m.set->finalise();
    // The expected id is built from number and prefix only; whether the stored or the virtual form
    // is meant shows in the dependency checks below.
    ASSERT_EQ(p500->constraintMaximum(), PId::fullId(100085, 1));
    const Limit limit = maximumOf(*m.set, *p500);
    EXPECT_EQ(limit.status, 2);
    EXPECT_EQ(limit.value, ScalarValue::fromDouble(40.0));
    // The edge has to lead to the virtual id. One to the stored id of the same number would name a
    // parameter this set does not hold.
    EXPECT_TRUE(m.set->dependencies().dependsOn(p500->pid(), PId(100085, 1, true)));
    EXPECT_FALSE(m.set->dependencies().dependsOn(p500->pid(), stored(100085)));
}

// Ownership decides the status: the asked set is empty and the parameter lives in the other one.
// Neither set is finalised, and the out value stays as it was.
TEST(ParameterSetLimits, AParameterOfAnotherSetGetsSix)
{
    KivoTest::MeasuredSet m;
    KivoTest::MeasuredSet other;
    const auto foreign = other.put(stored(10), 3.0);
    EXPECT_EQ(maximumOf(*m.set, *foreign).status, 6);
    EXPECT_EQ(minimumOf(*m.set, *foreign).status, 6);
    EXPECT_EQ(maximumOf(*m.set, *foreign).value, untouched);
}

TEST(ParameterSetLimits, ClampSnapsValuesWithinOneRawUnitOntoTheLimit)
{
    struct Case
    {
        int32_t offsetFromMinimum; // raw units; from the maximum when negative
        // Needed besides the sign of the offset, because an offset of 0 is tested at both ends.
        bool fromMaximum;
        int32_t expectedOffset;
    };
    const int32_t minimum = ScalarValue::rawFromDouble(10.0);
    const int32_t maximum = ScalarValue::rawFromDouble(20.0);
    for (const Case c : {Case{1, false, 0}, Case{0, false, 0}, Case{2, false, 2}, Case{-1, true, 0},
                         Case{-2, true, -2}, Case{0, true, 0}}) {
        KivoTest::MeasuredSet m;
        m.define(stored(500), 10.0, 20.0);
        // Written as a raw word so that the distance from the limit is exact: one unit inside the
        // range is pulled onto the limit, two units inside stay where they are.
        const auto p = m.putRaw(stored(500), (c.fromMaximum ? maximum : minimum) + c.offsetFromMinimum);
        m.set->finalise();
        m.set->clampToLimits();
        EXPECT_EQ(p->wordValue().raw(), (c.fromMaximum ? maximum : minimum) + c.expectedOffset)
            << c.offsetFromMinimum << " " << c.fromMaximum;
    }
}

TEST(ParameterSetLimits, ClampLeavesOtherDataTypesAlone)
{
    KivoTest::MeasuredSet m;
    m.define(stored(500), 10.0, 20.0, 1.0, Enums::DataType_Integer);
    // One raw unit above the minimum, the distance at which the test above expects a snap, so only
    // the data type can keep the value unchanged.
    const int32_t raw = ScalarValue::rawFromDouble(10.0) + 1;
    const auto p = m.putRaw(stored(500), raw);
    m.set->finalise();
    m.set->clampToLimits();
    EXPECT_EQ(p->wordValue().raw(), raw);
}

// The result word holds the default in its low 16 bits, the mode in bits 16 to 23 and the top byte
// of the given raw word. The mode is the one passed in or, without one, the value of a mode
// parameter.
TEST(ParameterSetLimits, ModeDependentDefaultPacksValueModeAndTopByte)
{
    KivoTest::MeasuredSet m;
    // Looks the expected default up in the definition cache, so the test does not depend on its
    // number; an id that is not there fails the test rather than passing as 0.
    const auto defaultOf = [](uint32_t virtualBaseId) {
        for (const Kivo::ParameterDefinition& d : derivedParameterDefinitionCache())
            if (d.virtualBaseId == virtualBaseId)
                return d.defaultValue.toUInt();
        ADD_FAILURE() << virtualBaseId;
        return 0u;
    };
    // The low bits are all ones, so any that survived from the raw word would show in the result.
    const uint32_t raw = 0xAB00FFFFu;
    EXPECT_EQ(m.set->modeDependentDefault(stored(1143, 3), raw, uint8_t(2)),
              (defaultOf(100173) & 0xFFFFu) | 2u << 16 | 0xAB000000u);
    // Mode from (690, channel): 1151 serves channel 15.
    m.put(stored(690, 15), 0.0)->setWordValue(ScalarValue::fromRaw(3));
    EXPECT_EQ(m.set->modeDependentDefault(stored(1151, 15), raw),
              (defaultOf(100161) & 0xFFFFu) | 3u << 16 | 0xAB000000u);
    // No mode parameter, or an id outside the position words: mode 0, value 0.
    EXPECT_EQ(m.set->modeDependentDefault(stored(1142, 2), raw), 0xAB000000u);
    // The mode passed in is kept even though this id has no default to contribute: the result is
    // 0xAB010000.
    EXPECT_EQ(m.set->modeDependentDefault(stored(10, 1), raw, uint8_t(1)), 1u << 16 | 0xAB000000u);
}

TEST(ParameterSetLimits, ANegativeDefaultKeepsTheModeBits)
{
    // The sample gives the angle target of channel 3 (100133) a default of -5.5.
    KivoTest::MeasuredSet m;
    // A negative word has its upper bits set, so without cutting it to 16 bits before merging it
    // would turn both the mode byte and the top byte into ones.
    const uint32_t word = m.set->modeDependentDefault(stored(1143, 3), 0x12000000u, uint8_t(1));
    EXPECT_EQ((word >> 16) & 0xFFu, 1u);
    EXPECT_EQ(word >> 24, 0x12u);
    // Shows that the default still arrives and was not simply dropped to keep the mode bits
    // intact.
    EXPECT_NE(word & 0xFFFFu, 0u);
}

// In the rows for 12, factory value 1 is the ceiling and 2 the total: 100 - 30 = 70 stays under
// 80, while a ceiling of 60 wins over 70. For 14 the remainder 100 - 120 is negative and becomes
// 0. For 228 the quotient 10 / 3 is rounded up to 3.34, and a count of 0 falls back to the
// definition's minimum of 0 instead of dividing.
TEST(ParameterSetLimits, FactoryValuesOfTheSystemBoundTheModuleLimits)
{
    struct Case
    {
        const char* name;
        uint32_t id;
        bool maximum;
        std::vector<std::pair<uint32_t, double>> neighbours; // at prefix 1
        std::map<int32_t, double> factory;                   // hardware parameter -> value
        int32_t status;
        // Compared only when the status is 2; in the other rows the out value has to be untouched.
        double limit;
    };
    const Case cases[] = {
        {"12: total less 14, under the ceiling", 12, true, {{14, 30.0}}, {{1, 80.0}, {2, 100.0}}, 2, 70.0},
        {"12: the ceiling wins", 12, true, {{14, 30.0}}, {{1, 60.0}, {2, 100.0}}, 2, 60.0},
        {"12: without its partner", 12, true, {}, {{1, 60.0}, {2, 100.0}}, 4, 0.0},
        {"14: never below 0", 14, true, {{12, 120.0}}, {{2, 100.0}}, 2, 0.0},
        {"16: never below 0", 16, true, {}, {{3, -5.0}}, 2, 0.0},
        {"16: the factory value", 16, true, {}, {{3, 42.0}}, 2, 42.0},
        {"16: no factory value", 16, true, {}, {}, 4, 0.0},
        {"28: the smallest of three", 28, true, {{29, 30.0}, {52, 20.0}}, {}, 2, 20.0},
        {"175: the smaller speed", 175, true, {{110, 8.0}, {142, 6.0}}, {}, 2, 6.0},
        {"228: per count, rounded up to hundredths", 228, false, {{205, 10.0}, {206, 3.0}}, {}, 2, 3.34},
        {"228: a count of 0 keeps the definition's", 228, false, {{205, 10.0}, {206, 0.0}}, {}, 2, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KivoTest::MeasuredSet m;
        auto owner = std::make_shared<KivoTest::FakeParameterSetOwner>();
        owner->nodeList = std::vector<Kivo::ParameterSetOwner::NodeFacts>{{1, 10, 1, {}, {}, {}}};
        owner->hardwareParameters = c.factory;
        m.set->setSystem(owner);
        // Wider than every expected maximum, so a limit of 70 or 6 can only come from the rule and
        // not from the definition.
        m.define(stored(c.id), 0.0, 500.0);
        const auto p = m.put(stored(c.id), c.id == 205 ? 10.0 : 1.0);
        for (const auto& [id, value] : c.neighbours) {
            if (id != c.id)
                m.put(stored(id), value);
        }
        m.set->finalise();
        const Limit limit = c.maximum ? maximumOf(*m.set, *p) : minimumOf(*m.set, *p);
        EXPECT_EQ(limit.status, c.status);
        EXPECT_EQ(limit.value, c.status == 2 ? ScalarValue::fromDouble(c.limit) : untouched);
    }
}

// Visibility chooses the source of the minimum: hidden, 205 keeps the definition's 0; shown, it is
// raised to the factory value 7.
TEST(ParameterSetLimits, AShown205IsRaisedToTheChannelsFactoryMinimumAndAHiddenOneIsNot)
{
    KivoTest::MeasuredSet m;
    auto owner = std::make_shared<KivoTest::FakeParameterSetOwner>();
    owner->nodeList = std::vector<Kivo::ParameterSetOwner::NodeFacts>{};
    owner->hardwareParameters = {{100, 7.0}}; // no node serves the channel: the default
    m.set->setSystem(owner);
    m.define(stored(205), 0.0, 500.0);
    const auto p = m.put(stored(205), 10.0);
    m.set->finalise();
    for (const bool shown : {false, true}) {
        // Switched without another finalise, so the limit has to follow the visibility at the time
        // of the query.
        p->setVisible(shown);
        const Limit limit = minimumOf(*m.set, *p);
        EXPECT_EQ(limit.status, 2) << shown;
        EXPECT_EQ(limit.value, ScalarValue::fromDouble(shown ? 7.0 : 0.0)) << shown;
    }
    // The loop ends with the parameter shown, which is what makes the factory value necessary
    // here. The set must ask its owner again, as a value kept from the earlier query would still
    // give status 2.
    owner->hardwareParameters.clear(); // the factory value cannot be had
    EXPECT_EQ(minimumOf(*m.set, *p).status, 4);
}

// The counterpart of the rows for 16 above: with no owner attached there is nowhere to get a
// factory value from, and the result is status 4, the same as when an owner has none.
TEST(ParameterSetLimits, ModuleLimitsNeedTheSystem)
{
    KivoTest::MeasuredSet m; // no owner: no factory values
    const auto p16 = m.put(stored(16), 1.0);
    m.set->finalise();
    EXPECT_EQ(maximumOf(*m.set, *p16).status, 4);
}
