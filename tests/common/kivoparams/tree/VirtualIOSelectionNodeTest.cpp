/*
 * Checks the tree of selection nodes: sorted insertion, deep copies, depth-first search and the
 * two ways of removing nodes. The tests build small trees with addChild, which returns the stored
 * child so that further levels can be hung below it, and compare the ids of the children and the
 * node counts. Parent pointers are checked after inserting and copying, because every copy needs
 * its own.
 */
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"

#include <gtest/gtest.h>

#include <vector>

using Kivo::VirtualIOSelectionNode;
using Kivo::VirtualIOSelectionNodeData;

namespace {

VirtualIOSelectionNodeData node(int32_t id, int32_t displayOrder)
{
    VirtualIOSelectionNodeData data;
    data.id = id;
    data.displayOrder = displayOrder;
    return data;
}

// Lists direct children only, in the order the parent stores them, so one comparison covers both
// content and order.
std::vector<int32_t> childIds(const VirtualIOSelectionNode& parent)
{
    std::vector<int32_t> ids;
    for (const VirtualIOSelectionNode* child : parent.childPointers())
        ids.push_back(child->data().id);
    return ids;
}

} // namespace

// The children are added as 13, 11, 12, 14 with orders 3, 1, 2, 2, so insertion at the front, in
// the middle and behind an equal order all occur.
TEST(VirtualIOSelectionNode, ChildrenFollowTheirDisplayOrder)
{
    VirtualIOSelectionNode root(node(1, 0));
    root.addChild(node(13, 3));
    root.addChild(node(11, 1));
    root.addChild(node(12, 2));
    root.addChild(node(14, 2)); // a tie stays after the child added before it
    EXPECT_EQ(childIds(root), (std::vector<int32_t>{11, 12, 14, 13}));
    for (const VirtualIOSelectionNode* child : root.childPointers())
        EXPECT_EQ(child->parent(), &root);
    EXPECT_EQ(root.parent(), nullptr);
}

TEST(VirtualIOSelectionNode, CopyTakesTheWholeSubtreeAndStandsAlone)
{
    VirtualIOSelectionNode root(node(1, 0));
    VirtualIOSelectionNode* group = root.addChild(node(10, 1));
    // The later child has the lower order, so the expected lists read 101, 100 and show that a
    // copy keeps the sorted order.
    group->addChild(node(100, 2));
    group->addChild(node(101, 1));

    const VirtualIOSelectionNode copy(*group);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(childIds(copy), (std::vector<int32_t>{101, 100}));
    // The copied children must point to the copy; pointing to the original would break once either
    // tree is changed or destroyed.
    for (const VirtualIOSelectionNode* child : copy.childPointers())
        EXPECT_EQ(child->parent(), &copy);

    VirtualIOSelectionNode whole(node(0, 0));
    whole = root;
    group->addChild(node(102, 3)); // the copies do not follow the original
    // The assigned tree has 4 nodes: the root, the group and its two children. The copy of the
    // group has 3, and only the original counts the child added later, which makes 5.
    EXPECT_EQ(whole.nodeCount(), 4u);
    EXPECT_EQ(copy.nodeCount(), 3u);
    EXPECT_EQ(root.nodeCount(), 5u);
    EXPECT_EQ(whole.childPointers().front()->parent(), &whole);

    // Assigning a node its own subtree keeps that subtree.
    root = *root.childPointers().front();
    // The source of the assignment lay inside the target, so its content must be taken over before
    // the old children are released. The former group is now the root and its three children hang
    // directly below it.
    EXPECT_EQ(root.data().id, 10);
    EXPECT_EQ(childIds(root), (std::vector<int32_t>{101, 100, 102}));
    EXPECT_EQ(root.childPointers().front()->parent(), &root);
}

namespace {

// 1 { 10 { 100 (vio), 101 }, 11 { 110 { } }, 12 (vio) }
VirtualIOSelectionNode sampleTree()
{
    VirtualIOSelectionNode root(node(1, 0));
    VirtualIOSelectionNode* first = root.addChild(node(10, 1));
    VirtualIOSelectionNodeData leaf = node(100, 1);
    leaf.vio = 14;
    first->addChild(leaf);
    first->addChild(node(101, 2));
    // The second call works on the child returned by the first, so 110 goes below 11 and not below
    // the root.
    root.addChild(node(11, 2))->addChild(node(110, 1));
    VirtualIOSelectionNodeData output = node(12, 3);
    output.vio = 35;
    root.addChild(output);
    return root;
}

bool isCategory(const VirtualIOSelectionNode& candidate)
{
    // An unset value marks a category; nodes 100 and 12 have one and so count as outputs.
    return !candidate.data().vio;
}

} // namespace

TEST(VirtualIOSelectionNode, FindNodeIsDepthFirstPreOrder)
{
    VirtualIOSelectionNode root = sampleTree();
    // The search starts with the node it is called on, so the root can be its own result.
    EXPECT_EQ(root.findNode(isCategory), &root);
    const VirtualIOSelectionNode* firstOutput =
        root.findNode([](const VirtualIOSelectionNode& candidate) { return candidate.data().vio.has_value(); });
    ASSERT_TRUE(firstOutput);
    EXPECT_EQ(firstOutput->data().id, 100); // before 12, which is nearer the root
    EXPECT_EQ(root.findNode([](const VirtualIOSelectionNode& candidate) { return candidate.data().id == 7; }),
              nullptr);
    // The node found is the one in the tree, not a copy, so the new name shows when the tree is
    // read again.
    root.findNode([](const VirtualIOSelectionNode& candidate) { return candidate.data().id == 110; })
        ->setName(QStringLiteral("renamed"));
    EXPECT_EQ(root.childPointers()[1]->childPointers()[0]->data().name, QStringLiteral("renamed"));
}

TEST(VirtualIOSelectionNode, RemoveChildrenIfTouchesOnlyDirectChildren)
{
    VirtualIOSelectionNode root = sampleTree();
    // Nodes 10 and 11 match and go with all they hold, even output 100, which does not match
    // itself. The root matches as well but is not judged.
    root.removeChildrenIf(isCategory);
    EXPECT_EQ(childIds(root), (std::vector<int32_t>{12}));
    EXPECT_EQ(root.nodeCount(), 2u);
}

TEST(VirtualIOSelectionNode, PruneJudgesEachNodeAfterItsSubtreeAndKeepsTheRoot)
{
    VirtualIOSelectionNode root = sampleTree();
    const auto emptyCategory = [](const VirtualIOSelectionNode& candidate) {
        return candidate.childCount() == 0 && !candidate.data().vio;
    };
    // Because children are judged first, 11 is already empty when its turn comes. Node 10 still
    // holds 100 and stays.
    root.prune(emptyCategory);
    // 101 and 110 go, and with 110 its parent 11, emptied in the same pass.
    EXPECT_EQ(childIds(root), (std::vector<int32_t>{10, 12}));
    EXPECT_EQ(childIds(*root.childPointers()[0]), (std::vector<int32_t>{100}));

    VirtualIOSelectionNode lone(node(1, 0));
    lone.prune(emptyCategory); // a childless root matches, but stays
    EXPECT_EQ(lone.nodeCount(), 1u);
    // Even a condition that is true for every node leaves the root.
    root.prune([](const VirtualIOSelectionNode&) { return true; });
    EXPECT_EQ(root.nodeCount(), 1u);
}
