/*
 * Exercises TreeSource and its nodes: lookup by UID, the dependency records that carry a change to
 * property hooks, batches, moves, root requests and the placing of parameter nodes. A typical test
 * builds a tree, appends nodes to its root, acts on it, then compares both the tree's state and
 * the signals a TreeEvents recorder collected. The recorder sees only what is emitted after it is
 * constructed, so the point at which a test creates or clears it decides which announcements
 * count. UIDs are read from the nodes, since they are the shared key between index, records and
 * signals.
 */
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/tree/TreeTestSupport.h"
#include "tests/support/LogCapture.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <stdexcept>

using Kivo::ParameterProperties;
using Kivo::ParameterPropertyRole;
using Kivo::TreeNodeSource;
using Kivo::TreeSource;
using KivoTest::entityNode;
using KivoTest::groupNode;
using KivoTest::TreeEvents;
using KivoTest::treeWithRoot;
using KivoTest::UID;

namespace {

using Role = ParameterPropertyRole;
using Records = std::vector<std::pair<UID, std::vector<UID>>>;

// Flattens the records into plain pairs so that one comparison with a literal checks the watched
// nodes, their dependants and the order of both. The order is that of dependencies(), so a change
// in how records are stored can fail these tests too.
Records records(const TreeSource& tree)
{
    Records all;
    for (const TreeSource::Dependency& record : tree.dependencies())
        all.emplace_back(record.watched, record.dependants);
    return all;
}

// A hook that gives the dependant a fixed answer and counts its calls.
TreeNodeSource::PropertyHook answering(ParameterProperties answer, int* calls = nullptr)
{
    // The answer is copied into the hook, which may outlive the caller's variable. The counter is
    // held by pointer and must live as long as the hook can still be called; with a null pointer
    // nothing is counted.
    return [answer, calls](const TreeNodeSource*, const TreeNodeSource*, const ParameterProperties&) {
        if (calls)
            ++*calls;
        return answer;
    };
}

// Group data that counts how often it is serialised.
class CountingData : public Kivo::TreeNodeData_Group
{
public:
    // The counter belongs to the test, not to this object, because the data is handed over to a
    // node by unique pointer and the test must still read the count afterwards.
    explicit CountingData(int* calls)
        : TreeNodeData_Group(CommonDefs::TreeNodeDisplayType_Section, QString(), 0, QString(), false)
        , m_calls(calls)
    {
    }
    Kivo::ParameterProperties properties() const override
    {
        // The method is const, yet the count can change because only the pointer is const here,
        // not the integer it points to.
        ++*m_calls;
        return TreeNodeData_Group::properties();
    }

private:
    int* m_calls;
};

} // namespace

// The records work on bare UIDs: no root is created and no node with UID 5, 7, 8 or 9 exists, yet
// the pairs are kept.
TEST(TreeSource, DependencyRecordsKeepOneEntryPerPair)
{
    TreeSource tree;
    // A node that would depend on itself is dropped, and no empty record for 5 is left behind.
    tree.addDependent(5, 5);
    EXPECT_TRUE(tree.dependencies().empty());
    tree.addDependent(5, 7);
    tree.addDependent(5, 7);
    EXPECT_EQ(records(tree), (Records{{5, {7}}}));
    tree.addDependent(5, 8);
    // Uniqueness holds for the pair, not for the dependant: 7 may stand under both 5 and 9.
    tree.addDependent(9, 7);
    EXPECT_EQ(records(tree), (Records{{5, {7, 8}}, {9, {7}}}));
}

