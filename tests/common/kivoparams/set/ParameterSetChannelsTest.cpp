/*
 * Checks how a populated ParameterSet gains and loses channels and modules. A channel is known by
 * a marker parameter at its prefix and by the uid of its tree node: addChannel returns that uid,
 * and the delete calls take it. The tests follow the choice of prefix, the access level needed,
 * the parameters and nodes that come and go, and the selectors that are reset when their target is
 * deleted. The access level sits in a shared instance, so the fixture sets it for each test and
 * clears it afterwards. Several calls return 0 for more than one reason, which is why the tests
 * also look at the parameters.
 */
#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/UserFunctions.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

using Kivo::PId;

namespace {

// A marker's presence at a prefix is enough for that prefix to count as taken. The prefix tests
// therefore add bare markers instead of building whole channels.
constexpr uint32_t motionMarker = 0x80002B;
constexpr uint32_t triggerAngleMarker = 0x800035;
constexpr uint32_t positionMarker = 0x800036;

PId stored(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, false);
}

// A failed ASSERT leaves this helper but not the test that called it; the prefix is streamed so
// that the failure can be placed.
void addMarkers(Kivo::ParameterSet& set, uint32_t marker, std::initializer_list<int> prefixes)
{
    for (int prefix : prefixes)
        ASSERT_TRUE(set.addParameterById(stored(marker, uint8_t(prefix)))) << prefix;
}

// The sample chair's program (a motion, a position, a chair angle and a
// trigger angle at prefix 1), its user at the OEM level.
class Channels : public ::testing::Test
{
protected:
    // The set below is a member with an initialiser, so it is populated before this body sets the
    // level.
    Channels() { userLevel(Enums::AccessLevel_OEM); }
    // The instance outlives the fixture, so a level left in place would carry over into later
    // tests.
    ~Channels() override { AccessLevels::instance()->clearKeyAccessLevel(); }
    // The check stands here because gtest's fatal assertions cannot be used in a constructor.
    void SetUp() override { ASSERT_TRUE(set); }

    static void userLevel(int level) { AccessLevels::instance()->setKeyAccessLevel(level); }
    std::optional<unsigned> next(CommonDefs::AddRemoveChannelType type) const
    {
        return set->getNextChannelPrefix(type);
    }
    // The tree node of the channel whose marker is at the prefix.
    unsigned channelUid(uint32_t marker, uint8_t prefix) const
    {
        // Climbs from the marker's node to the nearest motion or position node. The result is 0
        // when the parameter is missing, when it is not shown in the tree, or when the climb runs
        // past the root. Channels of other kinds are not recognised.
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(stored(marker, prefix));
        const Kivo::TreeNodeSource* node = parameter ? parameter->treeNodeSource() : nullptr;
        while (node && node->data() && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Motion
               && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Position)
            node = node->parent();
        return node ? node->uid() : 0;
    }
    // The module node that shows the parameter.
    unsigned moduleUid(PId id) const
    {
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(id);
        const Kivo::TreeNodeSource* node = parameter ? parameter->treeNodeSource() : nullptr;
        while (node && node->data() && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Module)
            node = node->parent();
        // A climb that ends without a module node gives 0, so a parameter outside the modules
        // cannot pass for one inside.
        return node && node->data() ? node->uid() : 0;
    }

    std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
};

} // namespace

TEST_F(Channels, NextPrefixIsTheSmallestFreeOneWithinTheSharedBudget)
{
    // With the sample's own motion at 1, the taken prefixes are 1, 2 and 4, so 3 is the smallest
    // free one. Positions are numbered apart from motions: just 1 is taken, so 2 is next.
    addMarkers(*set, motionMarker, {2, 4});
    EXPECT_EQ(next(CommonDefs::Motion), 3u);
    EXPECT_EQ(next(CommonDefs::Position), 2u);
    EXPECT_FALSE(next(CommonDefs::AddRemoveChannelType(4)));
    // Ten motions and five positions leave room; a sixth position fills the 16.
    addMarkers(*set, motionMarker, {3, 5, 6, 7, 8, 9, 10});
    addMarkers(*set, positionMarker, {2, 3, 4, 5});
    EXPECT_EQ(next(CommonDefs::Position), 6u);
    // Placed at 9 although 6 is free. Ten motions and six positions now make 16, so the refusals
    // below come from the shared count and not from a lack of free prefixes.
    addMarkers(*set, positionMarker, {9});
    EXPECT_FALSE(next(CommonDefs::Position));
    EXPECT_FALSE(next(CommonDefs::Motion));
}

