/*
 * Checks the questions a parameter set answers about teaching a position: who may do it, what
 * stands in the way, and which stream feeds which target. The fixture populates the sample chair,
 * finds the uid of its position node in the tree and attaches a fake owner. Tests write parameters
 * with put() and then query by uid; canUpdatePosition() judges the streams that the owner's node
 * offers, while computePositionUpdate() is handed its node and stream pairs. The last test runs
 * the queries in a second thread while channels come and go.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "tests/common/kivoparams/set/FakeParameterSetOwner.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using Kivo::PId;
using Kivo::ScalarValue;

namespace {

constexpr uint8_t position = 1;
// The issues are bits of one integer, so a result can hold several of them, and 0 means that
// nothing stands in the way.
constexpr int privilege = CommonDefs::UpdatePositionIssues_INSUFFICIENT_PRIVILEGE;
constexpr int onlyZero = CommonDefs::UpdatePositionIssues_ONLY_ZERO_SEQUENCE;
constexpr int noStreams = CommonDefs::UpdatePositionIssues_NO_ANGLE_STREAMS;
constexpr int unknownSource = CommonDefs::UpdatePositionIssues_UNKNOWN_ANGLE_SOURCE;
constexpr int unavailableSource = CommonDefs::UpdatePositionIssues_UNAVAILABLE_ANGLE_SOURCE;
constexpr int invalidConfiguration = CommonDefs::UpdatePositionIssues_INVALID_ANGLE_CONFIGURATION;

PId stored(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, false);
}

PId derived(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, true);
}

// The sample chair's program: position 1 and the actuator channel at prefix
// 1 (control type 690, angle source 691, its sequence order 100111 and
// targets 100131 and 100151 at the position). The user is an OEM.
class Positions : public ::testing::Test
{
protected:
    // The access level sits in an object shared by the whole process, so the destructor clears it
    // again; otherwise it would leak into the next test. The set is populated before this body
    // runs, as members are initialised first.
    Positions() { userLevel(Enums::AccessLevel_OEM); }
    ~Positions() override { AccessLevels::instance()->clearKeyAccessLevel(); }
    void SetUp() override
    {
        ASSERT_TRUE(set);
        const std::shared_ptr<Kivo::Parameter> marker = set->findParameter(stored(0x800036, position));
        ASSERT_TRUE(marker && marker->treeNodeSource());
        // Climbs from the marker parameter's node through the parents to the first one shown as a
        // position. Reaching the root without one leaves node null, and the assertion stops the
        // test.
        const Kivo::TreeNodeSource* node = marker->treeNodeSource();
        while (node && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Position)
            node = node->parent();
        ASSERT_TRUE(node);
        uid = node->uid();
        set->setSystem(owner);
    }

    static void userLevel(int level) { AccessLevels::instance()->setKeyAccessLevel(level); }
    // Adds the parameter when the set lacks it, then looks it up again, because the first pointer
    // is null in that case. A failed ASSERT here leaves this helper only; the calling test goes
    // on.
    void put(PId id, int32_t raw) const
    {
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(id);
        ASSERT_TRUE(parameter || set->addParameterById(id)) << id.baseId() << " at " << int(id.prefix());
        set->findParameter(id)->setWordValue(ScalarValue::fromRaw(raw));
    }
    // The chair's one node offers these streams.
    void offers(std::vector<uint16_t> streams) const
    {
        Kivo::ParameterSetOwner::NodeFacts node;
        node.nodeId = 7;
        node.liveDiagnosticsStreams = std::move(streams);
        // Replaces the whole node list, so the streams of an earlier call are gone.
        owner->nodeList = std::vector<Kivo::ParameterSetOwner::NodeFacts>{node};
    }

    std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
    std::shared_ptr<KivoTest::FakeParameterSetOwner> owner = std::make_shared<KivoTest::FakeParameterSetOwner>();
    // Stays 0 until SetUp() finds the node; 0 is not the uid of a position.
    unsigned uid = 0;
};

} // namespace

TEST_F(Positions, TheIssuesExplainWhyAPositionCannotBeTaught)
{
    // Source 3 needs stream 206. With {204, 300} that stream is missing, but 204 still counts as
    // an angle stream, so the source is unavailable; with {300} there is no angle stream at all,
    // and that is then the only issue reported.
    const struct
    {
        const char* what;
        int32_t controlType;
        int32_t angleSource;
        std::vector<uint16_t> streams;
        int issues;
    } cases[] = {
        {"angle source 3 streamed", 1, 3, {204, 206}, 0},
        {"linear control", 3, 3, {206}, 0},
        {"only switch control", 2, 3, {206}, onlyZero | invalidConfiguration},
        {"no angle source", 1, 0, {206}, unknownSource | invalidConfiguration},
        {"its stream not offered", 1, 3, {204, 300}, unavailableSource | invalidConfiguration},
        {"no angle stream at all", 1, 3, {300}, noStreams},
    };
    // The sequence order stays 1 in all cases, so the only-zero result of the switch control case
    // comes from its control type.
    put(derived(100111, position), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        put(stored(690, 1), c.controlType);
        put(stored(691, 1), c.angleSource);
        offers(c.streams);
        EXPECT_EQ(set->canUpdatePosition(uid), c.issues);
    }
    // Without a system only the user and the sequence count.
    set->setSystem({});
    // The owner is gone and the streams with it, yet no stream issue is reported; the zero
    // sequence order is the one thing left.
    put(derived(100111, position), 0);
    EXPECT_EQ(set->canUpdatePosition(uid), onlyZero);
}

TEST_F(Positions, AnActuatorOutsideThePositionStillNeedsItsSource)
{
    // Actuator 2 takes no part (no sequence order at the position) but has no source.
    put(stored(690, 1), 1);
    // Actuator 1 is fully served by stream 206, so the empty result and the issue are due to
    // source 0 of actuator 2.
    put(stored(691, 1), 3);
    put(derived(100111, position), 1);
    put(stored(690, 2), 1);
    put(stored(691, 2), 0);
    int issues = 0;
    EXPECT_TRUE(set->computePositionUpdate(uid, {{7, 206}}, issues).empty());
    EXPECT_EQ(issues, unknownSource);
}

TEST_F(Positions, EachTakingPartActuatorGetsItsTargetFromItsStream)
{
    // Control type 3 is the linear one, which leads to target 100151; the angle-controlled
    // actuator 17 gets 100143, 12 above actuator 1's angle target 100131, just as its order 100123
    // is 12 above 100111.
    put(stored(690, 1), 3);
    put(stored(691, 1), 3);
    put(derived(100111, position), 2);
    // Actuator 17 (one of the three without stored position parameters) is
    // angle-controlled from source 261 (stream 252).
    put(stored(690, 17), 1);
    put(stored(691, 17), 261);
    put(derived(100123, position), 1);
    int issues = 0;
    // Nodes 7 and 9 both offer stream 206, and one entry is expected, from node 7. Actuator 1
    // comes first in the result although its sequence order is 2 and its stream is not the first
    // in the list.
    const std::vector<Kivo::PositionUpdateEntry> entries =
        set->computePositionUpdate(uid, {{3, 252}, {7, 206}, {9, 206}}, issues);
    EXPECT_EQ(issues, 0);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].nodeId, 7);
    EXPECT_EQ(entries[0].streamId, 206);
    EXPECT_EQ(entries[0].target, derived(100151, position));
    EXPECT_EQ(entries[1].nodeId, 3);
    EXPECT_EQ(entries[1].streamId, 252);
    EXPECT_EQ(entries[1].target, derived(100143, position));
}

TEST_F(Positions, TheUsersLevelAndThePositionsFlagsDecideWhoMayTeach)
{
    // Factory is refused even with both parameters set, and OEM is admitted with neither. A dealer
    // gets in through 1103 at 1, or through 1102 while 1103 is 0; 1103 at 2 does not admit him.
    const struct
    {
        int level;
        int32_t flag;      // 1103
        int32_t byDealer;  // 1102
        bool may;
    } cases[] = {
        {Enums::AccessLevel_Factory, 1, 1, false},
        {Enums::AccessLevel_Dealer, 0, 1, true},
        {Enums::AccessLevel_Dealer, 1, 0, true},
        {Enums::AccessLevel_Dealer, 2, 0, false},
        {Enums::AccessLevel_Dealer, 0, 0, false},
        {Enums::AccessLevel_OEM, 0, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.flag << " " << c.byDealer);
        userLevel(c.level);
        put(stored(1103, position), c.flag);
        put(stored(1102, position), c.byDealer);
        EXPECT_EQ(set->mayUpdatePosition(uid), c.may);
        // Looks at the privilege bit alone, because no streams are offered here and other issues
        // may be reported too.
        EXPECT_EQ((set->canUpdatePosition(uid) & privilege) != 0, !c.may);
        // The flag counts as set for any value but 0, so also for 2, which does not let a dealer
        // teach.
        EXPECT_EQ(set->positionFlagSet(uid), c.flag != 0);
    }
}

TEST_F(Positions, AnotherNodeIsNoPosition)
{
    const std::shared_ptr<Kivo::Parameter> motion = set->findParameter(stored(0x80002B, 1));
    ASSERT_TRUE(motion && motion->treeNodeSource());
    const unsigned other = motion->treeNodeSource()->uid();
    // Everything else is put in order for teaching, so the empty answers below can be blamed on
    // the uid alone.
    put(stored(1103, position), 1);
    put(stored(690, 1), 1);
    put(stored(691, 1), 3);
    put(derived(100111, position), 1);
    int issues = 0;
    for (const unsigned notAPosition : {other, 0u}) {
        EXPECT_TRUE(set->computePositionUpdate(notAPosition, {{7, 206}}, issues).empty());
        EXPECT_FALSE(set->positionFlagSet(notAPosition));
        EXPECT_FALSE(set->hasNonZeroSequence(notAPosition));
    }
    // A uid that is no position gives an empty result without reporting an issue.
    EXPECT_EQ(issues, 0);
}

// The views ask from the GUI thread while the engine adds and deletes
// channels; run under ThreadSanitizer (scripts/test --tsan) this shows
// whether the queries and the structural changes share the set's lock.
TEST_F(Positions, GuiThreadQueriesRunBesideChannelChanges)
{
    put(stored(690, 1), 1);
    put(stored(691, 1), 3);
    put(derived(100111, position), 1);
    offers({206});
    std::atomic<bool> done{false};
    // The position the engine added last: the views ask about it while it is
    // made and deleted.
    std::atomic<unsigned> latest{uid};
    // The lambda refers to locals of this test, so the thread has to be joined before they go out
    // of scope.
    std::thread gui([&] {
        while (!done.load()) {
            // Read once per pass, so both position queries ask about the same uid even if a new
            // one is published meanwhile.
            const unsigned asked = latest.load();
            (void)set->getNextChannelPrefix(CommonDefs::Motion);
            (void)set->getNextChannelPrefix(CommonDefs::Position);
            (void)set->canUpdatePosition(asked);
            (void)set->positionFlagSet(asked);
            (void)set->addableModules();
        }
    });
    for (int round = 0; round < 10; ++round) {
        const unsigned motion = set->addChannel(CommonDefs::Motion, 0);
        const unsigned added = set->addChannel(CommonDefs::Position, 0);
        const unsigned module = set->addChannel(CommonDefs::ZOR8xxModule, 0);
        // EXPECT and not ASSERT: returning early would destroy a thread that is still joinable,
        // which ends the program.
        EXPECT_NE(motion, 0u);
        EXPECT_NE(added, 0u);
        EXPECT_NE(module, 0u);
        // Published before the deletion, so the other thread asks about this position while it is
        // being removed and, until the next round, after it is gone.
        latest = added;
        set->deleteChannel(CommonDefs::Position, added);
        set->deleteChannel(CommonDefs::Motion, motion);
        set->deleteModuleChannel(CommonDefs::ZOR8xxModule, 0, module);
    }
    done = true;
    gui.join();
    // Asked after the join, with nothing else running: ten rounds of adding and deleting must
    // leave the original position teachable.
    EXPECT_EQ(set->canUpdatePosition(uid), 0);
}
