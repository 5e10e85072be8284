// The two wrappers that make single mirror nodes bindable from QML.
#include "tests/gui/tree/MirrorTestSupport.h"

#include "gui/tree/SinglePropertyTreeNodeSinkWrapper.h"
#include "gui/tree/TreeNodeSinkWrapper.h"

#include <QSignalSpy>

namespace MirrorTest {
namespace {

using F = FakeTreeSource;

// Fixture for both wrappers. Node 30 gets values that differ from an unbound wrapper's defaults,
// so binding to it changes each watched property. SetUp writes them into the tree before setRoot()
// and mirror(), so they belong to the mirror from the start and do not arrive as later changes.
// The tests then emit the source's signals by hand and look at what the wrapper shows and
// announces.
class TreeNodeSinkWrapperTest : public MirrorFixture
{
protected:
    void SetUp() override
    {
        MirrorFixture::SetUp();
        Kivo::TreeNodeSource::DataMap tree = sampleTree();
        // Taking the first child at each level leads through 10 and 20 to 30. The reference
        // matters: the lines below write into the tree itself.
        Kivo::ParameterProperties& name = tree.children()[0].children()[0].children()[0].data(); // 30
        name[Role::DisplayValue] = QStringLiteral("6.5 km/h");
        name[Role::PlaceHolderValue] = QStringLiteral("-");
        name[Role::Dirty] = true;
        name[Role::IconSource] = QStringLiteral("speed-icon");
        source->setRoot(tree);
        mirror();
    }
};

// Counts of each NOTIFY signal of a TreeNodeSinkWrapper.
struct WrapperSpies
{
    // Construct this before the first setNode() that should be counted, since a spy records only
    // what is emitted after it was attached.
    explicit WrapperSpies(TreeNodeSinkWrapper& w)
        : uid(&w, &TreeNodeSinkWrapper::treeuidChanged)
        , name(&w, &TreeNodeSinkWrapper::nameChanged)
        , display(&w, &TreeNodeSinkWrapper::displayvalueChanged)
        , placeholder(&w, &TreeNodeSinkWrapper::placeholdervalueChanged)
        , compliant(&w, &TreeNodeSinkWrapper::isaccesslevelcompliantChanged)
        , dirty(&w, &TreeNodeSinkWrapper::dirtyChanged)
    {
    }
    // The order is uid, name, display value, placeholder, compliance, dirty; the expected vectors
    // in the test rely on it.
    std::vector<int> counts() const
    {
        return {uid.count(), name.count(), display.count(), placeholder.count(), compliant.count(), dirty.count()};
    }
    QSignalSpy uid, name, display, placeholder, compliant, dirty;
};

TEST_F(TreeNodeSinkWrapperTest, ShowsItsNodeAndFallsBackToTheDefaultsWhenTheNodeGoes)
{
    TreeNodeSinkWrapper wrapper;
    EXPECT_EQ(wrapper.treeuid(), 0);
    EXPECT_EQ(wrapper.name(), "");
    EXPECT_FALSE(wrapper.dirty());
    EXPECT_FALSE(wrapper.isaccesslevelcompliant());

    WrapperSpies spies(wrapper);
    wrapper.setNode(sink->node(30));
    // Each property leaves its default here, such as uid 0 to 30 and dirty false to true, so each
    // signal fires exactly once.
    EXPECT_EQ(spies.counts(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    // The signals carry the new value as their first argument.
    EXPECT_EQ(spies.dirty.at(0).at(0).toBool(), true);
    EXPECT_EQ(wrapper.treeuid(), 30);
    EXPECT_EQ(wrapper.name(), "Forward speed");
    EXPECT_EQ(wrapper.displayvalue(), "6.5 km/h");
    EXPECT_EQ(wrapper.placeholdervalue(), "-");
    EXPECT_TRUE(wrapper.isaccesslevelcompliant());

    // Unwatched properties and unchanged values notify nothing.
    emit source->changed(30, {{Role::IconSource, QStringLiteral("other")}});
    emit source->changed(30, {{Role::DisplayValue, QStringLiteral("6.5 km/h")}});
    EXPECT_EQ(spies.counts(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    emit source->changed(30, {{Role::DisplayValue, QStringLiteral("7 km/h")}, {Role::Dirty, false}});
    // Display value and dirty differ from before and go from 1 to 2; the other four were not in
    // the event and stay at 1.
    EXPECT_EQ(spies.counts(), (std::vector<int>{1, 1, 2, 1, 1, 2}));
    EXPECT_EQ(spies.display.at(1).at(0).toString(), "7 km/h");

    // The node goes with its subtree.
    emit source->removed(10, 20, 0);
    // The event names 20, not 30: the wrapper has to let go although only an ancestor of its node
    // was removed.
    EXPECT_FALSE(wrapper.node());
    EXPECT_EQ(wrapper.treeuid(), 0);
    EXPECT_EQ(wrapper.name(), "");
    EXPECT_EQ(wrapper.displayvalue(), "");
    EXPECT_FALSE(wrapper.isaccesslevelcompliant());
    // Dirty stays at 2 because the change above had already made it false, so falling back to the
    // default alters nothing. The other five each gain one.
    EXPECT_EQ(spies.counts(), (std::vector<int>{2, 2, 3, 2, 2, 2}));
}

TEST_F(TreeNodeSinkWrapperTest, RebindingLeavesTheFormerNodeAlone)
{
    TreeNodeSinkWrapper wrapper;
    wrapper.setNode(sink->node(30));
    // Binds straight from one node to the next, without a null in between, so setNode() itself has
    // to drop the tie to 30.
    wrapper.setNode(sink->node(33));
    EXPECT_EQ(wrapper.name(), "Forward acceleration");
    EXPECT_FALSE(wrapper.dirty());
    emit source->changed(30, {{Role::Name, QStringLiteral("Renamed")}});
    EXPECT_EQ(wrapper.name(), "Forward acceleration");
    // The setter reports whether the value changed: true for the new text, false when the same
    // text is set again.
    EXPECT_TRUE(wrapper.setName(QStringLiteral("Fallback")));
    EXPECT_FALSE(wrapper.setName(QStringLiteral("Fallback")));
    // Unbinding also clears a name that was set on the wrapper itself and did not come from a
    // node.
    wrapper.setNode(nullptr);
    EXPECT_EQ(wrapper.name(), "");
    EXPECT_EQ(wrapper.treeuid(), 0);
}

TEST_F(TreeNodeSinkWrapperTest, ASinglePropertyWrapperFollowsOneRoleAndKeepsItsLastValue)
{
    SinglePropertyTreeNodeSinkWrapper wrapper;
    QSignalSpy spy(&wrapper, &SinglePropertyTreeNodeSinkWrapper::valueChanged);
    // The role is picked by its textual name, and the value is read and announced at once, before
    // any change event.
    wrapper.setNode(sink->node(30), "iconsource");
    EXPECT_EQ(wrapper.value().toString(), "speed-icon");
    EXPECT_EQ(spy.count(), 1);
    emit source->changed(30, {{Role::Name, QStringLiteral("Renamed")}});
    EXPECT_EQ(spy.count(), 1);
    emit source->changed(30, {{Role::IconSource, QStringLiteral("new-icon")}});
    EXPECT_EQ(wrapper.value().toString(), "new-icon");
    EXPECT_EQ(spy.count(), 2);

    emit source->removed(10, 20, 0);
    EXPECT_FALSE(wrapper.node());
    // Unlike TreeNodeSinkWrapper, this one does not fall back to a default when its node goes. The
    // last icon stays and no signal is sent, so the count remains 2.
    EXPECT_EQ(wrapper.value().toString(), "new-icon");
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(TreeNodeSinkWrapperTest, AnUnknownRoleNameLeavesTheWrapperUnbound)
{
    const struct
    {
        const char* what;
        QByteArray role;
    } cases[] = {
        {"no such role", "nosuchrole"},
        {"a property without a role", "visibleaccesslevel"},
        {"the selection flag, no property", "iscurrentlyselected"},
        {"case matters", "Name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SinglePropertyTreeNodeSinkWrapper fresh;
        // A name that is not accepted leaves both the node and the value empty, even though the
        // node passed in exists.
        fresh.setNode(sink->node(30), c.role);
        EXPECT_FALSE(fresh.node());
        EXPECT_FALSE(fresh.value().isValid());

        // A bound wrapper given an unknown name lets go but keeps its value.
        SinglePropertyTreeNodeSinkWrapper bound;
        bound.setNode(sink->node(30), "name");
        // The failed binding does not leave the wrapper on its former node 30, nor does it read
        // anything from 33.
        bound.setNode(sink->node(33), c.role);
        EXPECT_FALSE(bound.node());
        EXPECT_EQ(bound.value().toString(), "Forward speed");
        // Renaming the former node shows that the wrapper is really detached and does not merely
        // report a null node.
        emit source->changed(30, {{Role::Name, QStringLiteral("Renamed")}});
        EXPECT_EQ(bound.value().toString(), "Forward speed");
        // Puts the old name back, because the next case binds to the same node 30 and expects
        // "Forward speed" again.
        emit source->changed(30, {{Role::Name, QStringLiteral("Forward speed")}});
    }
}

} // namespace
} // namespace MirrorTest