TEST(ChannelPrefixes, TheTriggerAngleNapiVersionSetsTheLimit)
{
    using KivoTest::tableOf;
    const KivoComms::Blobs::NapiData core{KivoComms::Blobs::NapiName(1), 3};
    // The two versions agree up to the seventh trigger angle. After that version 1 offers nothing,
    // while version 2 offers prefix 8.
    const struct
    {
        uint8_t version;
        std::optional<unsigned> afterSeven;
    } cases[] = {{1, std::nullopt}, {2, 8u}};
    for (const auto& c : cases) {
        const auto set = Kivo::ParameterSet::create(tableOf({{core, {KivoComms::Blobs::NapiName(27), c.version}}}));
        ASSERT_TRUE(set);
        addMarkers(*set, triggerAngleMarker, {1, 2, 3, 4, 5, 6});
        EXPECT_EQ(set->getNextChannelPrefix(CommonDefs::TriggerAngle), 7u) << int(c.version);
        addMarkers(*set, triggerAngleMarker, {7});
        EXPECT_EQ(set->getNextChannelPrefix(CommonDefs::TriggerAngle), c.afterSeven) << int(c.version);
    }
    // Without NAPI 27 there is no prefix to offer even though no trigger angle exists yet.
    const auto without = Kivo::ParameterSet::create(tableOf({{core}}));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->getNextChannelPrefix(CommonDefs::TriggerAngle));
}

TEST_F(Channels, AddingMakesTheChannelsParametersAndNode)
{
    QSignalSpy summary(set.get(), &Kivo::ParameterSet::configSummaryChanged);
    // The sample holds a motion at prefix 1, so the new one takes prefix 2, and that is where its
    // parameters are looked up below.
    const unsigned uid = set->addChannel(CommonDefs::Motion, 0);
    ASSERT_NE(uid, 0u);
    EXPECT_TRUE(set->treeSource()->nodeByUid(uid));
    for (const PId id : {stored(motionMarker, 2), stored(733, 2), stored(743, 2), PId(100085, 2, true)})
        EXPECT_TRUE(set->findParameter(id)) << id.baseId();
    EXPECT_EQ(channelUid(motionMarker, 2), uid);
    EXPECT_EQ(next(CommonDefs::Motion), 3u);
    // One signal for the whole channel, however many parameters it brought.
    EXPECT_EQ(summary.count(), 1);
}

TEST_F(Channels, AddingAndDeletingNeedTheKindsLevel)
{
    // Position is open to a dealer but not at the factory level, and motion is refused to a dealer
    // but open at OEM. The two angle kinds appear here with a refusal only.
    const struct
    {
        int level;
        CommonDefs::AddRemoveChannelType type;
        bool allowed;
    } cases[] = {
        {Enums::AccessLevel_Dealer, CommonDefs::Motion, false},
        {Enums::AccessLevel_Dealer, CommonDefs::ChairAngle, false},
        {Enums::AccessLevel_Dealer, CommonDefs::TriggerAngle, false},
        {Enums::AccessLevel_Factory, CommonDefs::Position, false},
        {Enums::AccessLevel_Dealer, CommonDefs::Position, true},
        {Enums::AccessLevel_OEM, CommonDefs::Motion, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " type " << c.type);
        // A new set for each row, so that a channel added in one row cannot change the prefixes or
        // the parameter count seen by the next.
        const auto fresh = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
        userLevel(c.level);
        const std::size_t before = fresh->parameters().size();
        const unsigned uid = fresh->addChannel(c.type, 0);
        EXPECT_EQ(uid != 0, c.allowed);
        // A refused add must leave nothing half made, so the number of parameters has to be the
        // same as before.
        if (!c.allowed) {
            EXPECT_EQ(fresh->parameters().size(), before);
        }
    }
    // Deleting: a motion needs OEM.
    userLevel(Enums::AccessLevel_OEM);
    // The second motion is added while the level still allows it, so the refusal that follows is
    // due to the level and not to a missing channel.
    ASSERT_NE(set->addChannel(CommonDefs::Motion, 0), 0u);
    userLevel(Enums::AccessLevel_Dealer);
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, channelUid(motionMarker, 2)), 0u);
    // This is the real proof of the refusal: deleteChannel also returns 0 after a successful
    // delete that leaves nothing to select.
    EXPECT_TRUE(set->findParameter(stored(motionMarker, 2)));
}

