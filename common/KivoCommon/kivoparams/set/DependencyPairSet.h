#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kivo {

// The (source, dependent) key pairs of a dependency list: a flat hash set
// (open addressing, linear probing), as a set adds tens of thousands of
// pairs and drops them all when it goes; a node per pair made both slow.
// Keys are below 2^33 (a full id and the virtual flag), so the two top
// values mark free and erased slots.
//
// Not thread-safe: that of its list.
class DependencyPairSet
{
public:
    // False when the pair was there.
    bool insert(uint64_t source, uint64_t dependent);
    // False when the pair was not there.
    bool erase(uint64_t source, uint64_t dependent);
    bool contains(uint64_t source, uint64_t dependent) const;
    std::size_t size() const { return m_size; }

private:
    static constexpr uint64_t freeSlot = ~uint64_t(0);
    static constexpr uint64_t erasedSlot = ~uint64_t(0) - 1;
    struct Slot
    {
        uint64_t source = freeSlot;
        uint64_t dependent = 0;
    };
    static std::size_t hash(uint64_t source, uint64_t dependent);
    // The slot holding the pair, else the slot to put it in (the first
    // erased one on the way, else the free one that ends the probe).
    std::size_t probe(uint64_t source, uint64_t dependent, bool& found) const;
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    std::size_t m_used = 0; // live and erased slots
};

} // namespace Kivo
