#include "KivoCommon/kivoparams/items/SimpleItemProviders.h"

#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

using Kivo::EnumItems;
using Kivo::EnumItemsHook;
using KivoTest::ChairParameterSet;
using KivoTest::itemsOf;
using KivoTest::napiOf;
using KivoTest::valuesOf;
using KivoTest::weakOf;
using Values = std::vector<uint32_t>;

namespace {

Values run(const EnumItemsHook& hook, const std::shared_ptr<ChairParameterSet>& set, const EnumItems& items,
           const Kivo::Parameter_Enum* parameter = nullptr)
{
    return valuesOf(hook(parameter, weakOf(set), items));
}

} // namespace

TEST(SimpleItemProviders, UserInputConfigurationOffersByPrefix)
{
    auto set = std::make_shared<ChairParameterSet>();
    const EnumItems items = KivoTest::sampleDefinition(209).enumItems; // 0..6
    ASSERT_EQ(valuesOf(items), (Values{0, 1, 2, 3, 4, 5, 6}));
    const struct
    {
        uint8_t prefix;
        Values offered;
    } cases[] = {
        {1, {0, 1}},          {6, {0, 1}},          {10, {0, 1}},         {14, {0, 1}},
        {7, {0, 1, 2, 3, 4, 6}}, {8, {0, 1, 2, 4}}, {11, {2, 3, 4}},      {15, {6}},
        {9, {0, 1, 2, 3, 4, 5, 6}}, {0, {0, 1, 2, 3, 4, 5, 6}}, {200, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.prefix));
        EXPECT_EQ(run(Kivo::enumItemsHookForInputPrefix(c.prefix), set, items), c.offered);
    }
}

TEST(SimpleItemProviders, NapiFiltersDropTheirValues)
{
    auto set = std::make_shared<ChairParameterSet>();
    const EnumItems ports = itemsOf({0, 5, 13, 14, 20});
    set->chair({{napiOf(7, 5)}});
    EXPECT_EQ(run(&Kivo::enumItemsForInputPortMode, set, ports), (Values{0, 5, 13}));
    set->chair({{napiOf(7, 5)}, {napiOf(7, 6)}});
    EXPECT_EQ(run(&Kivo::enumItemsForInputPortMode, set, ports), (Values{0, 5, 13, 14, 20}));

    const EnumItems seating = itemsOf({5, 6, 7});
    set->chair({{napiOf(9, 1)}});
    EXPECT_EQ(run(&Kivo::enumItemsForParameter744, set, seating), (Values{5, 7}));
    set->chair({{napiOf(9, 2)}});
    EXPECT_EQ(run(&Kivo::enumItemsForParameter744, set, seating), (Values{5, 6, 7}));

    // Profile 20 only while every NAPI of the chair is one of (1, 2), (8, 1), (8, 2).
    const EnumItems profiles = itemsOf({0, 20, 21});
    set->chair({{napiOf(1, 2), napiOf(8, 1)}, {napiOf(8, 2)}});
    EXPECT_EQ(run(&Kivo::enumItemsForMotorResistanceProfile, set, profiles), (Values{0, 20, 21}));
    set->chair({{napiOf(1, 2)}, {napiOf(8, 3)}});
    EXPECT_EQ(run(&Kivo::enumItemsForMotorResistanceProfile, set, profiles), (Values{0, 21}));
    set->chair({});
    EXPECT_EQ(run(&Kivo::enumItemsForMotorResistanceProfile, set, profiles), (Values{0, 20, 21}));
}

TEST(SimpleItemProviders, StopDrivingFiltersDropOneOrTwoValues)
{
    auto set = std::make_shared<ChairParameterSet>();
    EXPECT_EQ(run(&Kivo::enumItemsWithoutValue2, set, itemsOf({0, 1, 2, 2, 3})), (Values{0, 1, 3}));
    EXPECT_EQ(run(&Kivo::enumItemsWithoutValues1And2, set, itemsOf({0, 1, 2, 3})), (Values{0, 3}));
}
