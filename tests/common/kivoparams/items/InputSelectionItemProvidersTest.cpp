#include "KivoCommon/kivoparams/items/InputSelectionItemProviders.h"

#include "tests/common/kivoparams/ChairSetSupport.h"

#include <gtest/gtest.h>

using Kivo::EnumItems;
using KivoTest::ChairParameterSet;
using KivoTest::itemsOf;
using KivoTest::napiOf;
using KivoTest::valuesOf;
using KivoTest::weakOf;
using Values = std::vector<uint32_t>;

namespace {

// Every kind of input: none, channels, 256, the module codes and switch
// channels (300: prefix 44, 301: 45). The sample has switch channels at 1,
// 13 and 44, so of the module codes only 257 and 269 can stay.
const EnumItems inputs = itemsOf({0, 1, 5, 6, 256, 257, 258, 260, 269, 270, 300, 301});

// Input types (virtual 100036) at the prefixes, with their values.
std::shared_ptr<ChairParameterSet> chairWithInputTypes(std::initializer_list<std::pair<uint8_t, uint32_t>> types,
                                                       bool switches = true)
{
    auto set = std::make_shared<ChairParameterSet>();
    if (switches)
        set->chair({{napiOf(7, 6), napiOf(13, 1)}});
    else
        set->chair({{napiOf(7, 6)}});
    for (const auto& [prefix, value] : types)
        set->put(100036, true, prefix, value);
    return set;
}

Values selection(const std::shared_ptr<ChairParameterSet>& set, bool basic = false)
{
    const auto provider = basic ? &Kivo::enumItemsForInputSelectionBasic : &Kivo::enumItemsForInputSelection;
    return valuesOf(provider(nullptr, weakOf(set), inputs));
}

} // namespace

TEST(InputSelectionItemProviders, ModulesNeedAChannelOfTheChairAndInputsTheirType)
{
    // Input types at 1 (variant 60, key 0), 5 (of type 10) and 121 (variant 65).
    auto set = chairWithInputTypes({{1, 0}, {5, 10}, {121, 3}});
    // 1: type 0; 6: no type; 256: no channel; 258, 260, 270: no channel of the
    // chair on their variant; 301: no switch channel.
    EXPECT_EQ(selection(set), (Values{0, 5, 257, 269, 300}));
}

TEST(InputSelectionItemProviders, ModuleCodesGoWithTheirVariantsChannels)
{
    // Without the input type at 121, no channel lies on variant 65: 269 goes,
    // except from the basic selection, which does not know the code.
    auto set = chairWithInputTypes({{1, 0}, {5, 10}});
    EXPECT_EQ(selection(set), (Values{0, 5, 257, 300}));
    EXPECT_EQ(selection(set, true), (Values{0, 5, 257, 269, 300}));
    // Input types on variant 60 key 1 only.
    auto other = chairWithInputTypes({{3, 10}});
    EXPECT_EQ(selection(other, true), (Values{0, 269, 300}));
}

TEST(InputSelectionItemProviders, SwitchInputsNeedAnActiveSwitchChannel)
{
    auto set = chairWithInputTypes({{1, 0}, {5, 10}, {121, 3}}, false);
    EXPECT_EQ(selection(set), (Values{0, 5}));
    const std::vector<std::shared_ptr<Kivo::Parameter>> types = set->parametersForVirtualBaseId(100036);
    EXPECT_TRUE(Kivo::isUnavailableInputItem(itemsOf({300}).front(), *set, types));
    EXPECT_FALSE(Kivo::isUnavailableInputItem(itemsOf({0}).front(), *set, {}));
}

TEST(InputSelectionItemProviders, TheFirstInputTypeAtThePrefixDecides)
{
    auto set = chairWithInputTypes({{5, 3}, {5, 10}});
    EXPECT_EQ(selection(set), (Values{0, 300}));
}
