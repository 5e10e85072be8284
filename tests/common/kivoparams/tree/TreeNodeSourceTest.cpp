#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/common/kivoparams/tree/TreeTestSupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <thread>

using Kivo::ParameterProperties;
using Kivo::ParameterPropertyRole;
using Kivo::TreeNodeSource;
using KivoTest::entityNode;
using KivoTest::groupNode;
using KivoTest::TreeEvents;
using KivoTest::treeWithRoot;
using KivoTest::UID;

namespace {

using Role = ParameterPropertyRole;

const char* const freshProcessVariable = "KIVO_TREE_UID_FRESH_PROCESS";

// A parameter of the sample's stored id at the prefix, in the set and its tree.
std::shared_ptr<KivoTest::TestParameter> parameterIn(KivoTest::TestParameterSet& set, uint32_t id, uint8_t prefix,
                                                     bool isVirtual = false)
{
    auto parameter = KivoTest::makeTestParameter(set.addMetaParameter(KivoTest::sampleDefinition(id, isVirtual)),
                                                 prefix);
    set.add(parameter);
    return parameter;
}

} // namespace

// Runs itself in a process of its own: only there is the first node the
// process makes also the first one this test makes.
TEST(TreeNodeSource, FirstNodeOfAProcessTakesUidTwo)
{
    if (qEnvironmentVariableIsSet(freshProcessVariable)) {
        TreeNodeSource first(nullptr); // without tree source it still takes one
        auto tree = std::make_shared<Kivo::TreeSource>();
        TreeNodeSource second(tree);
        EXPECT_EQ(first.uid(), 2u);
        EXPECT_EQ(second.uid(), 3u);
        return;
    }
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(freshProcessVariable, QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=TreeNodeSource.FirstNodeOfAProcessTakesUidTwo")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

TEST(TreeNodeSource, UidsAreDistinctAcrossThreadsAndNeverReused)
{
    constexpr size_t perThread = 100000;
    std::vector<UID> first(perThread);
    std::vector<UID> second(perThread);
    auto make = [](std::vector<UID>& into) {
        for (UID& uid : into)
            uid = TreeNodeSource(nullptr).uid();
    };
    std::thread a(make, std::ref(first));
    std::thread b(make, std::ref(second));
    a.join();
    b.join();
    std::vector<UID> all = first;
    all.insert(all.end(), second.begin(), second.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_GE(all.front(), 2u);
    // Each thread sees its own UIDs rising.
    EXPECT_TRUE(std::is_sorted(first.begin(), first.end()));
    EXPECT_GT(TreeNodeSource(nullptr).uid(), all.back());
}

TEST(TreeNodeSource, ChildListChangesAreReportedAndLeaveNoStaleParent)
{
    auto tree = treeWithRoot();
    TreeNodeSource* root = tree->root();
    TreeEvents events(*tree);
    auto a = groupNode(tree);
    auto b = groupNode(tree);
    root->appendChild(a);
    EXPECT_TRUE(root->insertChild(b, 1)); // at the count: appends
    ASSERT_EQ(events.added.size(), 2u);
    EXPECT_EQ(events.added[1].parent, root->uid());
    EXPECT_EQ(events.added[1].map.uid(), b->uid());
    EXPECT_EQ(events.added[1].position, 1u);
    EXPECT_THROW(root->appendChild(nullptr), Kivo::FailFast);

    // Beyond the end: refused, nothing announced, the child ends and leaves the index.
    std::weak_ptr<TreeNodeSource> refusedRef;
    UID refusedUid = 0;
    {
        auto refused = groupNode(tree);
        refusedRef = refused;
        refusedUid = refused->uid();
        EXPECT_EQ(tree->nodeByUid(refusedUid), refused.get());
        EXPECT_FALSE(root->insertChild(std::move(refused), 3));
    }
    EXPECT_TRUE(refusedRef.expired());
    EXPECT_EQ(tree->nodeByUid(refusedUid), nullptr);
    EXPECT_EQ(events.total(), 2u);

    // takeChild clears the parent, so a later change reaches nobody.
    const std::shared_ptr<TreeNodeSource> taken = root->takeChild(0);
    ASSERT_EQ(taken, a);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(taken->indexInParent(), -1);
    ASSERT_EQ(events.removed.size(), 1u);
    EXPECT_EQ(events.removed[0].parent, root->uid());
    EXPECT_EQ(events.removed[0].node, a->uid());
    EXPECT_EQ(events.removed[0].position, 0u);
    taken->dataChanged({{Role::Name, QStringLiteral("late")}});
    EXPECT_TRUE(events.changed.empty());

    EXPECT_EQ(root->takeChild(1), nullptr);
    EXPECT_FALSE(root->removeChildAt(-1));
    EXPECT_FALSE(root->removeChildAt(1));
    EXPECT_EQ(TreeNodeSource::detach(taken.get()), nullptr); // no parent
    EXPECT_EQ(TreeNodeSource::detach(b.get()), b);
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_EQ(root->childCount(), 0u);
    EXPECT_EQ(events.removed.size(), 2u);
}

TEST(TreeNodeSource, ChangesAreForwardedToTheTreeSourceOnlyWhileItExists)
{
    auto tree = treeWithRoot();
    auto group = groupNode(tree);
    tree->root()->appendChild(group);
    auto child = groupNode(tree);
    group->appendChild(child);
    {
        TreeEvents events(*tree);
        child->dataChanged({{Role::Valid, false}});
        ASSERT_EQ(events.changed.size(), 1u);
        EXPECT_EQ(events.changed[0].node, child->uid());
    }
    // A node that outlives its tree source still changes its list.
    tree.reset();
    auto late = groupNode(nullptr);
    group->appendChild(late);
    EXPECT_EQ(group->childCount(), 2u);
    child->dataChanged({{Role::Valid, true}});
}

TEST(TreeNodeSource, ParameterNodesFollowTheirParameter)
{
    KivoTest::TestParameterSet set;
    auto tree = treeWithRoot();
    auto parameter = parameterIn(set, 1000, 2);
    TreeEvents events(*tree);
    UID uid = 0;
    {
        auto node = std::make_shared<TreeNodeSource>(tree, parameter);
        uid = node->uid();
        EXPECT_EQ(parameter->treeUid(), uid);
        EXPECT_EQ(node->data()->uid(), 33555432);
        // Detached: its parameter's changes are not announced.
        parameter->setValue(3);
        EXPECT_TRUE(events.changed.empty());
        tree->root()->appendChild(node);
        parameter->setValue(4);
        ASSERT_FALSE(events.changed.empty());
        EXPECT_EQ(events.changed.back().node, uid);
        EXPECT_EQ(events.changed.back().changes.at(Role::DisplayValue).toString(), QStringLiteral("item 4"));
        EXPECT_TRUE(tree->root()->removeChildAt(0));
    }
    EXPECT_EQ(parameter->treeUid(), 0u);
    EXPECT_EQ(tree->nodeByUid(uid), nullptr);
    const size_t before = events.changed.size();
    parameter->setValue(5);
    EXPECT_EQ(events.changed.size(), before);
}

// Every node that shows a parameter hears its changes, single roles too
// when nothing else listens, and before the receivers of its signal; a node
// that went hears nothing more.
TEST(TreeNodeSource, EveryNodeOfAParameterHearsItsChangesBeforeItsSignal)
{
    KivoTest::TestParameterSet set;
    auto tree = treeWithRoot();
    auto parameter = parameterIn(set, 1000, 2);
    auto first = std::make_shared<TreeNodeSource>(tree, parameter);
    auto second = std::make_shared<TreeNodeSource>(tree, parameter);
    tree->root()->appendChild(first);
    tree->root()->appendChild(second);
    TreeEvents events(*tree);
    const auto nodesTold = [&events](Role role) {
        std::vector<UID> nodes;
        for (const auto& change : events.changed) {
            if (change.changes.count(role) != 0)
                nodes.push_back(change.node);
        }
        return nodes;
    };

    ASSERT_TRUE(parameter->setReadOnly(true));
    EXPECT_EQ(nodesTold(Role::ReadOnly), (std::vector<UID>{first->uid(), second->uid()}));

    std::vector<std::size_t> toldBeforeSignal;
    const QMetaObject::Connection watch = QObject::connect(
        parameter.get(), &Kivo::Parameter::dataChanged,
        [&events, &toldBeforeSignal] { toldBeforeSignal.push_back(events.changed.size()); });
    events.changed.clear();
    parameter->setValue(4);
    ASSERT_FALSE(toldBeforeSignal.empty());
    EXPECT_EQ(toldBeforeSignal.front(), 2u);
    EXPECT_EQ(nodesTold(Role::DisplayValue), (std::vector<UID>{first->uid(), second->uid()}));

    EXPECT_TRUE(tree->root()->removeChildAt(1));
    second.reset();
    events.changed.clear();
    parameter->setValue(5);
    EXPECT_EQ(nodesTold(Role::DisplayValue), (std::vector<UID>{first->uid()}));
    QObject::disconnect(watch);
}

TEST(TreeNodeSource, DataMapMarksTheFirstChildAtEveryLevel)
{
    auto tree = treeWithRoot();
    TreeNodeSource* root = tree->root();
    const TreeNodeSource::DataMap empty = root->dataMap(false);
    EXPECT_EQ(empty.data(), (ParameterProperties{{Role::TreeDisplayType, 15}, {Role::TreeUID, root->uid()}}));
    EXPECT_TRUE(empty.children().empty());

    // root: menu (section (2 groups), section), menu
    auto menu1 = groupNode(tree, CommonDefs::TreeNodeDisplayType_Menu, 461901);
    auto menu2 = groupNode(tree, CommonDefs::TreeNodeDisplayType_Menu, 2);
    auto section1 = groupNode(tree);
    auto section2 = groupNode(tree);
    section1->appendChild(groupNode(tree));
    section1->appendChild(groupNode(tree));
    menu1->appendChild(section1);
    menu1->appendChild(section2);
    root->appendChild(menu1);
    root->appendChild(menu2);

    const TreeNodeSource::DataMap full = root->dataMap(false);
    EXPECT_EQ(full.nodeCount(), 7u);
    auto isDefault = [](const TreeNodeSource::DataMap& map) {
        return map.data().count(Role::IsDefaultIndex) ? map.data().at(Role::IsDefaultIndex).toBool() : false;
    };
    EXPECT_FALSE(isDefault(full));
    ASSERT_EQ(full.children().size(), 2u);
    const TreeNodeSource::DataMap& m1 = full.children()[0];
    EXPECT_TRUE(isDefault(m1));
    EXPECT_FALSE(isDefault(full.children()[1]));
    EXPECT_EQ(full.children()[1].data().count(Role::IsDefaultIndex), 0u);
    ASSERT_EQ(m1.children().size(), 2u);
    EXPECT_TRUE(isDefault(m1.children()[0]));
    EXPECT_FALSE(isDefault(m1.children()[1]));
    EXPECT_TRUE(isDefault(m1.children()[0].children()[0]));
    EXPECT_FALSE(isDefault(m1.children()[0].children()[1]));
    EXPECT_EQ(m1.uid(), menu1->uid());
    EXPECT_EQ(m1.data().at(Role::TreeUID).toUInt(), menu1->uid());
    EXPECT_EQ(m1.data().at(Role::IconSource).toString(), QStringLiteral("nav-home"));

    const TreeNodeSource::DataMap alone = menu1->dataMap(true);
    EXPECT_TRUE(alone.children().empty());
    EXPECT_EQ(alone.data().count(Role::IsDefaultIndex), 0u);
    EXPECT_EQ(alone.data().size(), 11u); // ten group roles and TreeUID

    // A TreeUID the data already holds stays.
    section2->data()->applyProperties({{Role::TreeUID, 77u}});
    EXPECT_EQ(section2->dataMap(true).data().at(Role::TreeUID).toUInt(), 77u);
}

TEST(TreeNodeSource, SearchesGoDepthFirstInChildOrder)
{
    KivoTest::TestParameterSet set;
    auto tree = treeWithRoot();
    TreeNodeSource* root = tree->root();
    auto channel1 = groupNode(tree);
    auto channel2 = groupNode(tree);
    auto onChannel2 = std::make_shared<TreeNodeSource>(tree, parameterIn(set, 1000, 2));
    auto onChannel1 = std::make_shared<TreeNodeSource>(tree, parameterIn(set, 1000, 1));
    auto other = std::make_shared<TreeNodeSource>(tree, parameterIn(set, 10, 1));
    channel2->appendChild(onChannel2);
    channel1->appendChild(other);
    channel1->appendChild(onChannel1);
    auto profile = entityNode(tree, 3, false);
    auto function = entityNode(tree, 3, true);
    profile->appendChild(function);
    root->appendChild(channel2);
    root->appendChild(channel1);
    root->appendChild(profile);

    EXPECT_EQ(TreeNodeSource::find(root, 1000, false), onChannel2.get());
    EXPECT_EQ(TreeNodeSource::find(onChannel1.get(), 1000, false), onChannel1.get());
    EXPECT_EQ(TreeNodeSource::find(root, 1000, true), nullptr);
    EXPECT_EQ(TreeNodeSource::parameterPId(root, 1000, false), Kivo::PId(1000, 2, false));
    EXPECT_EQ(TreeNodeSource::parameterPId(root, 999, false), std::nullopt);

    EXPECT_EQ(TreeNodeSource::findNavEntity(root, 3, false), profile.get());
    EXPECT_EQ(TreeNodeSource::findNavEntity(root, 3, true), function.get());
    EXPECT_EQ(TreeNodeSource::findNavEntity(profile.get(), 3, false), nullptr); // never the start
    EXPECT_EQ(Kivo::TreeSource::findNode(root, 1, 3), function.get());
    EXPECT_EQ(Kivo::TreeSource::findNode(root, 0, 3), profile.get());
    EXPECT_EQ(Kivo::TreeSource::findNode(root, 0, 4), nullptr);
    EXPECT_TRUE(Kivo::isFunctionNode(function));
    EXPECT_FALSE(Kivo::isFunctionNode(profile));
    EXPECT_FALSE(Kivo::isFunctionNode(other));

    EXPECT_EQ(TreeNodeSource::firstParameterData(channel1.get())->parameter(), other->parameter());
    EXPECT_EQ(TreeNodeSource::firstParameterData(onChannel1.get())->parameter(), onChannel1->parameter());
    EXPECT_EQ(TreeNodeSource::firstParameterData(profile.get()), nullptr);
    std::vector<std::shared_ptr<Kivo::Parameter>> all;
    root->parameters(all);
    EXPECT_EQ(all, (std::vector<std::shared_ptr<Kivo::Parameter>>{onChannel2->parameter(), other->parameter(),
                                                                   onChannel1->parameter()}));
    all.clear();
    onChannel1->parameters(all); // the node itself is not included
    EXPECT_TRUE(all.empty());

    for (auto search : {+[] { TreeNodeSource::find(nullptr, 1, false); },
                        +[] { TreeNodeSource::parameterPId(nullptr, 1, false); },
                        +[] { TreeNodeSource::firstParameterData(nullptr); },
                        +[] { TreeNodeSource::findNavEntity(nullptr, 1, false); }})
        EXPECT_THROW(search(), Kivo::FailFast);
}

TEST(TreeNodeSource, PropertyHookIsCalledWithTheChangedNodeAndItself)
{
    TreeNodeSource node(nullptr);
    EXPECT_EQ(node.parameter(), nullptr);
    EXPECT_THROW(node.evaluatePropertyHook(nullptr, {}), Kivo::FailFast);
    EXPECT_TRUE(node.evaluatePropertyHook(&node, {}).empty());
    TreeNodeSource other(nullptr);
    const TreeNodeSource* seenChanged = nullptr;
    const TreeNodeSource* seenSelf = nullptr;
    node.setPropertyHook([&](const TreeNodeSource* changed, const TreeNodeSource* self,
                             const ParameterProperties& changes) {
        seenChanged = changed;
        seenSelf = self;
        return changes;
    });
    const ParameterProperties changes{{Role::Hidden, true}};
    EXPECT_EQ(node.evaluatePropertyHook(&other, changes), changes);
    EXPECT_EQ(seenChanged, &other);
    EXPECT_EQ(seenSelf, &node);
}
