#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Kivo::Store {

// The position of the first record of each id in a list: a flat hash map
// (open addressing, linear probing) without erase, as a store indexes a few
// thousand records each time a set is made and a node per entry made that a
// tenth of making the store. Ids are up to 64 bits: a parameter's full id
// with its virtual flag above it serves as well as a record's id.
//
// Not thread-safe: that of its owner.
class IdPositions
{
public:
    static constexpr std::size_t none = ~std::size_t(0);

    void clear();
    // Room for that many ids without growing.
    void reserve(std::size_t count);
    // Keeps the position already held for the id; false then.
    bool insertFirst(uint64_t id, std::size_t position);
    // The id's position, or none.
    std::size_t find(uint64_t id) const;
    std::size_t size() const { return m_size; }

private:
    struct Slot
    {
        uint64_t id = 0;
        std::size_t position = none; // none: a free slot
    };
    std::size_t slotOf(uint64_t id) const;
    void rehash(std::size_t capacity);

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    // 64 less the bits of the capacity (a power of two).
    unsigned m_shift = 64;
};

} // namespace Kivo::Store
