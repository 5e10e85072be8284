#include "KivoCommon/kivoparams/tree/TreeNode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A node that publishes the list operations, as the GUI-side mirror does.
class Node : public Kivo::TreeNode<Node>
{
public:
    explicit Node(std::string name)
        : name(std::move(name))
    {
    }
    using TreeNode::attachChild;
    using TreeNode::attachChildAt;
    using TreeNode::detachChild;
    using TreeNode::detachChildAt;
    using TreeNode::moveChild;

    Node* add(const std::string& childName)
    {
        attachChild(std::make_shared<Node>(childName));
        return children().back().get();
    }

    std::string names() const
    {
        std::string all;
        for (const auto& child : children())
            all += child->name;
        return all;
    }

    std::string name;
};

} // namespace

TEST(TreeNode, ListOperationsKeepTheParentLinkTrue)
{
    Node root("r");
    Node* a = root.add("a");
    EXPECT_EQ(a->parent(), &root);
    EXPECT_EQ(a->indexInParent(), 0);
    EXPECT_EQ(root.indexInParent(), -1);

    auto b = std::make_shared<Node>("b");
    EXPECT_TRUE(root.attachChildAt(b, 1)); // the count appends
    EXPECT_TRUE(root.attachChildAt(std::make_shared<Node>("c"), 0));
    EXPECT_EQ(root.names(), "cab");
    auto late = std::make_shared<Node>("x");
    EXPECT_FALSE(root.attachChildAt(late, 4));
    EXPECT_EQ(late->parent(), nullptr);
    EXPECT_EQ(root.names(), "cab");

    const std::shared_ptr<Node> taken = root.detachChildAt(1);
    ASSERT_EQ(taken.get(), a);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(taken->indexInParent(), -1);
    EXPECT_EQ(root.detachChildAt(2), nullptr);
    EXPECT_EQ(root.names(), "cb");

    EXPECT_FALSE(root.detachChild(taken.get())); // no longer a child
    EXPECT_TRUE(root.detachChild(b.get()));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(root.names(), "c");
}

TEST(TreeNode, DescendantTestWalksUpTheParents)
{
    Node root("r");
    Node* a = root.add("a");
    Node* a1 = a->add("1");
    Node* b = root.add("b");
    EXPECT_TRUE(a1->isSameOrBelow(a1));
    EXPECT_TRUE(a1->isSameOrBelow(a));
    EXPECT_TRUE(a1->isSameOrBelow(&root));
    EXPECT_FALSE(a1->isSameOrBelow(b));
    EXPECT_FALSE(a->isSameOrBelow(a1));
    EXPECT_FALSE(a1->isSameOrBelow(nullptr));
}

TEST(TreeNode, MovesWithinAndBetweenListsAndRefusesCycles)
{
    const struct
    {
        const char* name;
        bool sameList;
        size_t sourceIndex;
        size_t position;
        bool moved;
        std::string source;
        std::string destination;
    } cases[] = {
        {"later in one list lands one before", true, 1, 3, true, "acbd", "acbd"},
        {"earlier in one list", true, 2, 0, true, "cabd", "cabd"},
        {"to the end of one list", true, 0, 4, true, "bcda", "bcda"},
        {"onto its own place", true, 1, 1, true, "abcd", "abcd"},
        {"beyond the end", true, 0, 5, false, "abcd", "abcd"},
        {"source outside", true, 4, 0, false, "abcd", "abcd"},
        {"into another list", false, 1, 1, true, "acd", "xby"},
        {"to the other's end", false, 3, 2, true, "abc", "xyd"},
        {"beyond the other's end", false, 0, 3, false, "abcd", "xy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node root("r");
        Node* from = root.add("s");
        Node* to = c.sameList ? from : root.add("t");
        for (const char* n : {"a", "b", "c", "d"})
            from->add(n);
        if (!c.sameList)
            for (const char* n : {"x", "y"})
                to->add(n);
        const Node* moving = c.sourceIndex < from->childCount() ? from->children()[c.sourceIndex].get() : nullptr;
        EXPECT_EQ(Node::moveChild(*from, c.sourceIndex, *to, c.position), c.moved);
        EXPECT_EQ(from->names(), c.source);
        EXPECT_EQ(to->names(), c.destination);
        if (c.moved) {
            EXPECT_EQ(moving->parent(), to);
        }
    }

    // Into itself or below itself.
    Node root("r");
    Node* a = root.add("a");
    Node* a1 = a->add("1");
    EXPECT_FALSE(Node::moveChild(root, 0, *a, 0));
    EXPECT_FALSE(Node::moveChild(root, 0, *a1, 0));
    EXPECT_EQ(a->parent(), &root);
    EXPECT_EQ(root.names(), "a");
}