// Detaching one branch must clean up for every node below it, both where such a node is watched
// and where it is a dependant.
TEST(TreeSource, RemovingASubtreeForgetsItsIndexAndRecords)
{
    auto tree = treeWithRoot();
    TreeNodeSource* root = tree->root();
    auto watched = groupNode(tree);
    auto keep = groupNode(tree);
    auto branch = groupNode(tree);
    auto leaf = groupNode(tree);
    auto deep = groupNode(tree);
    // The branch is three levels deep, branch over leaf over deep, and is joined together before
    // it reaches the root, so the later checks cover more than direct children.
    branch->appendChild(leaf);
    leaf->appendChild(deep);
    root->appendChild(watched);
    root->appendChild(keep);
    root->appendChild(branch);
    // The five records cover each way a removed node can be involved: leaf is one dependant of
    // two, deep is the only dependant of keep, and deep and branch are themselves watched. Only
    // the pair of watched and keep has both ends outside the branch.
    tree->addDependent(watched->uid(), leaf->uid());
    tree->addDependent(watched->uid(), keep->uid());
    tree->addDependent(keep->uid(), deep->uid());
    tree->addDependent(deep->uid(), keep->uid());
    tree->addDependent(branch->uid(), keep->uid());

    TreeEvents events(*tree);
    const UID branchUid = branch->uid();
    // The test still holds shared pointers to all three nodes, so none of them is destroyed here.
    // What disappears from the index and the records does so because of the detachment alone.
    const std::shared_ptr<TreeNodeSource> taken = TreeNodeSource::detach(branch.get());
    ASSERT_EQ(taken, branch);
    for (UID gone : {branch->uid(), leaf->uid(), deep->uid()})
        EXPECT_EQ(tree->nodeByUid(gone), nullptr);
    EXPECT_EQ(tree->nodeByUid(keep->uid()), keep.get());
    // leaf left watched's list, deep's record and keep's list (now empty) went.
    EXPECT_EQ(records(*tree), (Records{{watched->uid(), {keep->uid()}}}));
    // Three nodes leave the tree but one removal is announced, for the top of the branch. Its
    // position is the one it had before: watched was 0, keep 1 and branch 2.
    ASSERT_EQ(events.removed.size(), 1u);
    EXPECT_EQ(events.removed[0].node, branchUid);
    EXPECT_EQ(events.removed[0].position, 2u);

    // Inserted again, the whole subtree is found again.
    root->appendChild(taken);
    // The deepest node is the one looked up, as it is found only if the insertion walks the whole
    // subtree and not just the node passed to appendChild.
    EXPECT_EQ(tree->nodeByUid(deep->uid()), deep.get());

    // A node that ends without being removed leaves the index and records.
    UID lostUid = 0;
    {
        // This node is never appended to a parent, so the local pointer is its owner and the end
        // of the block destroys it. Its UID is copied out first, because it is needed for the
        // lookup afterwards.
        auto lost = groupNode(tree);
        lostUid = lost->uid();
        tree->addDependent(watched->uid(), lostUid);
    }
    EXPECT_EQ(tree->nodeByUid(lostUid), nullptr);
    EXPECT_EQ(records(*tree), (Records{{watched->uid(), {keep->uid()}}}));
}

// The tree a node was made with does not decide where it is found. What counts is the tree it is
// inserted into, for the node and for everything below it.
TEST(TreeSource, ASubtreeFromElsewhereIsIndexedWhereItIsInserted)
{
    auto tree = treeWithRoot();
    // Made with another tree source, or with none, and filled before it is
    // inserted: each node must still be found through this tree.
    auto other = treeWithRoot();
    auto branch = groupNode(other);
    auto leaf = groupNode(other);
    auto loose = std::make_shared<TreeNodeSource>(std::shared_ptr<TreeSource>());
    // This one was made with the right tree but hangs below nodes that were not, so the indexing
    // must not stop at a foreign parent or at one without a tree source.
    auto deep = groupNode(tree);
    branch->appendChild(leaf);
    leaf->appendChild(loose);
    loose->appendChild(deep);
    other.reset(); // the nodes outlive the tree source they were made with
    tree->root()->appendChild(branch);
    for (const TreeNodeSource* node : {branch.get(), leaf.get(), loose.get(), deep.get()})
        EXPECT_EQ(tree->nodeByUid(node->uid()), node);

    // Taken out, grown while out, and put back elsewhere: found again, all of it.
    auto section = groupNode(tree);
    tree->root()->appendChild(section);
    auto moved = TreeNodeSource::detach(branch.get());
    auto grown = groupNode(tree);
    // Appended while the branch is outside the tree, so there is no insertion into the tree at
    // this moment. The node has to be picked up when its ancestor is put back.
    loose->appendChild(grown);
    // Having been indexed once is not enough: while the branch is out, its nodes are not found,
    // although they are alive.
    EXPECT_EQ(tree->nodeByUid(deep->uid()), nullptr);
    section->appendChild(moved);
    for (const TreeNodeSource* node : {branch.get(), leaf.get(), loose.get(), deep.get(), grown.get()})
        EXPECT_EQ(tree->nodeByUid(node->uid()), node);
}

