#include "KivoCommon/kivoparams/items/QuadrantItemProviders.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Enum_NewUtilityQuadrantOutput.h"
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

constexpr uint8_t utility = 9; // the prefix of the slots' utility function

using Provider = EnumItems (*)(const Kivo::Parameter_Enum*,
                               const std::weak_ptr<Kivo::ParameterSet_ParameterInterface>&, const EnumItems&);

Values offered(Provider provider, const std::shared_ptr<ChairParameterSet>& set, uint32_t id,
               const EnumItems& items)
{
    const auto parameter = KivoTest::detachedEnum(id, id >= 100000, utility);
    return valuesOf(provider(parameter.get(), weakOf(set), items));
}

// Output codes: 0 none, 4096 an output of channel 1, 4112 of channel 2,
// 25600 a seating motion (takes modes), the lighting outputs 65536 and
// 65537, the switched outputs 65552 and 65553 (in the sample also the
// outputs 16 and 17 of channel 2).
const EnumItems outputCodes = itemsOf({0, 4096, 4112, 25600, 65536, 65537, 65552, 65553});
const EnumItems modes = itemsOf({0, 4, 3, 2, 1});

} // namespace

TEST(QuadrantItemProviders, StoredOutputIconsFollowWhetherTheOutputIsSet)
{
    auto set = std::make_shared<ChairParameterSet>();
    const EnumItems icons = itemsOf({0, 1, 2});
    EXPECT_EQ(offered(&Kivo::enumItemsForQuadrantStoredOutput, set, 404, icons), Values{}); // 100025 missing
    auto output = set->put(100025, true, utility, 25600);
    EXPECT_EQ(offered(&Kivo::enumItemsForQuadrantStoredOutput, set, 404, icons), (Values{1, 2}));
    output->setValue(0);
    EXPECT_EQ(offered(&Kivo::enumItemsForQuadrantStoredOutput, set, 404, icons), (Values{0}));
    EXPECT_EQ(offered(&Kivo::enumItemsForQuadrantStoredOutput, set, 405, icons), Values{}); // not an icon id
}

TEST(QuadrantItemProviders, ModesNeedAnOutputThatTakesThem)
{
    auto set = std::make_shared<ChairParameterSet>();
    auto first = set->put(100029, true, utility, 25600);
    auto second = set->put(100031, true, utility, 0);
    // Mode 1 first, then the others in item order.
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantMode, set, 100028, modes), (Values{1, 4, 3, 2}));
    second->setValue(26505);
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantMode, set, 100028, modes), (Values{4, 3, 2}));
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantMode, set, 100030, modes), (Values{4, 3, 2}));
    first->setValue(65536);
    second->setValue(4096);
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantMode, set, 100028, modes), (Values{0}));
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantMode, set, 100030, modes), (Values{0}));
}

TEST(QuadrantItemProviders, MissingSlotParametersOfferNothing)
{
    // Only the pair's first output exists.
    auto set = std::make_shared<ChairParameterSet>();
    set->put(100021, true, utility, 25600);
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantMode, set, 100020, modes), Values{});
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantMode, set, 100022, modes), Values{});
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantOutput, set, 100021, outputCodes), Values{});
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantOutput, set, 100023, outputCodes), Values{});
    // The slot parameters of another prefix do not count.
    set->put(100023, true, utility + 1, 0);
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantOutput, set, 100021, outputCodes), Values{});
}

TEST(QuadrantItemProviders, FirstOutputOffersEachCodeOnce)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->chair({{napiOf(7, 6), napiOf(13, 1)}});
    set->put(100036, true, 2, 1); // channel 2 has an input type
    auto second = set->put(100023, true, utility, 0);
    // 0; the switched outputs; the lighting outputs; the outputs of channel
    // 2, of which the switched ones are offered already.
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantOutput, set, 100021, outputCodes),
              (Values{0, 65552, 65553, 65536, 65537, 4112}));
    second->setValue(25600);
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantOutput, set, 100021, outputCodes),
              (Values{0, 65552, 65553, 4112}));

    // Without NAPI 13 the switched outputs come only as channel outputs.
    set->chair({{napiOf(7, 6)}});
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantOutput, set, 100021, outputCodes), (Values{0, 4112, 65552, 65553}));
    // Without an input type on their channel they do not come at all.
    auto other = std::make_shared<ChairParameterSet>();
    other->chair({{napiOf(7, 6)}});
    other->put(100036, true, 1, 1);
    other->put(100023, true, utility, 0);
    EXPECT_EQ(offered(&Kivo::enumItemsForFirstQuadrantOutput, other, 100021, outputCodes),
              (Values{0, 65536, 65537, 4096}));
}

TEST(QuadrantItemProviders, SecondOutputStaysEmptyWhileTheFirstTakesTheAlternateInput)
{
    auto set = std::make_shared<ChairParameterSet>();
    set->chair({{napiOf(7, 6), napiOf(13, 1)}});
    set->put(100036, true, 2, 1);
    auto first = set->put(100025, true, utility, 25600);
    auto mode = set->put(100024, true, utility, 1);
    // A variant output in mode 1 takes both inputs.
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantOutput, set, 100027, outputCodes), (Values{0}));
    mode->setValue(2);
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantOutput, set, 100027, outputCodes),
              (Values{0, 65552, 65553, 4112}));
    first->setValue(65537); // lighting always takes both
    EXPECT_EQ(offered(&Kivo::enumItemsForSecondQuadrantOutput, set, 100027, outputCodes), (Values{0}));
}

TEST(QuadrantItemProviders, FinalisedOutputsTakeTheirSlotsItems)
{
    EnumItems items = outputCodes;
    for (Kivo::EnumItem& item : items)
        item.exemptFromNapiFilter = true;
    auto set = std::make_shared<ChairParameterSet>();
    set->put(100036, true, 2, 1);
    set->put(100032, true, utility, 1);
    const auto definition = [&items](uint32_t id) {
        return KivoTest::definitionOf(id, true, Enums::ParamDisplayType_Enum, items);
    };
    // The outputs take their codes from the slots' stored codes.
    set->put(413, false, utility, 25600);
    set->put(415, false, utility, 0);
    auto first = set->put<Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput>(100033, true, utility, 25600,
                                                                                     definition(100033));
    auto second = set->put<Kivo::ControlIO::Parameter_Enum_NewUtilityQuadrantOutput>(100035, true, utility, 0,
                                                                                      definition(100035));
    first->finalise();
    second->finalise();
    EXPECT_EQ(valuesOf(first->selectableItems()), (Values{0, 65536, 65537, 4112, 65552, 65553}));
    EXPECT_EQ(valuesOf(second->selectableItems()), (Values{0}));
}
