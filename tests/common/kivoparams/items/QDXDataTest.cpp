#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"

#include <gtest/gtest.h>

namespace Slots = Kivo::ControlIO::QDXData;

TEST(QDXData, SlotMapGivesBandAndPosition)
{
    const struct
    {
        uint32_t slot;
        unsigned band;
        unsigned position;
    } cases[] = {
        {100100, 0, 0}, {100041, 1, 0}, {100050, 10, 0}, {100101, 11, 0}, {100106, 16, 0}, {100051, 1, 0},
        {100055, 5, 0}, {100066, 16, 0}, {100067, 0, 0}, {100068, 0, 0}, {100069, 0, 1}, {100070, 0, 3},
        {100071, 0, 5}, {100072, 0, 2}, {100073, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        EXPECT_TRUE(Slots::isSlot(c.slot));
        EXPECT_EQ(Slots::slotGroup(c.slot), c.band);
        EXPECT_EQ(Slots::slotPosition(c.slot), c.position);
    }
    EXPECT_EQ(Slots::slotMap().size(), 40u);
    EXPECT_EQ(Kivo::ControlIO::slotIndex(Slots::slotPosition(100071), Slots::slotGroup(100041)), 11u);
}

TEST(QDXData, IdsThatAreNoSlotGiveZero)
{
    for (const uint32_t id : {100040u, 100074u, 100099u, 100107u, 0u}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(Slots::isSlot(id));
        EXPECT_EQ(Slots::slotGroup(id), 0u);
        EXPECT_EQ(Slots::slotPosition(id), 0u);
    }
}

TEST(QDXData, SlotsNameTheInputTypesTheyServe)
{
    EXPECT_EQ(Slots::slotMap().at(100055).inputTypes, (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(Slots::slotMap().at(100061).inputTypes, (std::vector<int32_t>{2}));
    EXPECT_EQ(Slots::slotMap().at(100045).inputTypes, (std::vector<int32_t>{5}));
    EXPECT_EQ(Slots::slotMap().at(100073).inputTypes, (std::vector<int32_t>{9}));
}
