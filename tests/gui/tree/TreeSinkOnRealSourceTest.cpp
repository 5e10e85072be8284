// The mirror on the engine-side tree of the sample chair's program, with the
// mirror on a thread of its own as the GUI thread is beside the engine's:
// the snapshot and every later event cross threads queued, and each event
// the real source announces must fit the mirror.
#include "gui/tree/TreeSink.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Kivo::TreeNodeSource;
using Role = Kivo::ParameterPropertyRole;

// Differences between a source subtree and its mirror, one per line.
void compare(const TreeNodeSource& source, const TreeNodeSink& mirror, std::string& differences)
{
    const Kivo::ParameterProperties expected = source.data() ? source.data()->properties() : Kivo::ParameterProperties();
    const auto name = expected.find(Role::Name);
    const QString expectedName = name == expected.end() ? QString() : name->second.toString();
    if (source.uid() != mirror.uid() || expectedName != mirror.property(Role::Name).toString()
        || source.childCount() != mirror.childCount()) {
        differences += "node " + std::to_string(source.uid()) + " (" + expectedName.toStdString() + ") mirrored as "
                       + std::to_string(mirror.uid()) + " with " + std::to_string(mirror.childCount()) + " of "
                       + std::to_string(source.childCount()) + " children\n";
        return;
    }
    for (size_t i = 0; i < source.childCount(); ++i)
        compare(*source.children()[i], *mirror.children()[i], differences);
}

TreeNodeSource* firstWithChildren(TreeNodeSource* node, size_t count)
{
    if (node->childCount() >= count && node->parent())
        return node;
    for (const auto& child : node->children())
        if (TreeNodeSource* found = firstWithChildren(child.get(), count))
            return found;
    return nullptr;
}

void collectSections(TreeNodeSource* node, std::vector<TreeNodeSource*>& into)
{
    if (node->data() && node->data()->displayType() == 21 && node->childCount() > 0)
        into.push_back(node);
    for (const auto& child : node->children())
        collectSections(child.get(), into);
}

class TreeSinkOnRealSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KivoTest::sampleQdx();
        AccessLevels::instance()->setKeyAccessLevel(64);
        bool ok = false;
        set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions(), nullptr, &ok);
        ASSERT_TRUE(set);
        ASSERT_TRUE(ok);
        tree = set->treeSource();
        ASSERT_TRUE(tree && tree->root());
        guiThread.start();
        gui.moveToThread(&guiThread);
    }

    void TearDown() override
    {
        onGui([this] { sink.reset(); });
        guiThread.quit();
        guiThread.wait();
        AccessLevels::instance()->clearKeyAccessLevel();
    }

    // Runs f on the mirror's thread once the events posted there so far are done.
    void onGui(const std::function<void()>& f)
    {
        QMetaObject::invokeMethod(&gui, f, Qt::BlockingQueuedConnection);
    }
    // Lets the source's thread (this one) run what was queued to it, then
    // waits for the mirror to take what the source announced.
    void deliver()
    {
        QCoreApplication::processEvents();
        onGui([] {});
    }
    std::string differences()
    {
        std::string found;
        onGui([&] {
            if (!sink->root())
                found = "no root";
            else
                compare(*tree->root(), *sink->root(), found);
        });
        return found;
    }

    std::shared_ptr<Kivo::ParameterSet> set;
    std::shared_ptr<Kivo::TreeSource> tree;
    QThread guiThread;
    QObject gui;
    std::shared_ptr<TreeSink> sink;
};

TEST_F(TreeSinkOnRealSource, MirrorsTheProgramAndEveryLaterChange)
{
    LogCapture log("log.main");
    onGui([this] { sink = std::make_shared<TreeSink>(tree.get()); });
    deliver();
    EXPECT_EQ(differences(), "");
    size_t mirrored = 0;
    onGui([&] { mirrored = sink->nodeCount(); });
    EXPECT_EQ(mirrored, tree->indexedNodeCount());
    EXPECT_GT(mirrored, 50u);

    TreeNodeSource* parent = firstWithChildren(tree->root(), 3);
    ASSERT_TRUE(parent);
    // Within one parent the destination counts before the node leaves.
    ASSERT_TRUE(tree->moveChild(parent->children()[0].get(), parent, 3));
    deliver();
    EXPECT_EQ(differences(), "");
    // To another parent.
    TreeNodeSource* other = tree->root()->children().back().get();
    ASSERT_NE(other, parent);
    ASSERT_TRUE(tree->moveChild(parent->children()[1].get(), other, 0));
    deliver();
    EXPECT_EQ(differences(), "");

    ASSERT_TRUE(parent->removeChildAt(0));
    deliver();
    EXPECT_EQ(differences(), "");

    auto section = std::make_shared<TreeNodeSource>(
        tree, std::make_unique<Kivo::TreeNodeData_Group>(21, QStringLiteral("Added section"), 0, QString(), false));
    const TreeNodeSource::UID added = section->uid();
    ASSERT_TRUE(tree->insertSubtree(parent, section, 1));
    deliver();
    EXPECT_EQ(differences(), "");

    // A visible section renamed on the source is found by its new name.
    std::vector<TreeNodeSource*> sections;
    collectSections(tree->root(), sections);
    TreeNodeSource* shown = nullptr;
    onGui([&] {
        for (TreeNodeSource* candidate : sections)
            if (!shown && !sink->data(candidate->uid(), Role::Hidden).toBool()
                && sink->data(candidate->uid(), Role::IsAccessLevelCompliant).toBool())
                shown = candidate;
    });
    ASSERT_TRUE(shown);
    shown->dataChanged({{Role::Name, QStringLiteral("Renamed section")}});
    deliver();
    onGui([&] {
        EXPECT_EQ(sink->data(shown->uid(), Role::Name).toString(), "Renamed section");
        EXPECT_EQ(sink->parentUid(added), parent->uid());
        sink->setFilter(QStringLiteral("renamed sec"));
        EXPECT_EQ(sink->data(shown->uid(), Role::SearchResult).toInt() & 1, 1);
        EXPECT_EQ(sink->data(shown->children().front()->uid(), Role::SearchResult).toInt() & 1, 1);
    });
    // A level change on another thread reaches the mirror queued.
    AccessLevels::instance()->setKeyAccessLevel(16);
    onGui([&] {
        int compliant = 0, checked = 0;
        std::function<void(const TreeNodeSink&)> check = [&](const TreeNodeSink& node) {
            ++checked;
            const bool expected = 16 >= node.visibleAccessLevel();
            EXPECT_EQ(node.property(Role::IsAccessLevelCompliant).toBool(), expected) << node.uid();
            compliant += expected ? 1 : 0;
            for (const auto& child : node.children())
                check(*child);
        };
        check(*sink->root());
        EXPECT_GT(compliant, 0);
        EXPECT_LT(compliant, checked);
    });
    EXPECT_EQ(log.count("disagrees"), 0) << log.joined().toStdString();
}

} // namespace
