/*
 * Builds the map from slot id to band, position and input types, and answers lookups in it. The
 * map is built on the first call of slotMap(), and the lookups go through find, whose null for an
 * unknown id becomes false or 0.
 */
#include "KivoCommon/kivoparams/items/QDXData.h"

#include "KivoCommon/qdx/ImpliedDerivedParameters.h"

namespace Kivo::ControlIO::QDXData {

namespace {

std::map<uint32_t, SlotEntry> buildSlotMap()
{
    std::map<uint32_t, SlotEntry> slots;
    // Switch inputs (type 5): one slot per band, bands 0..16.
    slots[100100] = {0, 0, {5}};
    // The band follows from the id: 100041 is band 1, 100050 is band 10.
    for (uint32_t slot = 100041; slot <= 100050; ++slot)
        slots[slot] = {uint8_t(slot - 100040), 0, {5}};
    // Continues the bands after a gap in the ids: 100101 is band 11, 100106 is band 16.
    for (uint32_t slot = 100101; slot <= 100106; ++slot)
        slots[slot] = {uint8_t(slot - 100090), 0, {5}};
    // Types 2 and 1 share the first slot of bands 1..10; type 2 alone 11..16 and 0.
    for (uint32_t slot = 100051; slot <= 100066; ++slot)
        slots[slot] = {uint8_t(slot - 100050), 0, slot <= 100060 ? std::vector<int32_t>{2, 1} : std::vector<int32_t>{2}};
    // Set apart because the loop's formula would give band 17.
    slots[100067] = {0, 0, {2}};
    // Type 9 uses all six positions of band 0.
    const uint8_t positions[] = {0, 1, 3, 5, 2, 4}; // of 100068..100073
    // The positions do not follow the id order: 100070 gets 3 and 100072 gets 2.
    for (uint32_t i = 0; i < 6; ++i)
        slots[100068 + i] = {0, positions[i], {9}};
    return slots;
}

const SlotEntry* find(uint32_t slot)
{
    const auto& slots = slotMap();
    const auto it = slots.find(slot);
    return it == slots.end() ? nullptr : &it->second;
}

} // namespace

const std::map<uint32_t, SlotEntry>& slotMap()
{
    static const std::map<uint32_t, SlotEntry> slots = buildSlotMap();
    return slots;
}

bool isSlot(uint32_t slot)
{
    return find(slot) != nullptr;
}

unsigned slotPosition(uint32_t slot)
{
    const SlotEntry* entry = find(slot);
    // Position 0 is also valid, so only isSlot tells an unknown id from a first position.
    return entry ? entry->position : 0;
}

unsigned slotGroup(uint32_t slot)
{
    const SlotEntry* entry = find(slot);
    return entry ? entry->band : 0;
}

std::vector<uint32_t> impliedDerivedParameters()
{
    return impliedDerivedParameterIds();
}

} // namespace Kivo::ControlIO::QDXData
