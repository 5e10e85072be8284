#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingInputType.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingMotion.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_SeatingOperatingMode.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_SeatingSpeed.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <gtest/gtest.h>

#include <map>

using Kivo::ParameterPropertyRole;
using Kivo::PId;
using Kivo::ScalarValue;
using Kivo::Validity;

namespace {

constexpr uint8_t prefix = 1;

// The sample chair's program at its defaults: one seating function's stored
// and derived parameters at prefix 1.
class SeatingKinds : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(set); }

    std::shared_ptr<Kivo::Parameter> stored(uint32_t id) const { return set->findParameter(PId(id, prefix, false)); }
    std::shared_ptr<Kivo::Parameter> derived(uint32_t id) const { return set->findParameter(PId(id, prefix, true)); }
    uint32_t valueOf(uint32_t id) const { return stored(id)->wordValue().toUInt(); }
    void put(const std::map<uint32_t, uint32_t>& values) const
    {
        for (const auto& [id, value] : values)
            stored(id)->setValue(QVariant(int(value)));
    }

    std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
};

} // namespace

TEST_F(SeatingKinds, FactoryMakesTheSeatingKinds)
{
    EXPECT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Enum_SeatingInputType>(stored(743)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Enum_SeatingMotion>(derived(100084)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Enum_SeatingOperatingMode>(derived(100085)));
    EXPECT_TRUE(std::dynamic_pointer_cast<Kivo::Parameter_Q1516_SeatingSpeed>(derived(100086)));
}

TEST_F(SeatingKinds, OperatingModeWritesThePairInUseAndMarksTheOtherUnused)
{
    struct Case
    {
        uint32_t inputType;
        uint32_t mode;
        std::map<uint32_t, uint32_t> expected;
    };
    const Case cases[] = {
        {0, 1, {{700, 2}, {711, 3}, {733, 255}, {734, 255}}},
        {1, 2, {{700, 255}, {711, 255}, {733, 6}, {734, 6}}},
        {0, 255, {{700, 255}, {711, 255}, {733, 255}, {734, 255}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.inputType << " mode " << c.mode);
        put({{743, c.inputType}});
        derived(100085)->setValue(QVariant(int(c.mode)));
        for (const auto& [id, value] : c.expected)
            EXPECT_EQ(valueOf(id), value) << id;
        EXPECT_EQ(derived(100085)->wordValue().toUInt(), c.mode);
        EXPECT_EQ(derived(100085)->validity(), Validity::Valid);
    }
}

TEST_F(SeatingKinds, OperatingModeReadsAndJudgesTheStoredPairs)
{
    struct Case
    {
        const char* what;
        uint32_t inputType;
        std::map<uint32_t, uint32_t> values;
        uint32_t mode;
        Validity validity;
    };
    // Each case starts from mode 0 under input type 0.
    const Case cases[] = {
        {"a pair of the table", 1, {{733, 6}, {734, 6}, {700, 255}, {711, 255}}, 2, Validity::Valid},
        {"a pair of no row keeps the mode", 0, {{700, 0}, {711, 3}}, 0, Validity::ControlledMappingError},
        {"the unused pair in use", 0, {{700, 2}, {711, 3}, {733, 4}}, 1, Validity::ControlledInconsistent},
        {"input type 2 judges nothing", 2, {{700, 9}}, 0, Validity::Valid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        put({{743, 0}});
        derived(100085)->setValue(QVariant(0));
        put({{743, c.inputType}});
        put(c.values);
        EXPECT_EQ(derived(100085)->wordValue().toUInt(), c.mode);
        EXPECT_EQ(derived(100085)->validity(), c.validity);
    }
}

TEST_F(SeatingKinds, MotionWritesBothSelectorsInUse)
{
    put({{743, 1}});
    derived(100084)->setValue(QVariant(35));
    for (const auto& [id, value] : std::map<uint32_t, uint32_t>{{739, 255}, {740, 255}, {741, 35}, {742, 35}})
        EXPECT_EQ(valueOf(id), value) << id;
    EXPECT_EQ(derived(100084)->wordValue().toUInt(), 35u);
    EXPECT_TRUE(derived(100084)->isDirty());
}

TEST_F(SeatingKinds, MotionFollowsAndJudgesTheSelectorsInUse)
{
    put({{743, 1}, {739, 255}, {740, 255}, {741, 255}, {742, 255}});
    EXPECT_EQ(derived(100084)->wordValue().toUInt(), 255u);
    EXPECT_EQ(derived(100084)->validity(), Validity::Valid);
    // Its shown properties are those of the first selector in use.
    EXPECT_EQ(derived(100084)->property(ParameterPropertyRole::DisplayValue),
              stored(741)->property(ParameterPropertyRole::DisplayValue));

    put({{742, 1}});
    EXPECT_EQ(derived(100084)->validity(), Validity::ControlledInconsistent);
    put({{742, 255}, {740, 1}});
    EXPECT_EQ(derived(100084)->validity(), Validity::ControlledInconsistent);
    // A value the selector cannot take is the selector's own issue.
    put({{740, 255}, {741, 35}, {742, 36}});
    EXPECT_EQ(derived(100084)->validity(), Validity::ControlledIssue);
}

TEST_F(SeatingKinds, SpeedWritesOnlyThePairInUse)
{
    put({{743, 0}});
    stored(737)->setWordValue(ScalarValue::fromDouble(10.0));
    stored(738)->setWordValue(ScalarValue::fromDouble(20.0));
    derived(100086)->setValue(QVariant(40.0));
    EXPECT_EQ(stored(735)->wordValue(), ScalarValue::fromDouble(40.0));
    EXPECT_EQ(stored(736)->wordValue(), ScalarValue::fromDouble(40.0));
    EXPECT_EQ(stored(737)->wordValue(), ScalarValue::fromDouble(10.0));
    EXPECT_EQ(stored(738)->wordValue(), ScalarValue::fromDouble(20.0));
    EXPECT_EQ(derived(100086)->validity(), Validity::Valid);

    stored(736)->setWordValue(ScalarValue::fromDouble(30.0));
    EXPECT_EQ(derived(100086)->validity(), Validity::ControlledInconsistent);
    put({{743, 1}});
    EXPECT_EQ(derived(100086)->wordValue(), ScalarValue::fromDouble(10.0));
    EXPECT_EQ(derived(100086)->validity(), Validity::ControlledInconsistent);
}

TEST_F(SeatingKinds, InputTypeTwoTakesNoValueFromThePairs)
{
    put({{743, 2}, {739, 1}, {733, 4}});
    for (const uint32_t id : {100084u, 100085u, 100086u})
        EXPECT_EQ(derived(id)->validity(), Validity::Valid) << id;
    const ScalarValue speed = derived(100086)->wordValue();
    stored(735)->setWordValue(ScalarValue::fromDouble(90.0));
    EXPECT_EQ(derived(100086)->wordValue(), speed);
}

TEST(SeatingInputType, LegacyInputsHideItemOne)
{
    // The sample chair, and the same with the legacy inputs (NAPI 14 version 1).
    for (const bool legacy : {false, true}) {
        KivoComms::Blobs::NapiTableData table = KivoTest::sampleChairNapiTable();
        if (legacy)
            table.vectors.front().push_back({KivoComms::Blobs::NapiName(14), 1});
        const auto set = KivoTest::populatedSet(table);
        ASSERT_TRUE(set) << legacy;
        const auto type = std::dynamic_pointer_cast<Kivo::Parameter_Enum>(set->findParameter(PId(743, 1, false)));
        ASSERT_TRUE(type);
        type->refreshProperties();
        EXPECT_EQ(type->isSelectable(1), !legacy);
        EXPECT_TRUE(type->isSelectable(0));
    }
}
