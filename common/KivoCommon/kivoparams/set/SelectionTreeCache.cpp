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
    m_newTermTrees.clear();
}

SelectionTreeCache::SharedTree SelectionTreeCache::newTermTree(
    const VirtualIOSelectionNode& base, int userLevel, bool output,
    const std::function<std::unique_ptr<VirtualIOSelectionNode>()>& make)
{
    if (m_newTermBuilds != m_builds) {
        m_newTermTrees.clear();
        m_newTermBuilds = m_builds;
    }
    for (const NewTermTree& kept : m_newTermTrees) {
        if (kept.base == &base && kept.userLevel == userLevel && kept.output == output)
            return kept.tree;
    }
    SharedTree tree(make());
    m_newTermTrees.push_back(NewTermTree{&base, userLevel, output, tree});
    return tree;
}

bool SelectionTreeCache::isEmpty() const
{
    return std::all_of(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return !slot.tree; });
}

} // namespace Kivo
