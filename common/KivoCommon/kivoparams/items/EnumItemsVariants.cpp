#include "KivoCommon/kivoparams/items/EnumItemsVariants.h"

#include <mutex>
#include <unordered_map>

namespace Kivo {

namespace {

struct Entry
{
    std::weak_ptr<const EnumItems> items;
    QVariant variant;
};

struct Cache
{
    std::mutex mutex;
    std::unordered_map<const EnumItems*, Entry> entries;
    // Entries of lists that went are dropped once the map doubles.
    std::size_t pruneAt = 256;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

} // namespace

QVariant EnumItemsVariants::of(const Items& items)
{
    if (!items)
        return QVariant();
    Cache& c = cache();
    const std::lock_guard<std::mutex> lock(c.mutex);
    const auto found = c.entries.find(items.get());
    // A live entry at the address is this list; an expired one was another
    // list that lived there.
    if (found != c.entries.end() && found->second.items.lock() == items)
        return found->second.variant;
    if (c.entries.size() >= c.pruneAt) {
        for (auto it = c.entries.begin(); it != c.entries.end();) {
            if (it->second.items.expired())
                it = c.entries.erase(it);
            else
                ++it;
        }
        c.pruneAt = std::max<std::size_t>(256, 2 * c.entries.size());
    }
    Entry& entry = c.entries[items.get()];
    entry.items = items;
    entry.variant = QVariant::fromValue(*items);
    return entry.variant;
}

} // namespace Kivo
