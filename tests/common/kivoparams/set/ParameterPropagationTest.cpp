/*
 * Checks how a change announced by one parameter travels through a ParameterSet. The fixture puts
 * counting parameters into a measured set, finalise links and validates them, and emitDataChanged
 * then stands for an edit. From there the tests read the invalid and modified sets, the state
 * bits, the number of updates that reached a dependent, and whether cached selection trees still
 * match the set's key. The order put, finalise, emit matters, because a parameter that joins after
 * the finalise is not updated. The last tests cover the dependency list itself: links that follow
 * a table value, and removal by pattern.
 */
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/SelectionTreeCache.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"
#include "tests/common/kivoparams/set/SetValuesTestSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <thread>

using Kivo::ParameterPropertyRole;
using Kivo::PId;

namespace {

PId stored(uint32_t id, uint8_t prefix = 1)
{
    return PId(id, prefix, false);
}

// Counts its updates; an echoing one answers every update with a value
// change of its own, so that a link both ways never settles.
class CountingParameter : public KivoTest::TestParameter
{
public:
    using TestParameter::TestParameter;

    // A null changed parameter is not counted. Null roles still count as an update but leave
    // lastRoles as the previous update set it.
    void doUpdateHook(Kivo::Parameter* changed, const Kivo::ParameterPropertyRoles* roles) override
    {
        if (!changed)
            return;
        // The count rises before the echo because the echo can come back into this hook before
        // emitDataChanged returns. The nested call then works on a current count and emits a
        // different number.
        ++updates;
        if (roles)
            lastRoles = *roles;
        if (echo)
            emitDataChanged({{ParameterPropertyRole::ValueRevision, QVariant::fromValue(uint(updates))}});
    }

    int updates = 0;
    // Off by default, so a test that expects an exact number of updates gets no extra ones from
    // its own parameters.
    bool echo = false;
    Kivo::ParameterPropertyRoles lastRoles;
};

class ParameterPropagation : public ::testing::Test
{
protected:
    // The id is defined in the store first, since the parameter is built from that metadata, and
    // the prefix is set before the add so that the parameter joins with its full id. The add is
    // checked with EXPECT because a gtest ASSERT cannot be used in a function that returns a
    // value.
    std::shared_ptr<CountingParameter> put(PId id)
    {
        const std::shared_ptr<Kivo::Store::MetaParameter> meta = measured.define(id, 0.0, 100.0);
        auto parameter = std::make_shared<CountingParameter>(meta);
        parameter->setPrefix(id.prefix());
        EXPECT_TRUE(measured.set->add(parameter));
        return parameter;
    }

    // Must stay declared ahead of the reference below: members are initialised in declaration
    // order, and the reference is bound through this one.
    KivoTest::MeasuredSet measured;
    Kivo::ParameterSet& set = *measured.set;
};

} // namespace

TEST_F(ParameterPropagation, TheValidRoleAloneChangesOnlyTheInvalidSet)
{
    const auto source = put(stored(70));
    const auto dependent = put(stored(71));
    set.finalise();
    // The dependent is the first argument and its source the second. Without this link the zero
    // updates expected below would prove nothing.
    ASSERT_TRUE(set.dependencies().dependsOn(dependent->pid(), source->pid()));
    ASSERT_TRUE(set.invalidParameters().empty());

    source->emitDataChanged({{ParameterPropertyRole::Valid, false}});
    EXPECT_TRUE(set.invalidParameters().contains(source.get()));
    EXPECT_EQ(dependent->updates, 0);
    // The bit of value 2 follows the invalid set: on with one invalid parameter, off again once
    // that is valid. The mask keeps the other state bits out of the check.
    EXPECT_EQ(set.state() & 2u, 2u);

    source->emitDataChanged({{ParameterPropertyRole::Valid, true}});
    EXPECT_FALSE(set.invalidParameters().contains(source.get()));
    EXPECT_EQ(set.state() & 2u, 0u);
}

