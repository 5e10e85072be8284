/*
 * Checks the lookups and prunes on the tree from which a rule term's input or output is chosen.
 * One small sample tree serves both tests: paths and free ids are read from it, while the prunes
 * work in place and so run on copies. A path is a list of pointers into the tree it was searched
 * in.
 */
#include "KivoCommon/kivoparams/rules/RuleTermSelection.h"

#include <gtest/gtest.h>

using Kivo::VirtualIOSelectionNode;
using Kivo::VirtualIOSelectionNodeData;
using namespace Kivo::ControlIO;

namespace {

// A node without a vio is a group. 0 is a real value, that of the none option, so the two must not
// be confused.
VirtualIOSelectionNodeData node(int32_t id, int32_t order, std::optional<uint16_t> vio = std::nullopt, int32_t level = 0)
{
    VirtualIOSelectionNodeData data;
    data.id = id;
    data.name = QString::number(id);
    data.displayOrder = order;
    data.accessLevel = level;
    data.vio = vio;
    return data;
}

// root 1: 10 none (vio 0) | 20 group {200 -> 4096, 201 -> 4097} | 30 Dealer group {300 -> 14} | 40 empty group
VirtualIOSelectionNode sampleTree()
{
    VirtualIOSelectionNode root(node(1, 0));
    root.addChild(node(10, 1, 0));
    // addChild returns the child as stored in the tree, so the leaves added through it end up
    // under root.
    VirtualIOSelectionNode* group = root.addChild(node(20, 2));
    group->addChild(node(200, 1, 4096));
    group->addChild(node(201, 2, 4097));
    root.addChild(node(30, 3, std::nullopt, 16))->addChild(node(300, 1, 14));
    root.addChild(node(40, 4));
    return root;
}

std::vector<int32_t> ids(const VirtualIOSelectionNode& tree)
{
    std::vector<int32_t> out{tree.data().id};
    for (const VirtualIOSelectionNode* child : tree.childPointers())
        for (int32_t id : ids(*child))
            out.push_back(id);
    return out;
}

std::vector<int32_t> pathIds(const SelectionPath& path)
{
    std::vector<int32_t> out;
    for (const VirtualIOSelectionNode* n : path)
        out.push_back(n->data().id);
    return out;
}

} // namespace

TEST(RuleTermSelection, PathsAndPrunes)
{
    const VirtualIOSelectionNode tree = sampleTree();
    EXPECT_EQ(pathIds(findPathToVio(tree, 4097)), (std::vector<int32_t>{1, 20, 201}));
    // Finds the none option and not one of the groups, which have no vio at all.
    EXPECT_EQ(pathIds(findPathToVio(tree, 0)), (std::vector<int32_t>{1, 10}));
    EXPECT_TRUE(findPathToVio(tree, 999).empty());

    VirtualIOSelectionNode copy = tree;
    pruneAccordingToAccessLevel(copy, 0);
    // Node 30 needs level 16 and goes together with its child 300, although that child's own level
    // is 0. The empty group 40 stays, as this prune looks at levels alone.
    EXPECT_EQ(ids(copy), (std::vector<int32_t>{1, 10, 20, 200, 201, 40}));
    copy = tree;
    pruneAccordingToAccessLevel(copy, 16); // the level itself may see it
    EXPECT_EQ(ids(copy), ids(tree));
    // The current selection survives, and with it its group.
    copy = tree;
    // The path is searched in copy itself, because its pointers must refer to the nodes being
    // pruned.
    pruneAccordingToAccessLevelButKeepCurrentSelection(copy, findPathToVio(copy, 14), 0);
    EXPECT_EQ(ids(copy), ids(tree));
    copy = tree;
    pruneNoneOption(copy);
    pruneDeadEnds(copy);
    // The none option 10 goes by its vio of 0, and group 40 because no leaf lies below it.
    EXPECT_EQ(ids(copy), (std::vector<int32_t>{1, 20, 200, 201, 30, 300}));
}

TEST(RuleTermSelection, ChoosingInAGroup)
{
    const VirtualIOSelectionNode tree = sampleTree();
    const VirtualIOSelectionNode* group = findNodeById(tree, 20);
    ASSERT_TRUE(group);
    EXPECT_EQ(firstFreeVio(*group, {}), std::optional<uint16_t>(4096));
    EXPECT_EQ(firstFreeVio(*group, {4096}), std::optional<uint16_t>(4097));
    EXPECT_EQ(firstFreeVio(*group, {4096, 4097}), std::nullopt);
    EXPECT_EQ(firstLeaf(*group).data().id, 200);
    EXPECT_EQ(findNodeById(tree, 77), nullptr);
    const RuleTermList entries = childEntries(*group, nullptr);
    EXPECT_EQ(entryIndex(entries, 201), 1);
    // A missing entry gives -2, so a caller that tests for -1 would not notice it.
    EXPECT_EQ(entryIndex(entries, 300), -2);
}
