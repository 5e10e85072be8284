/*
 * Checks the arithmetic on virtual ids: which ids are links, the offsets of slots and rule cells,
 * and the base id an id belongs to.
 */
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "tests/support/SampleQdx.h"

#include <gtest/gtest.h>

using namespace Kivo::ControlIO;

TEST(VirtualId, LinkIdsAreTheRangeF800ToFFFD)
{
    const struct
    {
        uint16_t id;
        bool link;
    } cases[] = {{0xF800, true},  {0xFFFD, true},  {0xFA00, true}, {0xF7FF, false},
                 {0xFFFE, false}, {0xFFFF, false}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(isLinkId(c.id), c.link);
    }
}

TEST(VirtualId, SlotAndRuleCellOffsets)
{
    EXPECT_EQ(slotIndex(5, 2), 17u);
    EXPECT_EQ(slotIndex(0, 0), 0u); // the channel's base id itself
    EXPECT_EQ(ruleCellIdOffset(100076, 1), 0u);
    EXPECT_EQ(ruleCellIdOffset(100077, 1), 1u);
    EXPECT_EQ(ruleCellIdOffset(100076, 3) + 868, 872u);
    EXPECT_EQ(ruleCellIdOffset(100077, 3) + 868, 873u);
    // The offset is the id's distance from 100076 plus two for each prefix above 1: here 1 + 2 *
    // 254 = 509, which no longer fits in a byte.
    EXPECT_EQ(ruleCellIdOffset(100077, 255) + 868, 867u + 2 * 255); // the prefix is a byte, no overflow
}

TEST(VirtualId, BaseIdsComeFromTheDatabaseExceptForLinks)
{
    // Called for its effect: the database must be open before base ids are looked up.
    KivoTest::sampleQdx();
    EXPECT_EQ(baseId(VirtualId(VIDRole_Output, 25604)), 25600);
    EXPECT_EQ(baseId(VirtualId(VIDRole_Output, 29957)), 29952);
    // A link id is its own base id.
    EXPECT_EQ(baseId(VirtualId(VIDRole_Input, 0xF900)), 0xF900);
}