// The set hears the parameters its finalise took in, and no longer one it
// let go; a change made on another thread is handled on the set's thread,
// and not at all once its parameter is gone.
TEST_F(ParameterPropagation, TheSetHearsItsFinalisedParametersOnItsOwnThread)
{
    const auto source = put(stored(70));
    auto gone = put(stored(72));
    // On the set's own thread the change is handled before emitDataChanged returns, so the invalid
    // set can be read at once, without running the event loop.
    const auto invalidAfter = [this](const std::shared_ptr<CountingParameter>& parameter, bool valid) {
        parameter->emitDataChanged({{ParameterPropertyRole::Valid, valid}});
        return set.invalidParameters().contains(parameter.get());
    };
    EXPECT_FALSE(invalidAfter(source, false)); // not finalised yet
    set.finalise();
    EXPECT_TRUE(invalidAfter(source, false));

    // The join ends the emitting thread before the next check, so a result that has not changed
    // yet means the change is waiting in the event queue, not that the thread is slow.
    std::thread([&source] { source->emitDataChanged({{ParameterPropertyRole::Valid, true}}); }).join();
    EXPECT_TRUE(set.invalidParameters().contains(source.get()));
    QCoreApplication::processEvents();
    EXPECT_FALSE(set.invalidParameters().contains(source.get()));

    // The weak pointer shows that no owner is left once the set and the test have let go. The
    // change queued next therefore outlives its parameter, which is the case to be tested.
    std::weak_ptr<CountingParameter> watch = gone;
    std::thread([&gone] { gone->emitDataChanged({{ParameterPropertyRole::Valid, false}}); }).join();
    set.removeAndForget(gone);
    gone.reset();
    ASSERT_TRUE(watch.expired());
    QCoreApplication::processEvents();
    // The source became valid again above, so an entry here could come only from the change of the
    // parameter that is gone.
    EXPECT_TRUE(set.invalidParameters().empty());

    // Unlike the parameter above, the source stays alive in the test, so this shows that removal
    // alone ends the listening.
    set.removeParameter(source);
    EXPECT_FALSE(invalidAfter(source, false));
}

TEST_F(ParameterPropagation, SeveralListedRolesUpdateTheDependentsOnceAndTrackTheDirtyState)
{
    const auto source = put(stored(12));
    const auto dependent = put(stored(14));
    set.finalise();
    // Connected after the finalise, so the list holds just what the emission below announces.
    std::vector<std::shared_ptr<Kivo::Parameter>> announced;
    QObject::connect(&set, &Kivo::ParameterSet::parameterChanged,
                     [&announced](const std::shared_ptr<Kivo::Parameter>& p) { announced.push_back(p); });

    // Two roles in one emission must give one update that carries both, not one update per role.
    source->emitDataChanged({{ParameterPropertyRole::DisplayValue, QStringLiteral("3")},
                             {ParameterPropertyRole::Dirty, true}});
    EXPECT_EQ(dependent->updates, 1);
    EXPECT_EQ(dependent->lastRoles,
              (Kivo::ParameterPropertyRoles{ParameterPropertyRole::DisplayValue, ParameterPropertyRole::Dirty}));
    EXPECT_TRUE(set.modifiedParameters().contains(source.get()));
    EXPECT_EQ(set.state() & 1u, 1u);
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced.front(), source);

    source->emitDataChanged({{ParameterPropertyRole::Dirty, false}});
    EXPECT_FALSE(set.modifiedParameters().contains(source.get()));
    // A role that is not listed reaches no dependent.
    source->emitDataChanged({{ParameterPropertyRole::HelpText, QStringLiteral("help")}});
    // The total of 2 is one update for the display value and dirty pair, one for dirty going
    // false, and none for the help text.
    EXPECT_EQ(dependent->updates, 2);
}

TEST_F(ParameterPropagation, AnUnvalidatedDependentIsSkipped)
{
    const auto source = put(stored(92));
    // The finalise has to come before the second put. The other way round, 93 would be taken in by
    // it and the unvalidated case would not arise.
    set.finalise();
    const auto late = put(stored(93)); // joined after the finalise: never validated
    ASSERT_TRUE(late->isUnvalidated());
    source->emitDataChanged({{ParameterPropertyRole::ValueRevision, QVariant::fromValue(1u)}});
    EXPECT_EQ(late->updates, 0);
}