TEST_F(Channels, ADealerDeletesAPositionOnlyWithItsFlagSet)
{
    userLevel(Enums::AccessLevel_Dealer);
    const unsigned uid = channelUid(positionMarker, 1);
    ASSERT_NE(uid, 0u);
    EXPECT_FALSE(set->positionFlagSet(uid));
    EXPECT_EQ(set->deleteChannel(CommonDefs::Position, uid), 0u);
    EXPECT_TRUE(set->findParameter(stored(positionMarker, 1)));
    // Parameter 1103 at the position's own prefix holds the flag; raw value 1 sets it, and the
    // same delete that was refused above then goes through.
    set->findParameter(stored(1103, 1))->setWordValue(Kivo::ScalarValue::fromRaw(1));
    EXPECT_TRUE(set->positionFlagSet(uid));
    set->deleteChannel(CommonDefs::Position, uid);
    EXPECT_FALSE(set->findParameter(stored(positionMarker, 1)));
}

TEST_F(Channels, DeletingAMotionResetsTheSelectorsThatNameIt)
{
    ASSERT_NE(set->addChannel(CommonDefs::Motion, 0), 0u);
    ASSERT_NE(set->addChannel(CommonDefs::Motion, 0), 0u);
    const auto at1 = [this](uint32_t id) { return set->findParameter(stored(id, 1)); };
    // Three selectors for three cases: 739 names motion 3, which will be deleted, 740 names a
    // position with the same number, and 741 names motion 2, which stays.
    at1(739)->setWordValue(Kivo::ScalarValue::fromRaw(3));
    at1(740)->setWordValue(Kivo::ScalarValue::fromRaw(35)); // position 3
    at1(741)->setWordValue(Kivo::ScalarValue::fromRaw(2));
    // Looked up before the delete, as the uid that the delete is expected to return.
    const unsigned motion2 = channelUid(motionMarker, 2);

    // The last channel: the new last one is selected.
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, channelUid(motionMarker, 3)), motion2);
    // 255 is what the selector holds once its motion is gone. The other two keep 35 and 2, so the
    // reset goes by kind and number together.
    EXPECT_EQ(at1(739)->wordValue().toUInt(), 255u);
    EXPECT_EQ(at1(740)->wordValue().toUInt(), 35u);
    EXPECT_EQ(at1(741)->wordValue().toUInt(), 2u);
    EXPECT_FALSE(set->findParameter(stored(733, 3)));
    EXPECT_FALSE(set->findParameter(stored(motionMarker, 3)));
    // Bit 1 is the modified state: deleting a channel leaves the set with changes.
    EXPECT_TRUE(set->state() & 1u);
    EXPECT_EQ(next(CommonDefs::Motion), 3u);
}

TEST_F(Channels, DeletingSelectsTheNextSibling)
{
    ASSERT_NE(set->addChannel(CommonDefs::Motion, 0), 0u);
    const unsigned motion2 = channelUid(motionMarker, 2);
    // With motions 1 and 2 present, deleting the first selects the one after it, whereas deleting
    // the last one selects the one before.
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, channelUid(motionMarker, 1)), motion2);
    // The only one left: nothing to select.
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, motion2), 0u);
    EXPECT_EQ(next(CommonDefs::Motion), 1u);
}

TEST_F(Channels, DeletingRefusesWhatItCannotDelete)
{
    const unsigned motion = channelUid(motionMarker, 1);
    // The module marker value gives 1, while uid 0 and the unknown type 4 give 0. None of these
    // calls deletes anything, so a result other than 0 does not by itself mean that something was
    // deleted.
    EXPECT_EQ(set->deleteChannel(CommonDefs::LAST_CHANNEL_FIRST_MODULE, motion), 1u);
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, 0), 0u);
    EXPECT_EQ(set->deleteChannel(4, motion), 0u);
    EXPECT_EQ(set->deleteModuleChannel(CommonDefs::LAST_CHANNEL_FIRST_MODULE, 0, motion), 1u);
    EXPECT_TRUE(set->findParameter(stored(motionMarker, 1)));
}