// Follows a change from the watched node to its dependants: each hook is asked, a non-empty answer
// is applied to the dependant and announced, and an empty one ends there.
TEST(TreeSource, ChangesReachTheDependantsThroughTheirHooks)
{
    auto tree = treeWithRoot();
    auto watched = groupNode(tree);
    auto quiet = groupNode(tree);
    auto follower = groupNode(tree);
    auto second = groupNode(tree);
    for (const auto& node : {watched, quiet, follower, second})
        tree->root()->appendChild(node);
    int quietCalls = 0;
    // The hook belongs to the first argument and is triggered by the nodes in the list, so here
    // quiet depends on watched.
    tree->attachPropertyHook(quiet.get(), {watched.get()}, answering({}, &quietCalls));
    EXPECT_EQ(quietCalls, 1); // evaluated once at attachment
    const ParameterProperties answer{{Role::Valid, false}};
    tree->attachPropertyHook(follower.get(), {watched.get()}, answering(answer));
    EXPECT_FALSE(follower->data()->properties().at(Role::Valid).toBool()); // applied unannounced
    // Puts Valid back to true by hand. Without this the last check of the property would pass on
    // the value left from the attachment, even if the later change never reached the hook.
    follower->data()->applyProperties({{Role::Valid, true}});
    // A second hook is discarded and records nothing.
    tree->attachPropertyHook(follower.get(), {second.get()}, answering({{Role::Name, QStringLiteral("x")}}));
    // The dependants are listed in the order of attachment, and there is no record for second, the
    // node the discarded hook would have watched.
    EXPECT_EQ(records(*tree), (Records{{watched->uid(), {quiet->uid(), follower->uid()}}}));
    // A null dependant and a null entry among the watched nodes are both refused with an
    // exception.
    EXPECT_THROW(tree->attachPropertyHook(nullptr, {}, {}), Kivo::FailFast);
    EXPECT_THROW(tree->attachPropertyHook(second.get(), {nullptr}, answering({})), Kivo::FailFast);

    TreeEvents events(*tree);
    const ParameterProperties change{{Role::Name, QStringLiteral("changed")}};
    watched->dataChanged(change);
    EXPECT_EQ(quietCalls, 2);
    // Both hooks ran but only two events appear: the changed node's own, which comes first, and
    // the follower's, which carries the hook's answer and not the change that triggered it.
    ASSERT_EQ(events.changed.size(), 2u);
    EXPECT_EQ(events.changed[0].node, watched->uid());
    EXPECT_EQ(events.changed[0].changes, change);
    EXPECT_EQ(events.changed[1].node, follower->uid());
    EXPECT_EQ(events.changed[1].changes, answer);
    EXPECT_FALSE(follower->data()->properties().at(Role::Valid).toBool());

    // Only the empty answer: one announcement.
    events.changed.clear();
    quiet->dataChanged(change);
    EXPECT_EQ(events.changed.size(), 1u);

    // A record that went with its last dependant and was made again routes again.
    auto source = groupNode(tree);
    auto first = groupNode(tree);
    auto again = groupNode(tree);
    for (const auto& node : {source, first, again})
        tree->root()->appendChild(node);
    tree->attachPropertyHook(first.get(), {source.get()}, answering(answer));
    // The first node is the only dependant of source, so its record goes with it. The next change
    // then yields one event, that of source itself.
    ASSERT_EQ(TreeNodeSource::detach(first.get()), first);
    events.changed.clear();
    source->dataChanged(change);
    EXPECT_EQ(events.changed.size(), 1u);
    tree->attachPropertyHook(again.get(), {source.get()}, answering(answer));
    // Drops the event of the earlier change, so that index 1 below can only be the dependant that
    // was attached afterwards.
    events.changed.clear();
    source->dataChanged(change);
    ASSERT_EQ(events.changed.size(), 2u);
    EXPECT_EQ(events.changed[1].node, again->uid());
}

