/*
 * Checks the fixed tables that tie input types to channel features, port modes and parameter
 * slots. Feature bits give the types a channel covers, a type gives its port modes and default
 * mode, a mode leads back to its type, and a type with the chair's NAPI table gives the slot ids.
 * Unknown keys lead to an empty list or to 0.
 */
#include "KivoCommon/kivoparams/items/InputMap.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "tests/common/kivoparams/HooksTestSupport.h"

#include <gtest/gtest.h>

using namespace Kivo::ControlIO;

TEST(InputMap, TypesCoveredByTheChannelsFeatures)
{
    const struct
    {
        // A bit mask. Type 0 needs no bit; going from 0x02 to 0x06 adds type 9, and from 0x40 to
        // 0x50 type 10. Types 3 and 4 are absent even with all bits set.
        uint32_t features;
        std::vector<int32_t> types;
    } cases[] = {
        {0x00, {0}},
        {0x02, {0, 1, 2, 5, 7, 8}},
        {0x06, {0, 1, 2, 5, 7, 8, 9}},
        {0x50, {0, 10, 11}},
        {0x40, {0, 11}},
        {0xFFFFFFFF, {0, 1, 2, 5, 6, 7, 8, 9, 10, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.features);
        EXPECT_EQ(keysCoveredByMask(c.features), c.types);
    }
}

TEST(InputMap, SwitchTypesThreeAndFourHaveNoPortModesOrVariants)
{
    // 12 and -1 lie outside the map and give empty lists just as 3 and 4 do.
    for (int32_t type : {3, 4, 12, -1}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(inputMapList(type).empty());
        EXPECT_TRUE(inputMapSecondList(type).empty());
    }
    EXPECT_EQ(inputMapList(9), (std::vector<int32_t>{3, 4, 8, 9, 14, 15, 19, 20}));
    EXPECT_EQ(inputMapSecondList(11).size(), 6u);
    EXPECT_TRUE(inputMapSecondList(10).empty());
}

TEST(InputMap, DefaultPortModeAndTheTypeOfAPortMode)
{
    // The default mode of type 9 is also the first entry of its port mode list above.
    EXPECT_EQ(optionTableKey(9), 3);
    EXPECT_EQ(optionTableKey(11), 24);
    EXPECT_EQ(optionTableKey(3), 0); // no input type of the map
    const struct
    {
        int32_t mode;
        int32_t type;
    } cases[] = {{18, 2}, {7, 2}, {20, 9}, {0, 0}, {24, 11}, {25, 0}, {-1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_EQ(inputTypeForPortMode(c.mode), c.type);
    }
    EXPECT_EQ(QDXData::impliedDerivedParameters(), (std::vector<uint32_t>{2}));
}

TEST(InputMap, SlotsOfATypeAreThoseTheChairsNapisCarry)
{
    using Slots = std::vector<uint32_t>;
    // Both ends are included: 100041 to 100050 makes ten ids.
    const auto range = [](uint32_t first, uint32_t last) {
        Slots ids;
        for (uint32_t id = first; id <= last; ++id)
            ids.push_back(id);
        return ids;
    };
    Slots switchSlotsOf76 = range(100041, 100050);
    const Slots newer = range(100100, 100106);
    // The ids are compared in order, so the seven newer ones must follow the first ten.
    switchSlotsOf76.insert(switchSlotsOf76.end(), newer.begin(), newer.end());
    const struct
    {
        const char* name;
        uint32_t type;
        // Each pair is a NAPI name and version: {7, 5} is NAPI 7.5. The version matters, as 7.3
        // yields no slots for type 9 while 7.5 yields six.
        KivoComms::Blobs::NapiTableData table;
        Slots expected;
    } cases[] = {
        {"type 9", 9, KivoTest::napiTable({{7, 5}}), range(100068, 100073)},
        {"type 1 shares the first ten of type 2", 1, KivoTest::napiTable({{7, 1}}), range(100051, 100060)},
        {"type 5 on NAPI 7.5", 5, KivoTest::napiTable({{7, 5}}), range(100041, 100050)},
        {"type 5 on NAPI 7.6 also has 100100..", 5, KivoTest::napiTable({{7, 6}}), switchSlotsOf76},
        {"a NAPI 7 version that carries no slot", 9, KivoTest::napiTable({{7, 3}}), {}},
        {"no NAPI 7", 9, KivoTest::napiTable({{8, 5}}), {}},
        {"a type without slots", 7, KivoTest::napiTable({{7, 5}}), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QDXData::slotsForInputType(c.type, c.table), c.expected);
    }
}