TEST_F(Channels, ModulesAreAddedAndDeletedWholeAndAnUnknownOneIsLeftAlone)
{
    // Every parameter of the set, counted by full id: a parameter shown twice
    // is edited in one place and written from the other.
    const auto allIds = [this] {
        // A multiset, because a plain set would hide a parameter that is held twice. The helper
        // below finds such doubles by comparing the two sizes.
        std::multiset<PId> ids;
        for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters())
            ids.insert(parameter->pid());
        return ids;
    };
    const auto heldOnce = [](const std::multiset<PId>& ids) {
        return std::set<PId>(ids.begin(), ids.end()).size() == ids.size();
    };
    const auto held = [this](PId id) { return bool(set->findParameter(id)); };
    // The sample chair reports the first control-I/O module on key 0 with its
    // channel at prefix 1 only; the module's second channel is at prefix 2.
    const std::multiset<PId> reported = allIds();
    ASSERT_TRUE(heldOnce(reported));
    // These two checks fix the starting point: channel 1 is reported and channel 2 is missing, so
    // the add has a gap to fill.
    ASSERT_TRUE(held(stored(400, 1)));
    ASSERT_FALSE(held(stored(400, 2)));

    // An unlisted key adds nothing; the listed one adds the missing channel
    // and leaves the reported one as it is.
    EXPECT_EQ(set->addChannel(CommonDefs::ZOR7xxModule, 7), 0u);
    const unsigned uid = set->addChannel(CommonDefs::ZOR7xxModule, 0);
    ASSERT_NE(uid, 0u);
    const std::multiset<PId> completed = allIds();
    EXPECT_TRUE(heldOnce(completed));
    // std::includes needs sorted ranges, which a multiset gives, and it also respects how often an
    // id occurs.
    EXPECT_TRUE(std::includes(completed.begin(), completed.end(), reported.begin(), reported.end()));
    // 400 at prefix 1 was there before the add, so a count of 1 shows that it was not added a
    // second time.
    for (uint32_t id : {163u, 164u, 400u, 415u}) {
        EXPECT_EQ(completed.count(stored(id, 1)), 1u) << id;
        EXPECT_EQ(completed.count(stored(id, 2)), 1u) << id;
    }
    // With all its channels there, the module adds nothing.
    EXPECT_EQ(set->addChannel(CommonDefs::ZOR7xxModule, 0), 0u);
    EXPECT_EQ(allIds(), completed);

    // Inputs that name the module's channels 1 and 2, and one that names channel 5.
    const auto input = [this](uint32_t id) { return set->findParameter(stored(id, 1)); };
    input(1001)->setWordValue(Kivo::ScalarValue::fromRaw(1));
    input(1004)->setWordValue(Kivo::ScalarValue::fromRaw(2));
    input(1010)->setWordValue(Kivo::ScalarValue::fromRaw(5));

    // A key the metadata does not list: the node and the parameters stay.
    EXPECT_EQ(set->deleteModuleChannel(CommonDefs::ZOR7xxModule, 7, uid), 0u);
    EXPECT_TRUE(set->treeSource()->nodeByUid(uid));
    EXPECT_EQ(allIds(), completed);
    EXPECT_EQ(input(1001)->wordValue().toUInt(), 1u);

    // The utility function keeps its settings (400..415) on the channel at
    // prefix 1: while it is listed the module stays, whole.
    EXPECT_EQ(set->functionsWithSettingsOnModule(CommonDefs::ZOR7xxModule, 0).size(), 1);
    EXPECT_EQ(set->deleteModuleChannel(CommonDefs::ZOR7xxModule, 0, uid), 0u);
    EXPECT_TRUE(set->treeSource()->nodeByUid(uid));
    EXPECT_EQ(allIds(), completed);
    // With the utility function gone, nothing keeps settings on the module any more, and the
    // delete that was refused above can go ahead.
    ASSERT_TRUE(KivoTest::deleteUserFunction(*set, Enums::Purpose_Utility, 1));
    EXPECT_TRUE(set->functionsWithSettingsOnModule(CommonDefs::ZOR7xxModule, 0).isEmpty());

    // Deleted, the module takes both channels with it.
    set->deleteModuleChannel(CommonDefs::ZOR7xxModule, 0, uid);
    EXPECT_FALSE(set->treeSource()->nodeByUid(uid));
    for (uint8_t prefix : {1, 2}) {
        for (uint32_t id : {163u, 164u, 400u, 415u})
            EXPECT_FALSE(held(stored(id, prefix))) << id << " at " << int(prefix);
    }
    // The inputs that named channels 1 and 2 fall back to their metadata default. The one naming
    // channel 5 keeps its value, since that channel is not part of this module.
    EXPECT_EQ(input(1001)->wordValue(), input(1001)->metaData().defaultValue);
    EXPECT_EQ(input(1004)->wordValue(), input(1004)->metaData().defaultValue);
    EXPECT_EQ(input(1010)->wordValue().toUInt(), 5u);

    // Added again, it brings each of its parameters once, shown in its node.
    const unsigned again = set->addChannel(CommonDefs::ZOR7xxModule, 0);
    ASSERT_NE(again, 0u);
    const std::multiset<PId> readded = allIds();
    EXPECT_TRUE(heldOnce(readded));
    for (uint8_t prefix : {1, 2}) {
        for (uint32_t id : {163u, 164u, 400u, 415u}) {
            // A count of 1 rules out leftovers from the first time, and the module uid shows that
            // the parameters hang under the new node rather than nowhere.
            EXPECT_EQ(readded.count(stored(id, prefix)), 1u) << id << " at " << int(prefix);
            EXPECT_EQ(moduleUid(stored(id, prefix)), again) << id << " at " << int(prefix);
        }
    }
}

