#include "KivoCommon/kivoparams/set/SelectionTreeCache.h"

#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"

#include <algorithm>

namespace Kivo {

SelectionTreeCache::SelectionTreeCache() = default;

SelectionTreeCache::~SelectionTreeCache() = default;

const VirtualIOSelectionNode* SelectionTreeCache::tree(Kind kind, const Key& key) const
{
    const Slot& slot = m_slots[std::size_t(kind)];
    return slot.tree && slot.key == key ? slot.tree.get() : nullptr;
}

const VirtualIOSelectionNode* SelectionTreeCache::store(Kind kind, const Key& key,
                                                        std::unique_ptr<VirtualIOSelectionNode> tree)
{
    Slot& slot = m_slots[std::size_t(kind)];
    slot.key = key;
    slot.tree = std::move(tree);
    ++m_builds;
    return slot.tree.get();
}

void SelectionTreeCache::release()
{
    for (Slot& slot : m_slots)
        slot.tree.reset();
}

bool SelectionTreeCache::isEmpty() const
{
    return std::all_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.tree; });
}

} // namespace Kivo