// The hooks of two nodes watch each other. A change must pass once round the circle and stop,
// instead of recursing without end.
TEST(TreeSource, ADependencyCycleIsCutWithOneWarning)
{
    auto tree = treeWithRoot();
    auto a = groupNode(tree);
    auto b = groupNode(tree);
    tree->root()->appendChild(a);
    tree->root()->appendChild(b);
    tree->attachPropertyHook(a.get(), {b.get()}, answering({{Role::Valid, false}}));
    tree->attachPropertyHook(b.get(), {a.get()}, answering({{Role::Hidden, true}}));
    TreeEvents events(*tree);
    // Capturing starts after both hooks are attached and just before the change, so the counted
    // warning belongs to this propagation.
    LogCapture log;
    a->dataChanged({{Role::Name, QStringLiteral("a")}});
    // The change of a is announced and b's hook answers with Hidden, which is announced as well.
    // That would lead back to a, where the chain is cut: a gets no second event and its hook's
    // answer is not announced.
    ASSERT_EQ(events.changed.size(), 2u);
    EXPECT_EQ(events.changed[0].node, a->uid());
    EXPECT_EQ(events.changed[1].node, b->uid());
    EXPECT_EQ(log.messages(QtWarningMsg).size(), 1) << log.joined().toStdString();
    EXPECT_EQ(log.count(QStringLiteral("dependency cycle")), 1);
}

