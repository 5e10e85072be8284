#include "KivoCommon/kivoparams/items/QuadrantTables.h"

#include <gtest/gtest.h>

using namespace Kivo::ControlIO;

TEST(QuadrantTables, OutputsWithoutVariantsComeFirstThenFourModesPerCode)
{
    const std::vector<QuadrantOutputRow>& rows = quadrantOutputTable();
    ASSERT_EQ(rows.size(), 134u);
    EXPECT_EQ(rows[0].outputCode, 65555);
    EXPECT_EQ(rows[3].virtualOutput(), 28679);
    EXPECT_EQ(rows[4].virtualOutput(), 16389);
    EXPECT_EQ(rows[5].virtualOutput(), 16390);
    EXPECT_EQ(rows[6].outputCode, 25600);
    EXPECT_EQ(rows.back().outputCode, 25896);
    EXPECT_EQ(rows.back().modeIndex, 4);
    EXPECT_EQ(quadrantInputTable().size(), 24u);
}

TEST(QuadrantTables, OutputCodeAndModeGiveTheVirtualOutputAndBack)
{
    struct Case
    {
        int32_t code;
        int32_t mode;
        std::optional<uint16_t> output;
    };
    const Case cases[] = {
        {25600, 3, 25602}, {25600, 1, 25600}, {26505, 1, 26505}, {26625, 4, 26628}, {25896, 2, 25897},
        {65536, 0, 16389}, {65537, 0, 16390}, {65555, 0, 28676}, {65554, 0, 28679},
        {65536, 1, std::nullopt}, {25600, 0, std::nullopt}, {25600, 5, std::nullopt}, {26506, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.mode);
        const std::optional<VirtualId> output = quadrantVirtualOutput(c.code, c.mode);
        ASSERT_EQ(output.has_value(), c.output.has_value());
        if (!output)
            continue;
        EXPECT_FALSE(output->isInput());
        EXPECT_EQ(output->id, *c.output);
        EXPECT_EQ(quadrantModeIndexOfOutput(output->id), c.mode);
        EXPECT_EQ(quadrantOutputCodeOfOutput(output->id), c.code);
        EXPECT_EQ(isSelectableQuadrantOutput(output->id), c.mode != 0);
    }
    EXPECT_EQ(quadrantModeIndexOfOutput(12345), 0);
    EXPECT_FALSE(quadrantOutputCodeOfOutput(12345));
    EXPECT_FALSE(isSelectableQuadrantOutput(12345));
    EXPECT_TRUE(isSelectableQuadrantOutputCode(26513));
    EXPECT_FALSE(isSelectableQuadrantOutputCode(65536));
    EXPECT_FALSE(isSelectableQuadrantOutputCode(7));
}

TEST(QuadrantTables, SlotsAndTheirInputs)
{
    EXPECT_EQ(quadrantInputIds(100020), (std::vector<uint16_t>{7993, 7992}));
    EXPECT_EQ(quadrantInputIds(100022), (std::vector<uint16_t>{7994}));
    EXPECT_EQ(quadrantInputIds(100032), (std::vector<uint16_t>{8002, 8001}));
    EXPECT_EQ(quadrantInputIds(100034), (std::vector<uint16_t>{8003}));
    EXPECT_TRUE(quadrantInputIds(100021).empty());
    struct Case
    {
        int32_t id;
        bool alternate;
        int32_t input;
    };
    const Case cases[] = {
        {100020, true, 7992}, {100020, false, 7993}, {100021, true, 7992}, {100022, false, 7994},
        {100023, false, 7994}, {100022, true, 0},    {100028, true, 7998}, {100031, false, 8000},
        {100035, false, 8003}, {100036, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(quadrantInputId(c.id, c.alternate), c.input);
    }
    for (uint32_t output = 100021; output <= 100035; output += 2)
        EXPECT_EQ(quadrantStoredParameterId(output), 401 + (output - 100021));
    EXPECT_EQ(quadrantStoredParameterId(100020), 0u);
    EXPECT_EQ(quadrantSiblingOutputId(100020), 100023u);
    EXPECT_EQ(quadrantSiblingOutputId(100032), 100035u);
    EXPECT_FALSE(quadrantSiblingOutputId(100022));
    EXPECT_FALSE(quadrantSiblingOutputId(100021));
}

TEST(QuadrantTables, AlternateInputAndListedOutputs)
{
    struct Case
    {
        int32_t code;
        int32_t mode;
        bool alternate;
    };
    const Case cases[] = {
        {65536, 3, true}, {65537, 0, true}, {25600, 1, true},  {25600, 2, false}, {26505, 1, true},
        {26513, 2, false}, {25664, 1, true}, {65552, 1, false}, {26504, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code * 10 + c.mode);
        EXPECT_EQ(usesAlternateQuadrantInput(c.code, c.mode), c.alternate);
    }
    for (uint16_t listed : {16389, 16390, 26505, 26625, 25664, 25896})
        EXPECT_TRUE(isListedQuadrantOutput(listed)) << listed;
    for (uint16_t other : {25600, 26633, 26506, 28676, 0})
        EXPECT_FALSE(isListedQuadrantOutput(other)) << other;
    EXPECT_EQ(quadrantModeIndexFromByte(0), 0);
    EXPECT_EQ(quadrantModeIndexFromByte(1), 1);
    EXPECT_EQ(quadrantModeIndexFromByte(4), 4);
    EXPECT_EQ(quadrantModeIndexFromByte(5), 0);
    EXPECT_EQ(quadrantModeIndexFromByte(255), 0);
}

TEST(QuadrantTables, ParameterIdKinds)
{
    std::vector<uint32_t> modes, outputs, first, second, stored;
    for (uint32_t id = 100018; id <= 100037; ++id) {
        if (isQuadrantModeParameterId(id))
            modes.push_back(id);
        if (isQuadrantOutputParameterId(id))
            outputs.push_back(id);
        if (isFirstQuadrantOutputParameterId(id))
            first.push_back(id);
        if (isSecondQuadrantOutputParameterId(id))
            second.push_back(id);
    }
    for (uint32_t id = 399; id <= 417; ++id) {
        if (isQuadrantStoredParameterId(id))
            stored.push_back(id);
    }
    EXPECT_EQ(modes, (std::vector<uint32_t>{100020, 100022, 100024, 100026, 100028, 100030, 100032, 100034}));
    EXPECT_EQ(outputs, (std::vector<uint32_t>{100021, 100023, 100025, 100027, 100029, 100031, 100033, 100035}));
    EXPECT_EQ(first, (std::vector<uint32_t>{100021, 100025, 100029, 100033}));
    EXPECT_EQ(second, (std::vector<uint32_t>{100023, 100027, 100031, 100035}));
    EXPECT_EQ(stored, (std::vector<uint32_t>{401, 403, 405, 407, 409, 411, 413, 415}));
}
