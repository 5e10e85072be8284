#include "KivoCommon/kivoparams/set/IdPositions.h"

namespace Kivo::Store {

void IdPositions::clear()
{
    for (Slot& slot : m_slots)
        slot.position = none;
    m_size = 0;
}

void IdPositions::reserve(std::size_t count)
{
    // At most half full: probes stay short for the clustered ids of a store.
    std::size_t capacity = 16;
    while (capacity < 2 * count)
        capacity *= 2;
    if (capacity > m_slots.size())
        rehash(capacity);
}

std::size_t IdPositions::slotOf(uint64_t id) const
{
    // Fibonacci hashing: the product's top bits, which every bit of the id
    // reaches, spread neighbouring ids over the table.
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = std::size_t((id * 0x9E3779B97F4A7C15ull) >> m_shift);
    while (m_slots[index].position != none && m_slots[index].id != id)
        index = (index + 1) & mask;
    return index;
}

void IdPositions::rehash(std::size_t capacity)
{
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    m_shift = 64;
    for (std::size_t size = capacity; size > 1; size /= 2)
        --m_shift;
    for (const Slot& slot : old) {
        if (slot.position != none)
            m_slots[slotOf(slot.id)] = slot;
    }
}

bool IdPositions::insertFirst(uint64_t id, std::size_t position)
{
    if (2 * (m_size + 1) > m_slots.size())
        reserve(m_size + 1);
    Slot& slot = m_slots[slotOf(id)];
    if (slot.position != none)
        return false;
    slot.id = id;
    slot.position = position;
    ++m_size;
    return true;
}

std::size_t IdPositions::find(uint64_t id) const
{
    if (m_slots.empty())
        return none;
    return m_slots[slotOf(id)].position;
}

} // namespace Kivo::Store
