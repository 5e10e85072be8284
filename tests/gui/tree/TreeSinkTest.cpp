// The GUI tree mirror following its source: the root request, the replayed
// events and the checks that drop what does not fit, the search and the
// access level.
#include "tests/gui/tree/MirrorTestSupport.h"

#include "tests/support/LogCapture.h"

#include <QCoreApplication>

#include <functional>

namespace MirrorTest {
namespace {

using F = FakeTreeSource;

// Adds nothing to MirrorFixture; it only gives these tests their own suite name.
class TreeSinkTest : public MirrorFixture
{
};

// Lists the children in their mirrored order, which the move and insertion tests compare. The node
// must exist, as the pointer is used unchecked.
std::vector<UID> childUids(const TreeSink& sink, UID uid)
{
    std::vector<UID> uids;
    for (const auto& child : sink.node(uid)->children())
        uids.push_back(child->uid());
    return uids;
}

TEST_F(TreeSinkTest, TheRootIsRequestedQueuedAndArrivesAsOneReset)
{
    // The constructor only queues the root request. Until the event loop runs, the source has seen
    // no request and the mirror is empty, which leaves room to test an event that comes too early.
    sink = std::make_shared<TreeSink>(source.get());
    MirrorEvents events(*sink);
    // An insertion before the root has nowhere to go.
    emit source->added(20, F::parameter(34, "Early", 0), 0);
    EXPECT_EQ(source->rootRequests(), 0);
    EXPECT_EQ(sink->rootUid(), 0u);
    EXPECT_FALSE(sink->node(34));

    QCoreApplication::processEvents();
    EXPECT_EQ(source->rootRequests(), 1);
    EXPECT_EQ(events.starting("reset").size(), 1u);
    EXPECT_EQ(events.lines.back(), "reset");
    EXPECT_EQ(sink->rootUid(), 2u);
    // The root names itself as its parent, while an unknown uid gives 0, so the two cases can be
    // told apart.
    EXPECT_EQ(sink->parentUid(2), 2u);
    EXPECT_EQ(sink->parentUid(33), 21u);
    EXPECT_EQ(sink->parentUid(999), 0u);
    // The early insertion was dropped, not kept for replay once the root arrived.
    EXPECT_FALSE(sink->node(34));
    EXPECT_EQ(sink->nodeCount(), 18u);
    // With an empty filter every parameter and section carries the mark.
    EXPECT_EQ(marked(), (std::vector<UID>{20, 21, 30, 31, 32, 33, 70, 71, 72}));
    // The own mark and the marks below are separate bits. 10 has marked sections as children and
    // marked parameters beneath them, so it carries both inherited bits without a mark of its own.
    // 40 has no marked child, only marks further down.
    EXPECT_EQ(bits(10), int(Enums::InheritedState_Child | Enums::InheritedState_GrandchildOrDeeper));
    EXPECT_EQ(bits(50), int(Enums::InheritedState_Child));
    EXPECT_EQ(bits(40), int(Enums::InheritedState_GrandchildOrDeeper));
}

TEST_F(TreeSinkTest, ANewRootReplacesTheTreeAndKeepsTheFilter)
{
    mirror(QStringLiteral("Reverse"));
    EXPECT_EQ(marked(), std::vector<UID>{31});
    EXPECT_EQ(sink->filterText(), "reverse");
    // A weak pointer does not keep the node alive, so its expiry shows that the mirror has
    // released the old tree.
    const std::weak_ptr<TreeNodeSink> old = sink->node(31);

    source->setRoot(F::group(3, Root, "Program", {F::group(60, Section, "Reverse gear", {F::parameter(61, "Ratio", 0)})}));
    MirrorEvents events(*sink);
    // No event loop runs between this call and the checks, so the new root must be in place when
    // it returns.
    source->requestRoot();
    EXPECT_TRUE(old.expired());
    EXPECT_FALSE(sink->node(31));
    EXPECT_EQ(sink->rootUid(), 3u);
    EXPECT_EQ(events.starting("reset").size(), 1u);
    // The section's name hits: it and its child are marked.
    EXPECT_TRUE(bits(60) & 1);
    EXPECT_TRUE(bits(61) & 1);
    EXPECT_EQ(sink->filterText(), "reverse");
}

TEST_F(TreeSinkTest, TheFilterFindsNodesByTheBeginningsOfTheirWordsOrTheirParents)
{
    mirror();
    const struct
    {
        const char* filter;
        QString stored;
        std::vector<UID> marked;
    } cases[] = {
        {"  Speed ", "speed", {20, 30, 31, 32}}, // a section hit selects its children, hidden ones too
        {"speed speed", "speed speed", {20, 30, 31, 32}},
        {"forward speed", "forward speed", {30}},
        {"spe FORW", "spe forw", {30}},
        {"accel", "accel", {21, 33}},
        {"driving", "driving", {30}}, // help text, markup and brackets taken away
        {"top", "top", {30}},
        {"b", "b", {}}, // not the markup
        {"hidden", "hidden", {}}, // a hidden node contributes nothing
        {"zzz forward", "zzz forward", {}},
        {"limits reverse", "limits reverse", {31}}, // one word from the parent
    };
    // All cases run on one mirror, so each search must also clear the marks of the one before.
    // Every word of the filter has to begin some word of the node or its parent, in any order and
    // case: "spe FORW" finds 30, while "zzz forward" finds nothing because one word fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        sink->setFilter(QString::fromUtf8(c.filter));
        EXPECT_EQ(sink->filterText(), c.stored);
        EXPECT_EQ(marked(), c.marked);
    }
    // A filter of blanks is stored as empty text but marks nothing, unlike the empty filter of a
    // fresh mirror, which marks every parameter and section.
    sink->setFilter(QStringLiteral("   "));
    EXPECT_TRUE(marked().empty());
    EXPECT_EQ(sink->filterText(), "");
}

TEST_F(TreeSinkTest, NewMarksAreSetBeforeStaleOnesAreCleared)
{
    mirror(QStringLiteral("forward"));
    ASSERT_EQ(marked(), (std::vector<UID>{30, 33}));
    MirrorEvents events(*sink);
    // Of the old marks 30 and 33, only 33 is stale; 20, 31 and 32 are new and 30 is kept.
    sink->setFilter(QStringLiteral("speed"));
    EXPECT_EQ(marked(), (std::vector<UID>{20, 30, 31, 32}));
    const std::vector<std::string> changes = events.starting("changed");
    ASSERT_FALSE(changes.empty());
    // 33's mark goes last; the menu only gains the bit of its marked section,
    // it never loses its deeper one in between.
    EXPECT_EQ(changes.back(), "changed 21 SearchResult=0");
    EXPECT_EQ(changes[changes.size() - 2], "changed 33 SearchResult=0");
    // 10 starts with only the deeper bit, from 30 and 33. The mark on 20 adds the child bit, which
    // gives 6. A single event for 10 shows that it passed through no value in between.
    EXPECT_EQ(events.starting("changed 10"), std::vector<std::string>{"changed 10 SearchResult=6"});
}

TEST_F(TreeSinkTest, AnAccessChangeSetsComplianceEverywhereAndRerunsTheSearch)
{
    mirror(QStringLiteral("reverse"));
    ASSERT_EQ(marked(), std::vector<UID>{31});
    const std::vector<UID> everyNode{2, 10, 11, 20, 21, 30, 31, 32, 33, 40, 41, 42, 50, 51, 52, 70, 71, 72};
    // The levels go down as well as up, so a mark lost at 16 and 0 has to return at 32 without
    // another setFilter().
    for (const int level : {16, 0, 32, 64}) {
        SCOPED_TRACE(level);
        setAccessLevel(level);
        for (const UID uid : everyNode)
            EXPECT_EQ(value(uid, Role::IsAccessLevelCompliant).toBool(),
                      level >= value(uid, Role::VisibleAccessLevel).toInt())
                << uid;
        // 31 needs 32: below that the search may not select it.
        EXPECT_EQ(marked(), level >= 32 ? std::vector<UID>{31} : std::vector<UID>{});
        EXPECT_EQ(sink->filterText(), "reverse");
    }
}

TEST_F(TreeSinkTest, AMoveWithinOneParentCountsTheDestinationBeforeTheNodeLeaves)
{
    mirror();
    MirrorEvents events(*sink);
    // The arguments are source parent, source position, destination parent, destination position
    // and uid. Position 3 is counted while 31 still stands at 1, so it means the end of the three
    // children; afterwards 31 is at 2. The mirror's own signals pass on the uncorrected 3.
    emit source->moved(20, 1, 20, 3, 31);
    EXPECT_EQ(childUids(*sink, 20), (std::vector<UID>{30, 32, 31}));
    EXPECT_EQ(events.starting("aboutToMove"), std::vector<std::string>{"aboutToMove 20 20 31 1 3"});
    EXPECT_EQ(events.starting("moved"), std::vector<std::string>{"moved 20 20 31 1 3"});
    // Still only the request made by mirror(): the move was accepted and did not trigger a new
    // root request.
    EXPECT_EQ(source->rootRequests(), 1);
}

TEST_F(TreeSinkTest, AMoveBetweenParentsRecomputesBoth)
{
    mirror(QStringLiteral("reverse"));
    emit source->moved(20, 1, 21, 0, 31);
    EXPECT_EQ(childUids(*sink, 21), (std::vector<UID>{31, 33}));
    EXPECT_EQ(sink->parentUid(31), 21u);
    EXPECT_EQ(value(20, Role::VisibleAccessLevel).toInt(), 0);
    // 31 needs level 32, yet its new parent shows 16, so a stricter child does not raise the level
    // of its parent.
    EXPECT_EQ(value(21, Role::VisibleAccessLevel).toInt(), 16);
    // The mark's ancestors follow it.
    EXPECT_EQ(bits(20), 0);
    EXPECT_EQ(bits(21), int(Enums::InheritedState_Child));

    // Position 2 equals the number of children 40 has, which is allowed and appends. The move
    // takes the last child from 41.
    emit source->moved(41, 0, 40, 2, 52);
    EXPECT_EQ(childUids(*sink, 40), (std::vector<UID>{50, 51, 52}));
    EXPECT_EQ(value(41, Role::VisibleAccessLevel).toInt(), 16); // an empty profile
    EXPECT_FALSE(value(41, Role::Hidden).toBool());
}

TEST_F(TreeSinkTest, ARemovedSubtreeCanNoLongerBeFoundByUidOrSearch)
{
    mirror();
    MirrorEvents events(*sink);
    emit source->removed(10, 20, 0);
    EXPECT_EQ(events.starting("aboutToRemove"), std::vector<std::string>{"aboutToRemove 10 20 0"});
    EXPECT_EQ(events.starting("removed"), std::vector<std::string>{"removed 10 20 0"});
    // The event names only 20, but its children must leave the uid index with it.
    for (const UID uid : {20u, 30u, 31u, 32u})
        EXPECT_FALSE(sink->node(uid)) << uid;
    EXPECT_EQ(childUids(*sink, 10), std::vector<UID>{21});
    // The level of 10 is recomputed from what remains, which is the branch of 21.
    EXPECT_EQ(value(10, Role::VisibleAccessLevel).toInt(), 16);
    sink->setFilter(QStringLiteral("speed"));
    // These words found 20, 30, 31 and 32 before the removal, so the search data of the removed
    // nodes must be gone too.
    EXPECT_EQ(marked(), std::vector<UID>{});
    sink->setFilter(QStringLiteral("forward"));
    EXPECT_EQ(marked(), std::vector<UID>{33});
}

TEST_F(TreeSinkTest, AnInsertionIsMarkedBetweenItsSignals)
{
    mirror(QStringLiteral("forward"));
    MirrorEvents events(*sink);
    emit source->added(20, F::parameter(34, "Forward limit", 0), 3);
    ASSERT_GE(events.lines.size(), 3u);
    // The first and last lines enclose everything else: the new node gets its mark before
    // "inserted" is announced, so a listener finds it already marked at that point.
    EXPECT_EQ(events.lines.front(), "aboutToInsert 20 34 3");
    EXPECT_EQ(events.lines.back(), "inserted 20 34 3");
    EXPECT_EQ(events.starting("changed 34 SearchResult=1").size(), 1u);
    EXPECT_EQ(childUids(*sink, 20), (std::vector<UID>{30, 31, 32, 34}));
    EXPECT_EQ(marked(), (std::vector<UID>{30, 33, 34}));
}

TEST_F(TreeSinkTest, HiddenChangesTakeAndGiveTheMark)
{
    mirror(QStringLiteral("speed"));
    ASSERT_TRUE(bits(31) & 1);
    // Hiding the node takes its mark at once; the filter is not set again.
    emit source->changed(31, {{Role::Hidden, true}});
    EXPECT_EQ(bits(31), 0);
    // Still a child of the matching section, but no longer its own match.
    sink->setFilter(QStringLiteral("reverse"));
    EXPECT_TRUE(marked().empty());
    // The filter is still "reverse", so showing 31 again restores its mark and the child bit of 20
    // without a new search.
    emit source->changed(31, {{Role::Hidden, false}});
    EXPECT_EQ(bits(31), 1);
    EXPECT_EQ(bits(20), int(Enums::InheritedState_Child));
}

TEST_F(TreeSinkTest, ARenamedNodeIsFoundByItsNewName)
{
    mirror();
    emit source->changed(33, {{Role::Name, QStringLiteral("Backward acceleration")}});
    sink->setFilter(QStringLiteral("backward"));
    EXPECT_EQ(marked(), std::vector<UID>{33});
    // The old word must be forgotten as well: 33 no longer answers to "forward", which leaves 30.
    sink->setFilter(QStringLiteral("forward"));
    EXPECT_EQ(marked(), std::vector<UID>{30});
}

TEST_F(TreeSinkTest, FindsAParameterByItsQualifiedId)
{
    Kivo::TreeNodeSource::DataMap tree = sampleTree();
    // First child, first child, second child leads to 31. The id is written before the root is
    // set, so the mirror is built with it.
    tree.children()[0].children()[0].children()[1].data()[Role::ParameterQualifiedId] = 0x0100002Au; // 31
    source->setRoot(tree);
    mirror();
    ASSERT_TRUE(sink->nodeByQualifiedId(0x0100002Au));
    EXPECT_EQ(sink->nodeByQualifiedId(0x0100002Au)->uid(), 31u);
    // This id differs from the stored one only in its highest byte, so the lookup must compare the
    // whole value and not just the low part.
    EXPECT_FALSE(sink->nodeByQualifiedId(0x0200002Au));
}

// An event that does not fit the mirror leaves no trace on it. One that names
// nodes the mirror does not hold may just predate the root; one that names
// known nodes in the wrong places means the copy drifted: it is logged and
// the whole tree is requested again.
TEST_F(TreeSinkTest, EventsThatDoNotFitTheMirrorAreDropped)
{
    // The positions sit just past the limits. 20 has three children, so 3 is still valid for an
    // insertion or a move within it and 4 is not; 21 has one child, so 2 is too far. The flag
    // tells whether the event contradicts nodes the mirror holds, which calls for a new root, or
    // names a node it does not know, which is ignored.
    const struct
    {
        const char* what;
        std::function<void(FakeTreeSource&)> event;
        bool drifted;
    } cases[] = {
        {"removal under another parent", [](FakeTreeSource& s) { emit s.removed(10, 30, 0); }, true},
        {"removal at another position", [](FakeTreeSource& s) { emit s.removed(20, 31, 0); }, true},
        {"move from another position", [](FakeTreeSource& s) { emit s.moved(20, 0, 21, 0, 31); }, true},
        {"move from another parent", [](FakeTreeSource& s) { emit s.moved(21, 1, 21, 0, 31); }, true},
        {"move beyond the destination's end", [](FakeTreeSource& s) { emit s.moved(20, 1, 21, 2, 31); }, true},
        {"move beyond its own parent's end", [](FakeTreeSource& s) { emit s.moved(20, 1, 20, 4, 31); }, true},
        {"move into its own subtree", [](FakeTreeSource& s) { emit s.moved(2, 0, 20, 0, 10); }, true},
        {"insertion beyond the end", [](FakeTreeSource& s) { emit s.added(20, F::parameter(34, "Late", 0), 4); }, true},
        {"removal of an unknown node", [](FakeTreeSource& s) { emit s.removed(20, 999, 0); }, false},
        {"insertion under an unknown parent", [](FakeTreeSource& s) { emit s.added(999, F::parameter(34, "Lost", 0), 0); }, false},
        {"move to an unknown parent", [](FakeTreeSource& s) { emit s.moved(20, 1, 999, 0, 31); }, false},
        {"change of an unknown node", [](FakeTreeSource& s) { emit s.changed(999, {{Role::Hidden, true}}); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mirror();
        // Taken after mirror(), which makes requests of its own, so that only those caused by the
        // event count.
        const int requests = source->rootRequests();
        LogCapture log("log.main");
        MirrorEvents events(*sink);
        c.event(*source);
        // The checks come before the first signal: a rejected event does not even announce
        // "aboutTo", which listeners would expect to be followed by its counterpart.
        EXPECT_TRUE(events.lines.empty());
        EXPECT_EQ(childUids(*sink, 20), (std::vector<UID>{30, 31, 32}));
        EXPECT_EQ(childUids(*sink, 10), (std::vector<UID>{20, 21}));
        EXPECT_FALSE(sink->node(34));
        EXPECT_EQ(log.count("the tree mirror disagrees with its source"), c.drifted ? 1 : 0) << log.joined().toStdString();
        // The new request is queued, like the first one. The reset therefore shows up only after
        // this call, which is why the event list could still be empty above.
        QCoreApplication::processEvents();
        EXPECT_EQ(source->rootRequests(), requests + (c.drifted ? 1 : 0));
        EXPECT_EQ(events.starting("reset").size(), c.drifted ? 1u : 0u);
    }
}

} // namespace
} // namespace MirrorTest
