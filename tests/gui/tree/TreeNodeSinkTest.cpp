// The states a mirror node derives from its subtree: the level needed to see
// it, compliance, hidden groups, invalid descendants and search bits.
#include "tests/gui/tree/MirrorTestSupport.h"

#include "gui/tree/TreeNodeSink.h"

#include <QSignalSpy>

namespace MirrorTest {
namespace {

using F = FakeTreeSource;

class TreeNodeSinkTest : public MirrorFixture
{
protected:
    // root 2 > menu 10 > group 20 (type) with parameters at the levels.
    void mirrorGroup(int type, const std::vector<std::pair<int, bool>>& children)
    {
        // Replaces the sample tree from SetUp. The children get the uids 30, 31 and so on in list
        // order, node 20 is the group under test, and menu 10 above it shows whether a derived
        // state climbs further.
        std::vector<Kivo::TreeNodeSource::DataMap> parameters;
        UID uid = 30;
        for (const auto& [level, hidden] : children)
            parameters.push_back(F::parameter(uid++, "P", level, {{Role::Hidden, hidden}}));
        source->setRoot(F::group(2, Root, "Program", {F::group(10, Menu, "Menu", {F::group(20, type, "G", parameters)})}));
        mirror();
    }
};

TEST_F(TreeNodeSinkTest, AGroupNeedsTheLowestLevelOfItsChildren)
{
    // Hidden children count for the level but not for visibility: a hidden child at 16 beside a
    // visible one at 32 gives level 16 and a visible group. Without children a section gets 65536
    // and is hidden, while a profile gets 16 and stays visible.
    const struct
    {
        const char* what;
        int type;
        std::vector<std::pair<int, bool>> children; // level, hidden
        int level;
        bool hidden;
    } cases[] = {
        {"children at 16 and 32", Section, {{16, false}, {32, false}}, 16, false},
        {"a child any user sees", Section, {{0, false}, {32, false}}, 0, false},
        {"no children", Section, {}, 65536, true},
        {"a profile without functions", Profile, {}, 16, false},
        {"only hidden children", Section, {{16, true}, {0, true}}, 0, true},
        {"one child hidden", Section, {{16, true}, {32, false}}, 16, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mirrorGroup(c.type, c.children);
        EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), c.level);
        EXPECT_EQ(value(20, Role::Hidden).toBool(), c.hidden);
        // The user is at 64: only the undefined level is out of reach.
        EXPECT_EQ(value(20, Role::IsAccessLevelCompliant).toBool(), c.level <= 64);
        // The menu has this group as its single child, so the lowest level among its children is
        // the group's.
        EXPECT_EQ(value(10, Role::VisibleAccessLevel).toInt(), c.level);
    }
}

TEST_F(TreeNodeSinkTest, AGroupsLevelFollowsItsChildrenDownAsWellAsUp)
{
    mirrorGroup(Section, {{16, false}, {32, false}});
    // At the fixture's level of 64 both 16 and 32 would be within reach; at 16 the rise to 32
    // makes the group non-compliant.
    setAccessLevel(16);
    ASSERT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 16);

    emit source->removed(20, 30, 0);
    // With 30 gone the lowest level left is that of 31. The old minimum must not stick, so the
    // group has to look at its remaining children again.
    EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 32);
    EXPECT_FALSE(value(20, Role::IsAccessLevelCompliant).toBool());
    EXPECT_FALSE(value(10, Role::IsAccessLevelCompliant).toBool());

    // A child a dealer may see, added later, makes the group a dealer's again.
    emit source->added(20, F::parameter(34, "Later", 16), 1);
    EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 16);
    EXPECT_TRUE(value(20, Role::IsAccessLevelCompliant).toBool());
    EXPECT_EQ(value(10, Role::VisibleAccessLevel).toInt(), 16);
    EXPECT_TRUE(value(10, Role::IsAccessLevelCompliant).toBool());

    // So does a child whose own level drops.
    emit source->removed(20, 34, 1);
    ASSERT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 32);
    // No node comes or goes here. The level of 31 falls from 32 to 8, and the group must follow
    // from the property change alone.
    emit source->changed(31, {{Role::VisibleAccessLevel, 8}});
    EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 8);
    EXPECT_TRUE(value(31, Role::IsAccessLevelCompliant).toBool());
    EXPECT_TRUE(value(20, Role::IsAccessLevelCompliant).toBool());
}

TEST_F(TreeNodeSinkTest, AGroupsOwnLevelIsAFloorForTheDerivedOne)
{
    Kivo::TreeNodeSource::DataMap section = F::group(20, Section, "G", {F::parameter(30, "P", 0)});
    // Sets the group's own level in the snapshot. The child alone would give 0, so the expected 32
    // is the higher of 32 and 0.
    section.data()[Role::VisibleAccessLevel] = 32;
    source->setRoot(F::group(2, Root, "Program", {section}));
    mirror();
    EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 32);
    // The source lowers the group's own level; the derived one follows.
    emit source->changed(20, {{Role::VisibleAccessLevel, 16}});
    // The higher of 16 and 0. The derived 32 must not be taken for the group's own level, or the
    // group could never come down again.
    EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 16);
    EXPECT_EQ(sink->node(20)->ownAccessLevel(), 16);
}

