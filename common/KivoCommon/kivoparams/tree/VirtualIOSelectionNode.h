#pragma once

#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNodeData.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Kivo {

// One node of a virtual-I/O selection tree: its data, a pointer to its parent
// (none for a root) and its owned children, kept in ascending display order
// (children with equal display orders stay in the order they were added).
// Copying a node copies its whole subtree; the copy is a root of its own.
//
// Thread affinity: none; a tree is built by one thread and then only read
// (the metadata database hands its trees out read-only). Users that prune a
// tree work on their own copy.
class VirtualIOSelectionNode
{
public:
    explicit VirtualIOSelectionNode(VirtualIOSelectionNodeData data, VirtualIOSelectionNode* parent = nullptr);
    VirtualIOSelectionNode(const VirtualIOSelectionNode& other);
    VirtualIOSelectionNode& operator=(const VirtualIOSelectionNode& other);
    ~VirtualIOSelectionNode();

    using Predicate = std::function<bool(const VirtualIOSelectionNode&)>;

    const VirtualIOSelectionNodeData& data() const { return m_data; }
    const VirtualIOSelectionNode* parent() const { return m_parent; }
    void setName(const QString& name) { m_data.name = name; }

    // Adds a child made from data, placed after every child whose display
    // order is not greater; returns it.
    VirtualIOSelectionNode* addChild(VirtualIOSelectionNodeData data);

    // Non-owning pointers to the children, in their order.
    std::vector<const VirtualIOSelectionNode*> childPointers() const;
    std::vector<VirtualIOSelectionNode*> childPointers();
    size_t childCount() const { return m_children.size(); }
    // This node and all its descendants.
    size_t nodeCount() const;

    // Depth first, pre-order: this node when it matches, else the first
    // match in the children's subtrees, children in order; null when none.
    const VirtualIOSelectionNode* findNode(const Predicate& matches) const;
    VirtualIOSelectionNode* findNode(const Predicate& matches);
    // Destroys the direct children that match; the others keep their order.
    void removeChildrenIf(const Predicate& matches);
    // Post-order: every child's subtree first, then removeChildrenIf here.
    // A node is judged after its own subtree was pruned, so a category
    // emptied by the pass can go in the same pass; this node itself stays.
    void prune(const Predicate& matches);

private:
    void copyChildrenOf(const VirtualIOSelectionNode& other);

    VirtualIOSelectionNodeData m_data;
    VirtualIOSelectionNode* m_parent;
    std::vector<std::unique_ptr<VirtualIOSelectionNode>> m_children;
};

} // namespace Kivo
