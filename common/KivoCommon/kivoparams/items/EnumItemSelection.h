#pragma once

#include "KivoCommon/qdx/EnumItem.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// Building blocks of the enum-item providers: keep items by value, in the
// order of the input list. A provider never adds an item that is not among
// its input items.
//
// Free functions, reentrant.
namespace Kivo {

template<typename Keep>
EnumItems keepItems(const EnumItems& items, Keep keep)
{
    // One allocation for the list, not one per doubling; a list that kept
    // few of many is trimmed, as it may be cached.
    EnumItems kept;
    kept.reserve(items.size());
    for (const EnumItem& item : items) {
        if (keep(item))
            kept.push_back(item);
    }
    if (kept.size() < kept.capacity() / 2)
        kept.shrink_to_fit();
    return kept;
}

inline bool valueIsOneOf(const EnumItem& item, std::initializer_list<uint32_t> values)
{
    return std::find(values.begin(), values.end(), item.value) != values.end();
}

inline EnumItems itemsWithValues(const EnumItems& items, std::initializer_list<uint32_t> values)
{
    return keepItems(items, [values](const EnumItem& item) { return valueIsOneOf(item, values); });
}

inline EnumItems itemsWithoutValues(const EnumItems& items, std::initializer_list<uint32_t> values)
{
    return keepItems(items, [values](const EnumItem& item) { return !valueIsOneOf(item, values); });
}

// Appends the items of more whose value the list does not hold yet, in
// their order: a value is offered once.
inline void appendNewValues(EnumItems& list, const EnumItems& more)
{
    for (const EnumItem& item : more) {
        const auto same = [&item](const EnumItem& held) { return held.value == item.value; };
        if (std::none_of(list.begin(), list.end(), same))
            list.push_back(item);
    }
}

inline uint8_t lowByte(uint32_t value)
{
    return uint8_t(value & 0xFFu);
}

} // namespace Kivo
