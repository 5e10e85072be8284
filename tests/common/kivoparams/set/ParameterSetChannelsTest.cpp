#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>

using Kivo::PId;

namespace {

constexpr uint32_t motionMarker = 0x80002B;
constexpr uint32_t triggerAngleMarker = 0x800035;
constexpr uint32_t positionMarker = 0x800036;

PId stored(uint32_t id, uint8_t prefix)
{
    return PId(id, prefix, false);
}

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
    Channels() { userLevel(Enums::AccessLevel_OEM); }
    ~Channels() override { AccessLevels::instance()->clearKeyAccessLevel(); }
    void SetUp() override { ASSERT_TRUE(set); }

    static void userLevel(int level) { AccessLevels::instance()->setKeyAccessLevel(level); }
    std::optional<unsigned> next(CommonDefs::AddRemoveChannelType type) const
    {
        return set->getNextChannelPrefix(type);
    }
    // The tree node of the channel whose marker is at the prefix.
    unsigned channelUid(uint32_t marker, uint8_t prefix) const
    {
        const std::shared_ptr<Kivo::Parameter> parameter = set->findParameter(stored(marker, prefix));
        const Kivo::TreeNodeSource* node = parameter ? parameter->treeNodeSource() : nullptr;
        while (node && node->data() && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Motion
               && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Position)
            node = node->parent();
        return node ? node->uid() : 0;
    }

    std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
};

} // namespace

TEST_F(Channels, NextPrefixIsTheSmallestFreeOneWithinTheSharedBudget)
{
    addMarkers(*set, motionMarker, {2, 4});
    EXPECT_EQ(next(CommonDefs::Motion), 3u);
    EXPECT_EQ(next(CommonDefs::Position), 2u);
    EXPECT_FALSE(next(CommonDefs::AddRemoveChannelType(4)));
    // Ten motions and five positions leave room; a sixth position fills the 16.
    addMarkers(*set, motionMarker, {3, 5, 6, 7, 8, 9, 10});
    addMarkers(*set, positionMarker, {2, 3, 4, 5});
    EXPECT_EQ(next(CommonDefs::Position), 6u);
    addMarkers(*set, positionMarker, {9});
    EXPECT_FALSE(next(CommonDefs::Position));
    EXPECT_FALSE(next(CommonDefs::Motion));
}

TEST(ChannelPrefixes, TheTriggerAngleNapiVersionSetsTheLimit)
{
    using KivoTest::tableOf;
    const KivoComms::Blobs::NapiData core{KivoComms::Blobs::NapiName(1), 3};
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
    const auto without = Kivo::ParameterSet::create(tableOf({{core}}));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->getNextChannelPrefix(CommonDefs::TriggerAngle));
}

TEST_F(Channels, AddingMakesTheChannelsParametersAndNode)
{
    QSignalSpy summary(set.get(), &Kivo::ParameterSet::configSummaryChanged);
    const unsigned uid = set->addChannel(CommonDefs::Motion, 0);
    ASSERT_NE(uid, 0u);
    EXPECT_TRUE(set->treeSource()->nodeByUid(uid));
    for (const PId id : {stored(motionMarker, 2), stored(733, 2), stored(743, 2), PId(100085, 2, true)})
        EXPECT_TRUE(set->findParameter(id)) << id.baseId();
    EXPECT_EQ(channelUid(motionMarker, 2), uid);
    EXPECT_EQ(next(CommonDefs::Motion), 3u);
    EXPECT_EQ(summary.count(), 1);
}

TEST_F(Channels, AddingAndDeletingNeedTheKindsLevel)
{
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
        const auto fresh = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
        userLevel(c.level);
        const std::size_t before = fresh->parameters().size();
        const unsigned uid = fresh->addChannel(c.type, 0);
        EXPECT_EQ(uid != 0, c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(fresh->parameters().size(), before);
        }
    }
    // Deleting: a motion needs OEM.
    userLevel(Enums::AccessLevel_OEM);
    ASSERT_NE(set->addChannel(CommonDefs::Motion, 0), 0u);
    userLevel(Enums::AccessLevel_Dealer);
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, channelUid(motionMarker, 2)), 0u);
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
    at1(739)->setWordValue(Kivo::ScalarValue::fromRaw(3));
    at1(740)->setWordValue(Kivo::ScalarValue::fromRaw(35)); // position 3
    at1(741)->setWordValue(Kivo::ScalarValue::fromRaw(2));
    const unsigned motion2 = channelUid(motionMarker, 2);

    // The last channel: the new last one is selected.
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, channelUid(motionMarker, 3)), motion2);
    EXPECT_EQ(at1(739)->wordValue().toUInt(), 255u);
    EXPECT_EQ(at1(740)->wordValue().toUInt(), 35u);
    EXPECT_EQ(at1(741)->wordValue().toUInt(), 2u);
    EXPECT_FALSE(set->findParameter(stored(733, 3)));
    EXPECT_FALSE(set->findParameter(stored(motionMarker, 3)));
    EXPECT_TRUE(set->state() & 1u);
    EXPECT_EQ(next(CommonDefs::Motion), 3u);
}