TEST_F(Channels, OnlyModulesThatAreNotFittedAreOffered)
{
    const auto offered = [this] {
        std::set<std::pair<uint32_t, int32_t>> modules;
        // Reduced to display name id and key, since the same module type can occur under several
        // keys.
        for (const KivoQDX::AddableModule& module : set->addableModules())
            modules.emplace(module.moduleDisplayNameId, module.moduleKey);
        return modules;
    };
    // The first control-I/O module is fitted (its channel at prefix 1); the
    // second one is not.
    std::set<std::pair<uint32_t, int32_t>> modules = offered();
    EXPECT_EQ(modules.count({CommonDefs::ZOR7xxModule, 0}), 0u);
    EXPECT_EQ(modules.count({CommonDefs::ZOR8xxModule, 0}), 1u);

    const unsigned uid = set->addChannel(CommonDefs::ZOR8xxModule, 0);
    ASSERT_NE(uid, 0u);
    modules = offered();
    EXPECT_EQ(modules.count({CommonDefs::ZOR8xxModule, 0}), 0u);
    // Adding takes the module off the offer and deleting puts it back, so the list follows what
    // the set holds now.
    set->deleteModuleChannel(CommonDefs::ZOR8xxModule, 0, uid);
    EXPECT_EQ(offered().count({CommonDefs::ZOR8xxModule, 0}), 1u);

    // Below a module's level nothing of it is offered.
    userLevel(Enums::AccessLevel_Dealer);
    // The set was not built again after the level changed, so the level is looked at when the list
    // is asked for.
    EXPECT_TRUE(offered().empty());
}

TEST_F(Channels, ANewControlIoChannelGetsItsSwitchAndInputType)
{
    // The 6.0 release's control-I/O NAPI (7 version 5) gives the module's inputs a port mode.
    const auto older = KivoTest::populatedSet(Kivo::Napis::makeNapiTable(1, {3}));
    ASSERT_TRUE(older);
    ASSERT_NE(older->addChannel(CommonDefs::ZOR7xxModule, 0), 0u);
    // Counts the port modes visited. Without it the loop would also pass when no port mode exists
    // at all.
    std::size_t shown = 0;
    for (const std::shared_ptr<Kivo::Parameter>& portMode : older->parametersForVirtualBaseId(2)) {
        const uint8_t prefix = portMode->pid().prefix();
        ++shown;
        const auto advanced = older->findParameter(PId(100075, prefix, true));
        ASSERT_TRUE(advanced) << int(prefix);
        // Being in the set is not enough: the advanced settings must also have a place in the
        // tree, as the settle time is compared with that node below.
        EXPECT_TRUE(advanced->treeNodeSource()) << int(prefix);
        EXPECT_TRUE(older->findParameter(PId(100036, prefix, true))) << int(prefix);
        // The settle time sits under the channel's advanced settings.
        if (const auto settle = older->findParameter(PId(163, prefix, false)); settle && settle->treeNodeSource()) {
            // Checked where the settle time exists and is shown; a channel without a visible one
            // is passed over, not failed.
            EXPECT_EQ(settle->treeNodeSource()->parent(), advanced->treeNodeSource()) << int(prefix);
        }
    }
    // At least two, so that both channels of the module went through the checks above.
    EXPECT_GE(shown, 2u);
}