TEST_F(ParameterPropagation, OnlyTheTableOrTheSetsParametersMoveTheSelectionTreeInputs)
{
    const auto parameter = put(stored(10));
    set.finalise();
    using Kind = Kivo::SelectionTreeCache::Kind;
    // Files one tree per kind under the key of this moment. After the key moves, these trees are
    // no longer found, so the helper must run again before another hit can be expected.
    const auto storeTrees = [this] {
        for (Kind kind : {Kind::Full, Kind::Event, Kind::FallingEdgeEvent})
            set.selectionTrees().store(kind, set.selectionTreeKey(),
                                       std::make_unique<Kivo::VirtualIOSelectionNode>(Kivo::VirtualIOSelectionNodeData{}));
    };
    storeTrees();
    const Kivo::SelectionTreeCache::Key before = set.selectionTreeKey();
    parameter->emitDataChanged({{ParameterPropertyRole::HelpText, QStringLiteral("any")}});
    parameter->emitDataChanged({{ParameterPropertyRole::ValueRevision, QVariant::fromValue(1u)}});
    // Neither a help text nor a new value moves the key, so the trees stored above are still
    // found.
    EXPECT_EQ(set.selectionTreeKey(), before);
    EXPECT_TRUE(set.selectionTrees().tree(Kind::Event, set.selectionTreeKey()));

    const auto joined = put(stored(11));
    EXPECT_FALSE(set.selectionTrees().tree(Kind::Event, set.selectionTreeKey()));
    // Stored again under the new key. Without this the check after the removal would pass merely
    // because the trees were already out of date.
    storeTrees();
    set.removeParameter(joined);
    EXPECT_FALSE(set.selectionTrees().tree(Kind::Full, set.selectionTreeKey()));
}

// The rule cells of a set share one tree for a new term per base, user
// level and kind; a tree built again ends the sharing, since the new tree
// may stand where the old one stood.
TEST(SelectionTreeCache, ANewTermTreeIsSharedByLikeAsksUntilATreeIsBuiltAgain)
{
    using Kivo::VirtualIOSelectionNode;
    using Kivo::VirtualIOSelectionNodeData;
    using Kind = Kivo::SelectionTreeCache::Kind;
    Kivo::SelectionTreeCache cache;
    const Kivo::SelectionTreeCache::Key key{1, QByteArray("table")};
    // The cache takes ownership and hands back a plain pointer, which serves as the base of the
    // term trees.
    const VirtualIOSelectionNode* base =
        cache.store(Kind::Event, key, std::make_unique<VirtualIOSelectionNode>(VirtualIOSelectionNodeData{}));
    const VirtualIOSelectionNode other{VirtualIOSelectionNodeData{}};
    // Counts the builds. This tells a shared tree from a new one even where addresses cannot be
    // compared.
    int made = 0;
    const auto make = [&made] {
        ++made;
        return std::make_unique<VirtualIOSelectionNode>(VirtualIOSelectionNodeData{});
    };
    const Kivo::SelectionTreeCache::SharedTree shared = cache.newTermTree(*base, 2, true, make);
    ASSERT_TRUE(shared);
    EXPECT_EQ(cache.newTermTree(*base, 2, true, make), shared);
    EXPECT_EQ(made, 1);

    // Each ask differs from the first one (base, level 2, output true) in a single field, so a
    // field left out of the lookup would show up under its own name.
    struct Ask
    {
        const char* name;
        const VirtualIOSelectionNode* base;
        int level;
        bool output;
    };
    for (const Ask& ask : {Ask{"another level", base, 3, true}, Ask{"conditions", base, 2, false},
                           Ask{"another base", &other, 2, true}}) {
        SCOPED_TRACE(ask.name);
        const int before = made;
        EXPECT_NE(cache.newTermTree(*ask.base, ask.level, ask.output, make), shared);
        EXPECT_EQ(made, before + 1);
    }

    // Same kind and same key as the first store, so it is the act of storing that ends the
    // sharing, not a changed key. The old base pointer is not used from here on.
    const VirtualIOSelectionNode* rebuilt =
        cache.store(Kind::Event, key, std::make_unique<VirtualIOSelectionNode>(VirtualIOSelectionNodeData{}));
    const int before = made;
    EXPECT_NE(cache.newTermTree(*rebuilt, 2, true, make), shared);
    EXPECT_NE(cache.newTermTree(other, 2, true, make), nullptr);
    // Two builds, although the tree for the other base, level 2 and output was already made in the
    // loop. Storing a tree drops the shared trees of other bases too, not just those of the
    // replaced one.
    EXPECT_EQ(made, before + 2);
}