TEST_F(TreeNodeSinkTest, AnInvalidLeafMarksItsParentAndDeeperAncestors)
{
    mirror();
    EXPECT_EQ(value(30, Role::ValidChildren).toInt(), 0);
    emit source->changed(30, {{Role::Valid, false}});
    // The role describes what lies below a node, so the invalid leaf itself keeps 0.
    EXPECT_EQ(value(30, Role::ValidChildren).toInt(), 0);
    EXPECT_EQ(value(20, Role::ValidChildren).toInt(), int(Enums::InheritedState_Child));
    EXPECT_EQ(value(10, Role::ValidChildren).toInt(), int(Enums::InheritedState_GrandchildOrDeeper));
    EXPECT_EQ(value(2, Role::ValidChildren).toInt(), int(Enums::InheritedState_GrandchildOrDeeper));
    // Menu 11 is a separate branch; the mark climbs along the ancestors of 30 and does not spread
    // sideways.
    EXPECT_EQ(value(11, Role::ValidChildren).toInt(), 0);

    emit source->changed(30, {{Role::Valid, true}});
    for (const UID uid : {20u, 10u, 2u})
        EXPECT_EQ(value(uid, Role::ValidChildren).toInt(), 0) << uid;

    // An invalid leaf in the snapshot itself.
    Kivo::TreeNodeSource::DataMap tree = sampleTree();
    // Child 0 of the root is menu 10, its child 1 is section 21, and child 0 of that is parameter
    // 33.
    tree.children()[0].children()[1].children()[0].data()[Role::Valid] = false; // 33
    source->setRoot(tree);
    // A new sink gets the invalid leaf with its root, so the marks must come from building the
    // tree, without a change signal.
    mirror();
    EXPECT_EQ(value(21, Role::ValidChildren).toInt(), int(Enums::InheritedState_Child));
    EXPECT_EQ(value(10, Role::ValidChildren).toInt(), int(Enums::InheritedState_GrandchildOrDeeper));
}

TEST_F(TreeNodeSinkTest, SearchBitsClimbToTheAncestorsAndLeaveWithTheLastMatch)
{
    mirror();
    // Matches "Reverse speed" alone, so each bit checked below stems from node 31.
    sink->setFilter("reverse");
    EXPECT_EQ(bits(31), int(Enums::InheritedState_Self));
    EXPECT_EQ(bits(20), int(Enums::InheritedState_Child));
    EXPECT_EQ(bits(10), int(Enums::InheritedState_GrandchildOrDeeper));
    EXPECT_EQ(bits(2), int(Enums::InheritedState_GrandchildOrDeeper));
    EXPECT_EQ(bits(21), 0);

    // 31 stops matching while its sibling 30 starts. Section 20 must lose the contribution of 31
    // and still end with its Child bit set.
    sink->setFilter("forward");
    // 30 keeps section 20's Child bit, 33 gives section 21 one.
    EXPECT_EQ(bits(31), 0);
    EXPECT_EQ(bits(20), int(Enums::InheritedState_Child));
    EXPECT_EQ(bits(21), int(Enums::InheritedState_Child));
    EXPECT_EQ(bits(10), int(Enums::InheritedState_GrandchildOrDeeper));

    sink->setFilter("drive");
    // Only parameters and sections are indexed: the functions' names find nothing.
    EXPECT_TRUE(marked().empty());
    // Menu 10 and function 50 have "Drive" in their own names and still show no bits.
    for (const UID uid : {2u, 10u, 11u, 20u, 21u, 50u})
        EXPECT_EQ(bits(uid), 0) << uid;
}

TEST_F(TreeNodeSinkTest, AValueItAlreadyHasIsNeitherStoredNorAnnounced)
{
    mirror();
    const std::shared_ptr<TreeNodeSink> node = sink->node(30);
    QSignalSpy spy(node.get(), &TreeNodeSink::dataChanged);
    MirrorEvents events(*sink);
    // Both values equal what node 30 already has, so neither the node nor the mirror may signal.
    emit source->changed(30, {{Role::Name, QStringLiteral("Forward speed")}, {Role::Hidden, false}});
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(events.lines.empty());

    emit source->changed(30, {{Role::Name, QStringLiteral("Top speed")}, {Role::Hidden, false}});
    ASSERT_EQ(spy.count(), 1);
    const auto changes = spy.at(0).at(0).value<Kivo::ParameterProperties>();
    // The unchanged Hidden is dropped from the mixed update, so listeners receive nothing but the
    // new name.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes.at(Role::Name).toString(), "Top speed");
    EXPECT_EQ(events.lines, std::vector<std::string>{"changed 30 0=Top speed"});
}

TEST_F(TreeNodeSinkTest, AMoveIntoItselfOrItsOwnSubtreeIsRefused)
{
    mirror();
    const std::shared_ptr<TreeNodeSink> root = sink->root();
    const std::shared_ptr<TreeNodeSink> menu = sink->node(10);
    const std::shared_ptr<TreeNodeSink> section = sink->node(20);
    // The arguments are the old parent, the child's index, the new parent and the index there.
    // Child 0 of the root is menu 10 and section 20 lies inside it, so this move would cut the
    // branch off from the root.
    EXPECT_FALSE(TreeNodeSink::moveChild(*root, 0, *section, 0));
    // Here the menu would become its own parent.
    EXPECT_FALSE(TreeNodeSink::moveChild(*root, 0, *menu, 0));
    // The root has two children, so there is no child 5 to move.
    EXPECT_FALSE(TreeNodeSink::moveChild(*root, 5, *section, 0));
    // The root's two children leave 0 to 2 as places to insert, so 3 is past the end.
    EXPECT_FALSE(TreeNodeSink::moveChild(*menu, 0, *root, 3));
    // A refusal must leave both sides untouched: positions and parent are as before the four
    // calls.
    EXPECT_EQ(root->indexOf(menu.get()), 0);
    EXPECT_EQ(menu->indexOf(section.get()), 0);
    EXPECT_EQ(section->parent(), menu.get());
}

} // namespace
} // namespace MirrorTest
