#include "KivoCommon/kivoparams/set/SelectionTreeCache.h"

#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"

#include <algorithm>

namespace Kivo {

SelectionTreeCache::SelectionTreeCache() = default;

SelectionTreeCache::~SelectionTreeCache() = default;

const VirtualIOSelectionNode* SelectionTreeCache::store(Kind kind, std::unique_ptr<VirtualIOSelectionNode> tree)
{
    m_slots[std::size_t(kind)] = std::move(tree);
    return m_slots[std::size_t(kind)].get();
}

void SelectionTreeCache::release()
{
    for (std::unique_ptr<VirtualIOSelectionNode>& slot : m_slots)
        slot.reset();
}

bool SelectionTreeCache::isEmpty() const
{
    return std::all_of(m_slots.begin(), m_slots.end(),
                       [](const std::unique_ptr<VirtualIOSelectionNode>& slot) { return !slot; });
}

} // namespace Kivo