TEST_F(Channels, DeletingSelectsTheNextSibling)
{
    ASSERT_NE(set->addChannel(CommonDefs::Motion, 0), 0u);
    const unsigned motion2 = channelUid(motionMarker, 2);
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, channelUid(motionMarker, 1)), motion2);
    // The only one left: nothing to select.
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, motion2), 0u);
    EXPECT_EQ(next(CommonDefs::Motion), 1u);
}

TEST_F(Channels, DeletingRefusesWhatItCannotDelete)
{
    const unsigned motion = channelUid(motionMarker, 1);
    EXPECT_EQ(set->deleteChannel(CommonDefs::LAST_CHANNEL_FIRST_MODULE, motion), 1u);
    EXPECT_EQ(set->deleteChannel(CommonDefs::Motion, 0), 0u);
    EXPECT_EQ(set->deleteChannel(4, motion), 0u);
    EXPECT_EQ(set->deleteModuleChannel(CommonDefs::LAST_CHANNEL_FIRST_MODULE, 0, motion), 1u);
    EXPECT_TRUE(set->findParameter(stored(motionMarker, 1)));
}

TEST_F(Channels, ModulesAreAddedAndDeletedWholeAndAnUnknownOneIsLeftAlone)
{
    // The first control-I/O module on key 0 brings the channels at prefixes 1 and 2.
    EXPECT_EQ(set->addChannel(CommonDefs::ZOR7xxModule, 7), 0u);
    const unsigned uid = set->addChannel(CommonDefs::ZOR7xxModule, 0);
    ASSERT_NE(uid, 0u);
    // The remote's input response time (212) sits on the page too, but in the
    // remote's own NAPI: the module neither brings nor takes it.
    const auto channelParameters = [this] {
        std::size_t count = 0;
        for (const std::shared_ptr<Kivo::Parameter>& parameter : set->parameters())
            count += parameter->metaProfile() && parameter->metaProfile()->profileId == 417990
                     && parameter->pid().prefix() <= 2 && parameter->pid().baseId() != 212;
        return count;
    };
    const std::size_t added = channelParameters();
    ASSERT_GT(added, 0u);
    // Inputs that name the module's channels 1 and 2, and one that names channel 5.
    const auto input = [this](uint32_t id) { return set->findParameter(stored(id, 1)); };
    input(1001)->setWordValue(Kivo::ScalarValue::fromRaw(1));
    input(1004)->setWordValue(Kivo::ScalarValue::fromRaw(2));
    input(1010)->setWordValue(Kivo::ScalarValue::fromRaw(5));

    // A key the metadata does not list: the node and the parameters stay.
    EXPECT_EQ(set->deleteModuleChannel(CommonDefs::ZOR7xxModule, 7, uid), 0u);
    EXPECT_TRUE(set->treeSource()->nodeByUid(uid));
    EXPECT_EQ(channelParameters(), added);

    EXPECT_EQ(input(1001)->wordValue().toUInt(), 1u);

    set->deleteModuleChannel(CommonDefs::ZOR7xxModule, 0, uid);
    EXPECT_FALSE(set->treeSource()->nodeByUid(uid));
    EXPECT_EQ(channelParameters(), 0u);
    EXPECT_EQ(input(1001)->wordValue(), input(1001)->metaData().defaultValue);
    EXPECT_EQ(input(1004)->wordValue(), input(1004)->metaData().defaultValue);
    EXPECT_EQ(input(1010)->wordValue().toUInt(), 5u);
}

TEST_F(Channels, ANewControlIoChannelGetsItsSwitchAndInputType)
{
    // The 6.0 release's control-I/O NAPI (7 version 5) gives the module's inputs a port mode.
    const auto older = KivoTest::populatedSet(Kivo::Napis::makeNapiTable(1, {3}));
    ASSERT_TRUE(older);
    ASSERT_NE(older->addChannel(CommonDefs::ZOR7xxModule, 0), 0u);
    std::size_t shown = 0;
    for (const std::shared_ptr<Kivo::Parameter>& portMode : older->parametersForVirtualBaseId(2)) {
        const uint8_t prefix = portMode->pid().prefix();
        ++shown;
        const auto advanced = older->findParameter(PId(100075, prefix, true));
        ASSERT_TRUE(advanced) << int(prefix);
        EXPECT_TRUE(advanced->treeNodeSource()) << int(prefix);
        EXPECT_TRUE(older->findParameter(PId(100036, prefix, true))) << int(prefix);
        // The settle time sits under the channel's advanced settings.
        if (const auto settle = older->findParameter(PId(163, prefix, false)); settle && settle->treeNodeSource()) {
            EXPECT_EQ(settle->treeNodeSource()->parent(), advanced->treeNodeSource()) << int(prefix);
        }
    }
    EXPECT_GE(shown, 2u);
}
