/*
 * Builds, copies, searches and prunes a tree whose nodes own their children through unique_ptr and
 * point back to their parent with a raw pointer. Copying recurses: the copy constructor calls
 * copyChildrenOf, which copy-constructs each child in turn, and assignment is built on the copy
 * constructor. Whenever children change owner, their parent pointers have to be set again.
 */
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"

#include <algorithm>
#include <utility>

namespace Kivo {

VirtualIOSelectionNode::VirtualIOSelectionNode(VirtualIOSelectionNodeData data, VirtualIOSelectionNode* parent)
    : m_data(std::move(data))
    , m_parent(parent)
{
}

VirtualIOSelectionNode::VirtualIOSelectionNode(const VirtualIOSelectionNode& other)
    : m_data(other.m_data)
    , m_parent(nullptr)
{
    copyChildrenOf(other);
}

VirtualIOSelectionNode& VirtualIOSelectionNode::operator=(const VirtualIOSelectionNode& other)
{
    if (this != &other) {
        VirtualIOSelectionNode copy(other); // other may lie inside this subtree
        // m_parent is left alone, so the assigned node keeps its place in its own tree.
        m_data = std::move(copy.m_data);
        // The old children are destroyed here, and other with them if it was one of their
        // descendants; from here on only copy may be read.
        m_children = std::move(copy.m_children);
        // The moved children still point to the local copy, which dies at the end of this block.
        for (auto& child : m_children)
            child->m_parent = this;
    }
    return *this;
}

VirtualIOSelectionNode::~VirtualIOSelectionNode() = default;

void VirtualIOSelectionNode::copyChildrenOf(const VirtualIOSelectionNode& other)
{
    m_children.reserve(other.m_children.size());
    for (const auto& child : other.m_children) {
        // The copy constructor leaves the parent null, so it is set right after.
        auto copy = std::make_unique<VirtualIOSelectionNode>(*child);
        copy->m_parent = this;
        m_children.push_back(std::move(copy));
    }
}

VirtualIOSelectionNode* VirtualIOSelectionNode::addChild(VirtualIOSelectionNodeData data)
{
    // Read before data is moved from below.
    const int32_t order = data.displayOrder;
    // With orders 10, 20, 20, 30, a new 20 goes in just before the 30.
    const auto at = std::upper_bound(m_children.begin(), m_children.end(), order,
                                     [](int32_t o, const auto& child) { return o < child->m_data.displayOrder; });
    // The returned pointer survives later insertions, since the vector moves only the unique_ptrs
    // and not the nodes.
    return m_children.insert(at, std::make_unique<VirtualIOSelectionNode>(std::move(data), this))->get();
}

std::vector<const VirtualIOSelectionNode*> VirtualIOSelectionNode::childPointers() const
{
    std::vector<const VirtualIOSelectionNode*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children)
        children.push_back(child.get());
    return children;
}

std::vector<VirtualIOSelectionNode*> VirtualIOSelectionNode::childPointers()
{
    std::vector<VirtualIOSelectionNode*> children;
    children.reserve(m_children.size());
    for (const auto& child : m_children)
        children.push_back(child.get());
    return children;
}

size_t VirtualIOSelectionNode::nodeCount() const
{
    size_t count = 1;
    for (const auto& child : m_children)
        count += child->nodeCount();
    return count;
}

const VirtualIOSelectionNode* VirtualIOSelectionNode::findNode(const Predicate& matches) const
{
    if (matches(*this))
        return this;
    for (const auto& child : m_children) {
        if (const VirtualIOSelectionNode* found = child->findNode(matches))
            return found;
    }
    return nullptr;
}

VirtualIOSelectionNode* VirtualIOSelectionNode::findNode(const Predicate& matches)
{
    // Casting const away is sound because this node is not const here and owns its descendants as
    // non-const objects.
    return const_cast<VirtualIOSelectionNode*>(std::as_const(*this).findNode(matches));
}

void VirtualIOSelectionNode::removeChildrenIf(const Predicate& matches)
{
    // Erasing a child destroys its whole subtree, so pointers into it that were taken earlier
    // dangle.
    m_children.erase(std::remove_if(m_children.begin(), m_children.end(),
                                    [&matches](const std::unique_ptr<VirtualIOSelectionNode>& child) {
                                        return matches(*child);
                                    }),
                     m_children.end());
}

void VirtualIOSelectionNode::prune(const Predicate& matches)
{
    for (auto& child : m_children)
        child->prune(matches);
    removeChildrenIf(matches);
}

} // namespace Kivo
