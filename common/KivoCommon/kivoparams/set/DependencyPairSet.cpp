#include "KivoCommon/kivoparams/set/DependencyPairSet.h"

namespace Kivo {

std::size_t DependencyPairSet::hash(uint64_t source, uint64_t dependent)
{
    uint64_t h = source * 0x9E3779B97F4A7C15ull ^ dependent;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return std::size_t(h);
}

std::size_t DependencyPairSet::probe(uint64_t source, uint64_t dependent, bool& found) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t index = hash(source, dependent) & mask;
    std::size_t firstErased = m_slots.size();
    for (;;) {
        const Slot& slot = m_slots[index];
        if (slot.source == freeSlot) {
            found = false;
            return firstErased < m_slots.size() ? firstErased : index;
        }
        if (slot.source == erasedSlot) {
            if (firstErased == m_slots.size())
                firstErased = index;
        } else if (slot.source == source && slot.dependent == dependent) {
            found = true;
            return index;
        }
        index = (index + 1) & mask;
    }
}

void DependencyPairSet::grow()
{
    std::vector<Slot> old;
    old.swap(m_slots);
    // A power of two at least four times the live pairs: a set adds its
    // thousands of pairs in a few growth steps, not one per doubling.
    std::size_t capacity = 64;
    while (capacity < 4 * (m_size + 1))
        capacity *= 2;
    m_slots.assign(capacity, Slot());
    m_used = 0;
    m_size = 0;
    for (const Slot& slot : old) {
        if (slot.source != freeSlot && slot.source != erasedSlot)
            insert(slot.source, slot.dependent);
    }
}

bool DependencyPairSet::insert(uint64_t source, uint64_t dependent)
{
    // At most three quarters full (live and erased slots).
    if (4 * (m_used + 1) > 3 * m_slots.size())
        grow();
    bool found = false;
    const std::size_t index = probe(source, dependent, found);
    if (found)
        return false;
    Slot& slot = m_slots[index];
    if (slot.source == freeSlot)
        ++m_used;
    slot.source = source;
    slot.dependent = dependent;
    ++m_size;
    return true;
}

bool DependencyPairSet::erase(uint64_t source, uint64_t dependent)
{
    if (m_slots.empty())
        return false;
    bool found = false;
    const std::size_t index = probe(source, dependent, found);
    if (!found)
        return false;
    m_slots[index].source = erasedSlot;
    --m_size;
    return true;
}

bool DependencyPairSet::contains(uint64_t source, uint64_t dependent) const
{
    if (m_slots.empty())
        return false;
    bool found = false;
    probe(source, dependent, found);
    return found;
}

} // namespace Kivo
