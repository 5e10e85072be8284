/*
 * Gives lists with identical content one shared instance per thread. A hash of cheap fields
 * narrows the candidates, and a full comparison picks among them. The table holds weak links only,
 * so the callers' pointers alone keep a list alive.
 */
#include "KivoCommon/kivoparams/items/EnumItemLists.h"

#include "KivoCommon/kivoparams/items/EnumItemFilters.h"

#include <algorithm>
#include <unordered_map>

namespace Kivo {

namespace {

// Cheap to compute, not exact: identicalItems decides.
std::size_t shapeOf(const EnumItems& items)
{
    std::size_t hash = items.size();
    const auto mix = [&hash](std::size_t part) { hash ^= part + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); };
    for (const EnumItem& item : items) {
        mix(item.value);
        mix(std::size_t(uint32_t(item.accessLevel)) << 1 | (item.exemptFromNapiFilter ? 1u : 0u));
        mix(std::size_t(item.label.size()) << 32 | std::size_t(item.icon.size()) << 16 | item.napis.size());
    }
    return hash;
}

struct Table
{
    std::unordered_multimap<std::size_t, std::weak_ptr<const EnumItems>> lists;
    // Entries of lists that went are dropped once the table doubles.
    std::size_t pruneAt = 256;

    void prune()
    {
        for (auto it = lists.begin(); it != lists.end();)
            it = it->second.expired() ? lists.erase(it) : std::next(it);
        pruneAt = std::max<std::size_t>(256, 2 * lists.size());
    }
};

} // namespace

EnumItemLists::Items EnumItemLists::shared(EnumItems items)
{
    // Each thread owns its table, so no lock is needed.
    thread_local Table table;
    const std::size_t shape = shapeOf(items);
    const auto [first, last] = table.lists.equal_range(shape);
    for (auto it = first; it != last; ++it) {
        // The lock gives null for a list that is gone; a live one stays alive while it is
        // compared.
        Items held = it->second.lock();
        if (held && identicalItems(*held, items))
            return held;
    }
    // Pruning waits until the loop is done, as erasing could invalidate its iterators. With 300
    // live entries left, the next prune comes at 600.
    if (table.lists.size() >= table.pruneAt)
        table.prune();
    Items made = std::make_shared<const EnumItems>(std::move(items));
    table.lists.emplace(shape, made);
    return made;
}

} // namespace Kivo