// A batch holds back the announcements of additions only. Changes and removals are still reported,
// and the index is kept up to date throughout.
TEST(TreeSource, InsideABatchOnlyAdditionsAreSilent)
{
    auto tree = treeWithRoot();
    TreeNodeSource* root = tree->root();
    auto old = groupNode(tree);
    root->appendChild(old);
    TreeEvents events(*tree);
    auto fresh = groupNode(tree);
    try {
        // The scope object ends the batch in its destructor. The exception thrown below leaves the
        // block early to show that the batch does not stay open on that path.
        const TreeSource::BatchScope batch(*tree);
        EXPECT_TRUE(tree->batchInProgress());
        root->appendChild(fresh);
        old->dataChanged({{Role::Valid, false}});
        // Position 0 is the old node; the fresh one was appended behind it and stays in the tree.
        EXPECT_TRUE(root->removeChildAt(0));
        throw std::runtime_error("leaves the batch");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(tree->batchInProgress());
    EXPECT_TRUE(events.added.empty());
    // A silent addition is still a full one: the node can be looked up, though no event told of
    // it.
    EXPECT_EQ(tree->nodeByUid(fresh->uid()), fresh.get());
    EXPECT_EQ(events.changed.size(), 1u);
    EXPECT_EQ(events.removed.size(), 1u);

    // A subtree built and inserted as one batch: one added with its full map.
    {
        const TreeSource::BatchScope batch(*tree);
        auto branch = groupNode(tree);
        branch->appendChild(groupNode(tree));
        branch->appendChild(groupNode(tree));
        // Unlike a plain appendChild, this call gives an added event even though a batch is open
        // around it. Its map counts 3 nodes, the branch and its two children.
        EXPECT_TRUE(tree->insertSubtree(root, branch, 0));
        EXPECT_TRUE(tree->batchInProgress()); // the outer scope still holds
    }
    ASSERT_EQ(events.added.size(), 1u);
    EXPECT_EQ(events.added[0].parent, root->uid());
    EXPECT_EQ(events.added[0].position, 0u);
    EXPECT_EQ(events.added[0].map.nodeCount(), 3u);
    // The root has two children by now, the inserted branch and the fresh node, so position 5 is
    // past the end. The call returns false, announces nothing and leaves no batch open.
    EXPECT_FALSE(tree->insertSubtree(root, groupNode(tree), 5));
    EXPECT_EQ(events.added.size(), 1u);
    EXPECT_FALSE(tree->batchInProgress());
}

// Serialising a node for the signal costs work, so it is done only when something is connected.
// The counter makes this visible: one append without a receiver, one with.
TEST(TreeSource, NodeOnlyMapIsMadeOnlyForAReceiver)
{
    auto tree = treeWithRoot();
    int serialised = 0;
    tree->root()->appendChild(std::make_shared<TreeNodeSource>(tree, std::make_unique<CountingData>(&serialised)));
    EXPECT_EQ(serialised, 0);
    TreeEvents events(*tree);
    tree->root()->appendChild(std::make_shared<TreeNodeSource>(tree, std::make_unique<CountingData>(&serialised)));
    EXPECT_EQ(serialised, 1);
    ASSERT_EQ(events.added.size(), 1u);
    EXPECT_EQ(events.added[0].position, 1u);
}

// The place given to moveNode counts functions only, while signals and child indices count all
// children. The tests check the conversion between the two.
TEST(TreeSource, MoveNodePlacesTheFunctionAmongTheProfilesFunctions)
{
    struct Tree
    {
        // Members are initialised in the order of their declaration, so the source must stay above
        // the profiles that are made with it.
        std::shared_ptr<TreeSource> source = treeWithRoot();
        std::shared_ptr<TreeNodeSource> profile = entityNode(source, 1, false);
        std::shared_ptr<TreeNodeSource> otherProfile = entityNode(source, 2, false);
        std::vector<std::shared_ptr<TreeNodeSource>> functions; // F1..F3 in profile 1, F4 in profile 2

        Tree()
        {
            // Two group nodes stand before the functions, so function place 0 is child index 2.
            // Functions 11, 12 and 13 start at indices 2, 3 and 4.
            profile->appendChild(groupNode(source));
            profile->appendChild(groupNode(source));
            for (uint8_t id : {11, 12, 13}) {
                functions.push_back(entityNode(source, id, true));
                profile->appendChild(functions.back());
            }
            functions.push_back(entityNode(source, 14, true));
            otherProfile->appendChild(functions.back());
            source->root()->appendChild(profile);
            source->root()->appendChild(otherProfile);
        }
        // Function ids run from 11 without a gap, so the id less 11 is the index in the vector,
        // for example 3 for function 14.
        int indexOf(uint8_t id) const { return functions[size_t(id - 11)]->indexInParent(); }
    };
    // The announced position counts the children before the move, so within one profile it can
    // differ from the final index. Moving 11 to function place 2 announces 4, where 13 stands;
    // once 11 has left index 2 the rest slide up, and it ends at 3. A place past the last function
    // means the end: 5 becomes position 5 behind five children.
    const struct
    {
        const char* name;
        uint8_t function;
        uint n;
        uint expectedPosition; // announced
        int expectedIndex;     // afterwards
    } cases[] = {
        {"from another profile to the first function place", 14, 0, 2, 2},
        {"from another profile past the functions", 14, 5, 5, 5},
        {"to the third function place of its own profile", 11, 2, 4, 3},
        {"onto its own place", 11, 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new tree, as a move would change the starting positions of the next
        // one.
        Tree t;
        TreeEvents events(*t.source);
        t.source->moveNode(c.function, 1, c.n);
        ASSERT_EQ(events.moved.size(), 1u);
        EXPECT_EQ(events.moved[0][2], t.profile->uid());
        EXPECT_EQ(events.moved[0][3], c.expectedPosition);
        EXPECT_EQ(events.moved[0][4], t.functions[size_t(c.function - 11)]->uid());
        EXPECT_EQ(t.indexOf(c.function), c.expectedIndex);
        EXPECT_EQ(t.functions[size_t(c.function - 11)]->parent(), t.profile.get());
        // A move is reported by its own signal alone, not as a removal followed by an addition.
        EXPECT_TRUE(events.added.empty());
        EXPECT_TRUE(events.removed.empty());
    }
    {
        Tree t;
        TreeEvents events(*t.source);
        // The functions end up in the order 12, 11, 13, so the moved one lands before 13, the node
        // that held the requested place.
        t.source->moveNode(11, 1, 2);
        EXPECT_EQ(events.moved[0][0], t.profile->uid());
        EXPECT_EQ(events.moved[0][1], 2u);
        EXPECT_EQ(t.indexOf(12), 2);
        EXPECT_EQ(t.indexOf(11), 3);
        EXPECT_EQ(t.indexOf(13), 4);
        // The index is left as it was.
        EXPECT_EQ(t.source->nodeByUid(t.functions[0]->uid()), t.functions[0].get());
    }
    {
        Tree t;
        TreeEvents events(*t.source);
        t.source->moveNode(11, 9, 0); // no such profile
        t.source->moveNode(19, 1, 0); // no such function
        // Into its own subtree.
        EXPECT_FALSE(t.source->moveChild(t.profile.get(), t.profile->children()[0].get(), 0));
        // A node placed below its own child or below itself would form a loop cut off from the
        // root, so both requests are refused, with no signal.
        EXPECT_FALSE(t.source->moveChild(t.profile.get(), t.profile.get(), 0));
        EXPECT_EQ(events.total(), 0u);
    }
}

// Asking for the root before it exists is harmless and gives no event. Once it exists, a single
// added event carries the complete tree.
TEST(TreeSource, RequestRootAnnouncesTheWholeTreeOnceBuilt)
{
    auto tree = std::make_shared<TreeSource>();
    TreeEvents events(*tree);
    tree->requestRoot();
    EXPECT_EQ(events.total(), 0u);
    EXPECT_EQ(tree->topLevelMenu(461901), nullptr);

    TreeNodeSource* root = tree->createRoot();
    auto home = groupNode(tree, CommonDefs::TreeNodeDisplayType_Menu, 461901);
    auto modules = groupNode(tree, CommonDefs::TreeNodeDisplayType_Menu, 2);
    home->appendChild(groupNode(tree));
    root->appendChild(home);
    root->appendChild(modules);
    // The appends above were announced one by one, since the recorder was already connected. They
    // are dropped so that only the answer to the request is counted.
    events.added.clear();
    tree->requestRoot();
    ASSERT_EQ(events.added.size(), 1u);
    // The root has no parent node, so its event carries 0 as the parent's UID, together with
    // position 1.
    EXPECT_EQ(events.added[0].parent, 0u);
    EXPECT_EQ(events.added[0].position, 1u);
    EXPECT_EQ(events.added[0].map, root->dataMap(false));
    // These are the direct children only; the group below home is further down in the map.
    ASSERT_EQ(events.added[0].map.children().size(), 2u);
    EXPECT_EQ(events.added[0].map.children()[0].uid(), home->uid());
    EXPECT_EQ(events.added[0].map.children()[1].uid(), modules->uid());
    EXPECT_EQ(tree->topLevelMenu(2), modules.get());
    EXPECT_EQ(tree->topLevelMenu(3), nullptr);
}

// One emission reaches a direct and a queued receiver, and both must end up with copies that share
// one payload instead of two full copies of the tree.
TEST(TreeSource, AQueuedAnnouncementSharesTheMapItCarries)
{
    auto tree = treeWithRoot();
    for (int i = 0; i < 3; ++i)
        tree->root()->appendChild(groupNode(tree));
    TreeSource::DataMap direct;
    TreeSource::DataMap queued;
    // Being declared after the two maps, the receiver is destroyed before them. That ends both
    // connections while the variables captured by reference still exist.
    QObject receiver;
    QObject::connect(tree.get(), &TreeSource::added, &receiver,
                     [&](UID, const TreeSource::DataMap& map, uint) { direct = map; }, Qt::DirectConnection);
    QObject::connect(tree.get(), &TreeSource::added, &receiver,
                     [&](UID, const TreeSource::DataMap& map, uint) { queued = map; }, Qt::QueuedConnection);
    // The mirror asks for the root by a queued call, too.
    QMetaObject::invokeMethod(tree.get(), "requestRoot", Qt::QueuedConnection);
    // The request itself is queued, and only running it emits the signal, which in turn posts the
    // queued delivery. The second call picks up that delivery should the first not have done so.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The root and its three groups.
    ASSERT_EQ(direct.nodeCount(), 4u);
    EXPECT_TRUE(queued.sharesPayloadWith(direct));
    // Registered under their own names, for connections made by name.
    EXPECT_NE(QMetaType::type("Kivo::TreeNodeSource::DataMap"), int(QMetaType::UnknownType));
    // UID is an alias of an unsigned integer, so its name must lead to Qt's built-in type and not
    // to a new one.
    EXPECT_EQ(QMetaType::type("Kivo::TreeNodeSource::UID"), int(QMetaType::UInt));
    EXPECT_NE(QMetaType::type("Kivo::ParameterProperties"), int(QMetaType::UnknownType));
    // Writing to one copy leaves the other as it was.
    queued.data()[Role::Name] = QStringLiteral("mirror");
    EXPECT_FALSE(queued.sharesPayloadWith(direct));
    EXPECT_EQ(direct.data().count(Role::Name), 0u);
}

// Parameters added in the order 3, 1, 2 must end up sorted by prefix behind the group that was
// there first.
TEST(TreeSource, ParameterNodesGoToTheirDisplayPlace)
{
    auto set = std::make_shared<KivoTest::TestParameterSet>();
    auto tree = std::make_shared<TreeSource>(set);
    set->tree = tree;
    TreeNodeSource* section = tree->createRoot();
    section->appendChild(groupNode(tree));
    // The parameters share one definition and differ only in prefix, so the prefix alone decides
    // their order. The parameter joins the set before its node is inserted.
    auto add = [&](uint8_t prefix) {
        auto parameter =
            KivoTest::makeTestParameter(set->addMetaParameter(KivoTest::sampleDefinition(1000)), prefix);
        parameter->setParameterSet(set);
        set->add(parameter);
        EXPECT_TRUE(tree->insertParameterNode(parameter, section));
        return parameter;
    };
    TreeEvents events(*tree);
    add(3);
    add(1);
    add(2);
    std::vector<int> prefixes;
    // Children without a parameter are listed as 0, which is how the leading group shows up in the
    // expected list.
    for (const auto& child : section->children())
        prefixes.push_back(child->parameter() ? child->parameter()->pid().prefix() : 0);
    EXPECT_EQ(prefixes, (std::vector<int>{0, 1, 2, 3}));
    ASSERT_EQ(events.added.size(), 3u);
    // When 1 arrives the children are the group and 3, so it goes in at position 1. When 2 arrives
    // they are the group, 1 and 3, so it goes in at 2.
    EXPECT_EQ(events.added[1].position, 1u);
    EXPECT_EQ(events.added[2].position, 2u);
    EXPECT_EQ(events.added[2].map.data().size(), 48u); // 47 and TreeUID
    // The link also runs from the parameter back to its node, which is the third child, behind the
    // group and prefix 1.
    EXPECT_EQ(set->findParameter(Kivo::PId(1000, 2, false))->treeNodeSource(), section->children()[2].get());

    auto parameter = KivoTest::makeTestParameter(set->addMetaParameter(KivoTest::sampleDefinition(1000)), 4);
    EXPECT_THROW(tree->insertParameterNode(parameter, nullptr), Kivo::FailFast);
    // This tree source lives on the stack with no shared pointer owning it. Both calls need a
    // shared pointer to the tree itself and therefore throw, which is why the other tests make
    // their trees with make_shared.
    TreeSource unowned;
    EXPECT_THROW(unowned.insertParameterNode(parameter, section), std::bad_weak_ptr);
    EXPECT_THROW(unowned.createRoot(), std::bad_weak_ptr);
}