TEST_F(ParameterPropagation, TwoWayLinksStopAtTheDepthGuard)
{
    // Each pair is linked both ways by the fixed dependencies; 92, 93 and 94
    // form a chain both ways, of which 94 only listens (an echo from both
    // ends would fan out at every level).
    for (const std::vector<uint32_t>& ring : std::vector<std::vector<uint32_t>>{{70, 71}, {12, 14}, {92, 93, 94}}) {
        SCOPED_TRACE(ring.front());
        // A set of its own for each ring, so that parameters and links of an earlier ring add
        // nothing to the counts.
        KivoTest::MeasuredSet own;
        std::vector<std::shared_ptr<CountingParameter>> members;
        for (uint32_t id : ring) {
            auto parameter = std::make_shared<CountingParameter>(own.define(stored(id), 0.0, 100.0));
            parameter->setPrefix(1);
            ASSERT_TRUE(own.set->add(parameter));
            members.push_back(parameter);
        }
        own.set->finalise();
        for (const auto& member : members)
            member->echo = member->pid().baseId() != 94;
        members.front()->emitDataChanged({{ParameterPropertyRole::ValueRevision, QVariant::fromValue(1u)}});
        // The lower bound shows that the echoes really ran down to the guard rather than stopping
        // early. With a depth of 10, for example, the total would have to lie between 9 and 20.
        int total = 0;
        for (const auto& member : members)
            total += member->updates;
        // Bounded by the guard: each nesting level updates at most two neighbours.
        EXPECT_GE(total, Kivo::ParameterSet::maxPropagationDepth - 1);
        EXPECT_LE(total, 2 * Kivo::ParameterSet::maxPropagationDepth);
    }
}

TEST(ParameterLinks, ANewTableValueMovesTheFunctionInputLinkToTheNewInput)
{
    KivoTest::NavigationSet nav({{1, 0x01, {KivoTest::functionOf(1, Enums::Purpose_Drive, 1)}}});
    Kivo::ParameterSet& set = *nav.set;
    // The sample files 164 under the control inputs; on a chair it is a
    // drive-function parameter.
    const std::shared_ptr<Kivo::Store::MetaParameter> latch = set.store().findMetaParameter(stored(164, 0));
    ASSERT_TRUE(latch);
    // Edited before the finalise below, so that the links are made with the changed profile.
    latch->editDefinition().profileId = CommonDefs::MetaProfileId_Drive_Function;
    // The set may already hold some of these. 209 is needed at both prefixes 3 and 4, so that a
    // missing link cannot be put down to a missing parameter.
    for (PId id : {stored(209, 3), stored(209, 4), stored(164, 1)}) {
        if (!set.findParameter(id)) {
            ASSERT_TRUE(set.addParameterById(id));
        }
    }
    nav.table().setEntryValue(1, 3);
    set.finalise();
    EXPECT_TRUE(set.dependencies().dependsOn(stored(164, 1), stored(209, 3)));
    EXPECT_FALSE(set.dependencies().dependsOn(stored(164, 1), stored(209, 4)));

    // The manager writes the edited table into its blob: the blob's value
    // change re-links 164 and updates it.
    const std::vector<PId> linked = set.linkFunctionInputParameters(stored(0x80002A), 0, 0);
    EXPECT_EQ(linked, std::vector<PId>{stored(164, 1)});
    // No finalise follows: the edit alone has to move the link from 209 at prefix 3 to 209 at
    // prefix 4, and the old link must go as the new one comes.
    nav.table().setEntryValue(1, 4);
    EXPECT_TRUE(set.dependencies().dependsOn(stored(164, 1), stored(209, 4)));
    EXPECT_FALSE(set.dependencies().dependsOn(stored(164, 1), stored(209, 3)));
    // Only the table blob links; another id links nothing.
    EXPECT_TRUE(set.linkFunctionInputParameters(stored(0x80002B), 0, 0).empty());
}

TEST(ParameterLinks, RemovingADependencyByPatternLeavesNoEmptyEntry)
{
    KivoTest::MeasuredSet measured;
    Kivo::ParameterSet& set = *measured.set;
    set.addDependency(stored(164, 1), stored(209, 3));
    set.addDependency(stored(164, 2), stored(209, 3));
    set.addDependency(stored(164, 2), stored(209, 4));
    set.addDependency(stored(10, 2), stored(209, 4));
    // Prefix 0 in the pattern matches any prefix. 209 at 3 loses both its dependents, so its entry
    // goes and the lookup gives null; 209 at 4 loses 164 at 2 and keeps 10 at 2.
    set.removeDependency(PId(164, 0, false), PId(209, 0, false));
    EXPECT_EQ(set.dependencies().dependentsOf(stored(209, 3)), nullptr);
    ASSERT_NE(set.dependencies().dependentsOf(stored(209, 4)), nullptr);
    EXPECT_EQ(*set.dependencies().dependentsOf(stored(209, 4)), std::vector<PId>{stored(10, 2)});
    for (const Kivo::DependencyList::Entry& entry : set.dependencies().entries())
        EXPECT_FALSE(entry.dependents.empty());
}
