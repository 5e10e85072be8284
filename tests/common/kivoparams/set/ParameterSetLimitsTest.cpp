#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"

#include <gtest/gtest.h>

using Kivo::PId;
using Kivo::ScalarValue;

namespace {

PId stored(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, false);
}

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
        unvalidated->validation = Kivo::Validity::Unvalidated;
        unvalidated->setWordValue(ScalarValue::fromDouble(5.0));
        ASSERT_TRUE(m.set->add(unvalidated));
        m.set->finalise();
        ASSERT_TRUE(unvalidated->isUnvalidated());
        limit = maximumOf(*m.set, *p70);
        EXPECT_EQ(limit.status, 4);
        EXPECT_EQ(limit.value, untouched);
    }
}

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

TEST(ParameterSetLimits, ConstraintParameterBoundsTheLimitAndItsAbsenceGivesNone)
{
    KivoTest::MeasuredSet m;
    const auto bounded = m.define(stored(500), 0.0, 100.0);
    bounded->definition.constraintMax = 501;
    m.define(stored(501), 0.0, 100.0); // defined, no parameter yet
    const auto p500 = m.put(stored(500), 10.0);
    m.set->finalise();
    ASSERT_EQ(p500->constraintMaximum(), PId::fullId(501, 1));
    EXPECT_EQ(maximumOf(*m.set, *p500).status, 4);
    m.put(stored(501), 40.0);
    m.set->finalise();
    const Limit limit = maximumOf(*m.set, *p500);
    EXPECT_EQ(limit.status, 2);
    EXPECT_EQ(limit.value, ScalarValue::fromDouble(40.0));
}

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
        bool fromMaximum;
        int32_t expectedOffset;
    };
    const int32_t minimum = ScalarValue::rawFromDouble(10.0);
    const int32_t maximum = ScalarValue::rawFromDouble(20.0);
    for (const Case c : {Case{1, false, 0}, Case{0, false, 0}, Case{2, false, 2}, Case{-1, true, 0},
                         Case{-2, true, -2}, Case{0, true, 0}}) {
        KivoTest::MeasuredSet m;
        m.define(stored(500), 10.0, 20.0);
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
    const int32_t raw = ScalarValue::rawFromDouble(10.0) + 1;
    const auto p = m.putRaw(stored(500), raw);
    m.set->finalise();
    m.set->clampToLimits();
    EXPECT_EQ(p->wordValue().raw(), raw);
}

TEST(ParameterSetLimits, ModeDependentDefaultPacksValueModeAndTopByte)
{
    KivoTest::MeasuredSet m;
    const auto defaultOf = [](uint32_t virtualBaseId) {
        for (const Kivo::ParameterDefinition& d : derivedParameterDefinitionCache())
            if (d.virtualBaseId == virtualBaseId)
                return d.defaultValue.toUInt();
        ADD_FAILURE() << virtualBaseId;
        return 0u;
    };
    const uint32_t raw = 0xAB00FFFFu;
    EXPECT_EQ(m.set->modeDependentDefault(stored(1143, 3), raw, uint8_t(2)),
              (defaultOf(100173) & 0xFFFFu) | 2u << 16 | 0xAB000000u);
    // Mode from (690, channel): 1151 serves channel 15.
    m.put(stored(690, 15), 0.0)->setWordValue(ScalarValue::fromRaw(3));
    EXPECT_EQ(m.set->modeDependentDefault(stored(1151, 15), raw),
              (defaultOf(100161) & 0xFFFFu) | 3u << 16 | 0xAB000000u);
    // No mode parameter, or an id outside the position words: mode 0, value 0.
    EXPECT_EQ(m.set->modeDependentDefault(stored(1142, 2), raw), 0xAB000000u);
    EXPECT_EQ(m.set->modeDependentDefault(stored(10, 1), raw, uint8_t(1)), 1u << 16 | 0xAB000000u);
}

TEST(ParameterSetLimits, ANegativeDefaultKeepsTheModeBits)
{
    // The sample gives the angle target of channel 3 (100133) a default of -5.5.
    KivoTest::MeasuredSet m;
    const uint32_t word = m.set->modeDependentDefault(stored(1143, 3), 0x12000000u, uint8_t(1));
    EXPECT_EQ((word >> 16) & 0xFFu, 1u);
    EXPECT_EQ(word >> 24, 0x12u);
    EXPECT_NE(word & 0xFFFFu, 0u);
}
