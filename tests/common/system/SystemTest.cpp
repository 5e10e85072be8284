/*
 * Pins down what a system promises to its users: name and path, parameter sets, logs, nodes, chair
 * configurations and copying. Signals are counted with QSignalSpy, so a repeated signal fails as a
 * missing one does. The two places for a set depend on each other: installing a set drops the
 * invalid one, and setting an invalid one removes the installed one. One test changes the node
 * list on an engine thread while it is being read; the others work on a single thread. Small
 * helpers build nodes, log entries and errors that the tests tell apart by id or code.
 */
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "tests/common/kivoparams/set/SetTestSupport.h"
#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <QSignalSpy>

#include <atomic>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

using Kivo::ChairConfigSlot;
using Kivo::Node;
using Kivo::ParameterSet;
using Kivo::System;
using Kivo::WriteCompatibility;
using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoTest::napi;

namespace {

// The second argument is derived from the id, so nodes with different ids are also different
// modules when they are compared by identity.
std::shared_ptr<Node> nodeWithNapis(uint8_t id, uint16_t variant, std::vector<NapiData> napis)
{
    auto node = KivoTest::node(id, 1000u + id, variant);
    node->setNapiData(std::make_shared<const Kivo::NodeNapis>(Kivo::NodeNapis{std::move(napis)}));
    return node;
}

std::shared_ptr<Kivo::SystemLog> logEntry(uint8_t code, int sortOrder)
{
    Kivo::EventLogRecord record;
    record.code = code;
    record.hardwareVariant = 60;
    return std::make_shared<Kivo::SystemLog>(std::move(record), sortOrder);
}

// The address is what ties an error to a node when a system is copied: address 1 finds node 1, and
// an address without a node leaves the error without one.
std::shared_ptr<Kivo::ActiveError> activeError(uint8_t code, uint8_t address)
{
    Kivo::ActiveErrorRecord record;
    record.code = code;
    record.subcode = 2;
    record.nodeAddress = address;
    return std::make_shared<Kivo::ActiveError>(record, nullptr);
}

// The set's parameter 54 on prefix 1, holding raw (no value when empty).
void addParameter54(ParameterSet& set, std::optional<int32_t> raw)
{
    // Takes sample definition 10 as a template, gives it the id 54 and turns profiles off. The
    // definition goes into this set's own store, so each set that needs parameter 54 has to be
    // passed through here.
    Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
    definition.id = 54;
    definition.profiled = false;
    definition.profileId = 0;
    auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set.store(), definition);
    set.store().appendMetaParameter(meta);
    const auto parameter = KivoTest::makeTestParameter(meta, 1);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(set.add(parameter));
    if (raw)
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(*raw));
}

// Every node of the subtree, depth first.
void collectNodes(const Kivo::TreeNodeSource* node, std::vector<const Kivo::TreeNodeSource*>& nodes)
{
    nodes.push_back(node);
    for (const auto& child : node->children())
        collectNodes(child.get(), nodes);
}

class SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(KivoTest::sampleQdx().isOpen()); }
    // Each test gets a new fixture and with it a new system, so no state is carried from one test
    // to the next.
    std::shared_ptr<System> system = System::create();
};

} // namespace

TEST_F(SystemTest, ANewSystemIsAnEmptyFileDocument)
{
    const std::shared_ptr<System> other = System::create();
    EXPECT_GT(system->handle(), 0u);
    EXPECT_NE(system->handle(), other->handle());
    EXPECT_TRUE(system->isFile());
    EXPECT_TRUE(system->name().isEmpty());
    EXPECT_TRUE(system->path().isEmpty());
    EXPECT_FALSE(system->readAttempted());
    EXPECT_EQ(system->systemKind(), CommonDefs::UnknownSystem);
    EXPECT_FALSE(system->isDirty());
    // 2 is also the answer for a set that has no parameter 54.
    EXPECT_EQ(system->parameter54State(), 2);
    EXPECT_TRUE(system->systemName().isEmpty());
    EXPECT_EQ(system->featureVersion()->joystickShapingFeatureVersion(), -1);
    EXPECT_FALSE(system->parameterSet());
    // Sizes are unsigned and can't cancel each other out, so a sum of zero means that every one of
    // these lists is empty.
    EXPECT_EQ(system->nodes()->size() + system->statistics()->size() + system->errorLog()->size()
                  + system->eventLog()->size() + system->configurationLog()->size() + system->activeErrors()->size()
                  + system->events()->size() + system->chairConfigs()->size(),
              0u);
}

TEST_F(SystemTest, NamesFollowFileOrChair)
{
    QSignalSpy names(system.get(), &System::nameChanged);
    system->setPath(QStringLiteral("/tmp/folder/chair one.kci"));
    // The name of a file system is the last part of its path, with the extension.
    EXPECT_EQ(system->name(), QStringLiteral("chair one.kci"));
    EXPECT_EQ(system->path(), QStringLiteral("/tmp/folder/chair one.kci"));
    system->setRemoteChair(QStringLiteral("02:11:22:33:44:55"), QStringLiteral("Chair A"));
    EXPECT_FALSE(system->isFile());
    EXPECT_EQ(system->name(), QStringLiteral("Chair A"));
    // Becoming a remote chair clears the path, so a system never names a file and a chair at once.
    EXPECT_TRUE(system->path().isEmpty());
    EXPECT_EQ(names.count(), 1);

    QSignalSpy read(system.get(), &System::readAttemptedChanged);
    QSignalSpy kind(system.get(), &System::systemKindChanged);
    system->setReadAttempted();
    // Setting the same value again must stay silent, for the kind below as well: two calls each,
    // one signal each.
    system->setReadAttempted();
    system->setSystemKind(CommonDefs::ZephraSystem);
    system->setSystemKind(CommonDefs::ZephraSystem);
    EXPECT_EQ(read.count(), 1);
    EXPECT_EQ(kind.count(), 1);
    EXPECT_TRUE(system->readAttempted());
}

TEST_F(SystemTest, InstallingASetSignalsOnceAndFollowsItsModifiedBit)
{
    const std::shared_ptr<ParameterSet> set = KivoTest::vosk2Set();
    const std::shared_ptr<ParameterSet> kept = KivoTest::vosk2Set();
    ASSERT_TRUE(set && kept);
    // Modified before it is installed, so the installation itself has to make the system dirty.
    set->setModified(true);
    system->setInvalidParameterSet(kept);
    ASSERT_EQ(system->invalidParameterSet(), kept);

    QSignalSpy changed(system.get(), &System::parameterSetChanged);
    QSignalSpy dirty(system.get(), &System::dirtyChanged);
    QSignalSpy names(system.get(), &System::nameChanged);
    system->setParameterSet(set);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(system->parameterSet(), set);
    // Installing a set discards the one kept aside as invalid.
    EXPECT_FALSE(system->invalidParameterSet());
    EXPECT_EQ(system->treeSource(), set->treeSource());
    EXPECT_TRUE(system->isDirty());
    EXPECT_EQ(dirty.count(), 1);
    EXPECT_EQ(names.count(), 1);
    // The set sees the system as its owner.
    ASSERT_TRUE(set->validationSystem());
    const auto facts = set->validationSystem()->nodes();
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->empty());

    // Installing the set that is already there changes nothing and sends no signal.
    system->setParameterSet(set);
    EXPECT_EQ(changed.count(), 1);

    set->setModified(false);
    EXPECT_FALSE(system->isDirty());
    // The second signal comes from the set alone: the system follows the modified bit without
    // being told.
    EXPECT_EQ(dirty.count(), 2);

    // The same set with a kept-aside one: nothing happens, the kept one stays.
    system->setInvalidParameterSet(kept);
    // Keeping a set aside removes the installed one and also cuts that set's link back to the
    // system.
    EXPECT_FALSE(system->parameterSet());
    EXPECT_FALSE(set->validationSystem());
    // The installed set is null already, so this counts as the same set and must not clear the
    // invalid one, unlike the installation of a new set above.
    system->setParameterSet(nullptr);
    EXPECT_EQ(system->invalidParameterSet(), kept);
    // A removed set no longer drives dirty.
    set->setModified(true);
    EXPECT_FALSE(system->isDirty());
}

TEST_F(SystemTest, AnInvalidSetGivesATreeWithoutParametersAndOneSignal)
{
    const std::shared_ptr<ParameterSet> set = KivoTest::vosk2Set();
    const std::shared_ptr<ParameterSet> bad = KivoTest::vosk2Set();
    ASSERT_TRUE(set && bad);
    // Gives the set a real parameter, so a tree without parameter nodes can't be explained by an
    // empty set.
    ASSERT_TRUE(bad->add(KivoTest::parameterOf(*bad, 10, 1)));
    system->setParameterSet(set);
    // Holding the old tree keeps its address in use, which makes the comparison of pointers below
    // reliable.
    const std::shared_ptr<Kivo::TreeSource> before = system->treeSource();

    QSignalSpy changed(system.get(), &System::parameterSetChanged);
    system->setInvalidParameterSet(bad);
    // Two things change, the installed set goes and the invalid one comes, but listeners hear of
    // it once.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(system->parameterSet());
    EXPECT_EQ(system->invalidParameterSet(), bad);
    ASSERT_TRUE(system->treeSource());
    EXPECT_NE(system->treeSource(), before);
    // A tree built from no parameters: its menus, and not one parameter node.
    const Kivo::TreeNodeSource* root = system->treeSource()->root();
    ASSERT_TRUE(root);
    std::vector<const Kivo::TreeNodeSource*> nodes;
    collectNodes(root, nodes);
    // collectNodes counts the root as well, so more than one node means that there are menus below
    // it.
    EXPECT_GT(nodes.size(), 1u);
    for (const Kivo::TreeNodeSource* node : nodes)
        EXPECT_FALSE(node->parameter()) << node->uid();
    EXPECT_EQ(system->treeSource()->parameterSet(), bad);
    // The set kept aside keeps its own tree.
    EXPECT_NE(bad->treeSource(), system->treeSource());
}

TEST_F(SystemTest, TheInstalledSetsConfigurationSummaryChangesAreRelayed)
{
    const std::shared_ptr<ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    QSignalSpy relayed(system.get(), &System::configSummaryChanged);
    system->setParameterSet(set);
    emit set->configSummaryChanged();
    EXPECT_EQ(relayed.count(), 1);
    // A set that left the system is no longer heard.
    system->setParameterSet(nullptr);
    emit set->configSummaryChanged();
    // The second way to leave: the set returns as the invalid one while another is installed, and
    // in that role it isn't relayed either. The count therefore stays at 1 after three emissions.
    system->setParameterSet(KivoTest::vosk2Set());
    system->setInvalidParameterSet(set);
    emit set->configSummaryChanged();
    EXPECT_EQ(relayed.count(), 1);
}

TEST_F(SystemTest, Parameter54StateOutlivesItsSet)
{
    const std::shared_ptr<ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    addParameter54(*set, 1);
    system->setParameterSet(set);
    EXPECT_EQ(system->parameter54State(), 1);
    system->setParameterSet(nullptr);
    // Removing the set keeps its last answer; only the next set replaces it, as the change to 2
    // below shows.
    EXPECT_EQ(system->parameter54State(), 1);
    system->setParameterSet(KivoTest::vosk2Set()); // no parameter 54
    EXPECT_EQ(system->parameter54State(), 2);
}

TEST_F(SystemTest, Parameter54StateIsTheSetsAnswer)
{
    // Whatever the value, the system answers as its set does, and keeps the
    // set's answer once the set is gone.
    for (const std::optional<int32_t> raw : {std::optional<int32_t>(), std::optional<int32_t>(0),
                                             std::optional<int32_t>(1), std::optional<int32_t>(7),
                                             std::optional<int32_t>(-1)}) {
        const std::shared_ptr<ParameterSet> set = KivoTest::vosk2Set();
        ASSERT_TRUE(set);
        addParameter54(*set, raw);
        // Asked before the installation, so that the expected value is the set's own and owes
        // nothing to the system.
        const int expected = set->parameter54State();
        system->setParameterSet(set);
        // -99 only labels the case without a value in a failure message.
        EXPECT_EQ(system->parameter54State(), expected) << (raw ? *raw : -99);
        system->setParameterSet(nullptr);
        EXPECT_EQ(system->parameter54State(), expected) << (raw ? *raw : -99);
    }
}

TEST_F(SystemTest, EventsAreTheActiveErrorsThenTheEventLog)
{
    // Codes 90 and 91 are there to show that neither the error log nor the configuration log gets
    // into the events.
    system->setErrorLog({logEntry(90, 1)});
    system->setConfigurationLog({logEntry(91, 1)});
    system->setActiveErrors({activeError(1, 7), activeError(2, 7)}, false);
    system->setEventLog({logEntry(11, 3), logEntry(12, 2), logEntry(13, 1)}, true);
    ASSERT_EQ(system->events()->size(), 5u);
    std::vector<int> codes;
    for (const auto& event : system->events()->items)
        codes.push_back(event->code());
    // Two errors and three log entries, each list in the order it was given. The entries carry the
    // sort orders 3, 2 and 1 and are not sorted by them.
    EXPECT_EQ(codes, (std::vector<int>{1, 2, 11, 12, 13}));

    // With false the active errors survive, so 5 events shrink to 2; with true they go as well.
    system->clearLogs(false);
    EXPECT_EQ(system->events()->size(), 2u);
    // The events list shares the error object and doesn't hold a copy of it.
    EXPECT_EQ(system->events()->at(0), system->activeErrors()->at(0));
    EXPECT_TRUE(system->errorLog()->isEmpty());
    EXPECT_TRUE(system->configurationLog()->isEmpty());
    system->clearLogs(true);
    EXPECT_TRUE(system->events()->isEmpty());
    EXPECT_TRUE(system->activeErrors()->isEmpty());
}

TEST_F(SystemTest, StatisticsSortByGroupThenSortOrder)
{
    Kivo::StatisticDefinitions definitions;
    const auto define = [&](uint32_t id, const char* group, int32_t order) {
        Kivo::StatisticDefinition definition;
        definition.id = id;
        definition.grouping = QString::fromLatin1(group);
        definition.sortOrder = order;
        definitions.push_back(definition);
    };
    define(1, "B", 2);
    define(2, "B", 1);
    define(3, "A", 2);
    define(4, "A", 1);
    // Added by ascending id, exactly the reverse of the expected order, so a list that was left
    // unsorted can't pass.
    std::vector<std::shared_ptr<Kivo::Statistic>> statistics;
    for (uint32_t id = 1; id <= 4; ++id)
        statistics.push_back(std::make_shared<Kivo::Statistic>(id, 0, definitions));
    QSignalSpy changed(system.get(), &System::statsChanged);
    system->setStatistics(std::move(statistics));
    std::vector<uint32_t> ids;
    for (const auto& statistic : system->statistics()->items)
        ids.push_back(statistic->id());
    EXPECT_EQ(ids, (std::vector<uint32_t>{4, 3, 2, 1})); // A/1, A/2, B/1, B/2
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(SystemTest, ChairConfigsMergeInPlaceWithTrimmedNames)
{
    // Makes slots numbered from 1 to count, all with the same name. The numbers are what
    // updateChairConfigs matches on.
    const auto slotsOf = [](int count, const QString& name) {
        std::vector<std::shared_ptr<ChairConfigSlot>> list;
        for (int i = 1; i <= count; ++i)
            list.push_back(std::make_shared<ChairConfigSlot>(i, false, name));
        return list;
    };
    QSignalSpy changed(system.get(), &System::chairConfigsChanged);
    system->updateChairConfigs(slotsOf(5, QStringLiteral("Old")));
    ASSERT_EQ(system->chairConfigs()->size(), 5u);
    // Kept to show that an update changes the existing object. If the slots were replaced, the spy
    // below would watch an object no longer in the list.
    const std::shared_ptr<ChairConfigSlot> first = system->chairConfigs()->at(0);
    QSignalSpy renamed(first.get(), &ChairConfigSlot::chairConfigSlotNameChanged);

    // Covers only slots 1 to 3 of 5. Those take the new name without its spaces, while 4 and 5
    // keep the old one and are not removed.
    system->updateChairConfigs(slotsOf(3, QStringLiteral("  New  ")));
    EXPECT_EQ(system->chairConfigs()->size(), 5u);
    EXPECT_EQ(system->chairConfigs()->at(0), first); // updated in place
    EXPECT_EQ(first->chairConfigSlotName(), QStringLiteral("New"));
    EXPECT_EQ(system->chairConfigs()->at(3)->chairConfigSlotName(), QStringLiteral("Old"));
    EXPECT_EQ(renamed.count(), 1);
    EXPECT_EQ(changed.count(), 2);

    // Equal to what the slots hold after trimming, so this update must not send a signal.
    system->updateChairConfigs(slotsOf(3, QStringLiteral("New"))); // nothing changes
    EXPECT_EQ(changed.count(), 2);

    const std::shared_ptr<System> small = System::create();
    small->updateChairConfigs(slotsOf(3, QStringLiteral("A")));
    // The opposite case: the update has more slots than the system, so 1 to 3 are renamed and 4
    // and 5 are added.
    small->updateChairConfigs(slotsOf(5, QStringLiteral(" B")));
    ASSERT_EQ(small->chairConfigs()->size(), 5u);
    // The name is trimmed here too, so the check holds whether or not the added slots have been
    // trimmed already.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(small->chairConfigs()->at(i)->chairConfigSlotName().trimmed(), QStringLiteral("B"));
}

// Two entries conflict when they share the first number and differ in the second, as a1 and a2 do.
// A conflict on the main node gives Incompatible and one on another node Partial. A pair that no
// node has lowers Ok to Partial but never improves Incompatible. Without nodes the answer is
// Unknown, whatever the vector holds.
TEST_F(SystemTest, WriteCompatibilityTakesTheWorstNodeAndMissingPairs)
{
    const NapiData a1 = napi(9, 1), a2 = napi(9, 2), b1 = napi(10, 1);
    struct Case
    {
        const char* name;
        std::vector<std::shared_ptr<Node>> nodes;
        std::vector<NapiData> vector;
        WriteCompatibility::Type expected;
    };
    const Case cases[] = {
        {"no nodes, empty vector", {}, {}, WriteCompatibility::Unknown},
        {"no nodes", {}, {a1}, WriteCompatibility::Unknown},
        {"all compatible and present", {nodeWithNapis(1, 0, {a1}), nodeWithNapis(2, 60, {b1})}, {a1, b1},
         WriteCompatibility::Ok},
        {"non-main node incompatible", {nodeWithNapis(1, 0, {a1}), nodeWithNapis(2, 60, {a2})}, {a1},
         WriteCompatibility::Partial},
        {"main node incompatible", {nodeWithNapis(1, 0, {a2}), nodeWithNapis(2, 60, {a2})}, {a1},
         WriteCompatibility::Incompatible},
        {"a missing pair", {nodeWithNapis(1, 0, {a1})}, {a1, b1}, WriteCompatibility::Partial},
        {"a missing pair leaves incompatible", {nodeWithNapis(1, 0, {a2})}, {a1, b1},
         WriteCompatibility::Incompatible},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<System> s = System::create();
        for (const auto& n : c.nodes)
            s->addNode(n);
        EXPECT_EQ(s->writeCompatibility(c.vector), c.expected);
    }

    system->addNode(nodeWithNapis(1, 0, {a1}));
    system->addNode(nodeWithNapis(2, 60, {b1}));
    KivoComms::Blobs::NapiTableData table;
    // A table without vectors offers nothing to compare, which gives Unknown even though there are
    // nodes.
    EXPECT_EQ(system->bestWriteCompatibility(table), WriteCompatibility::Unknown);
    // The first vector conflicts with main node 1, which has a1. The second fits node 1 and
    // conflicts only with node 2, which has (10, 1) and not (10, 2). The best of the two results
    // counts.
    table.vectors = {{a2}, {a1, napi(10, 2)}}; // Incompatible, Partial
    EXPECT_EQ(system->bestWriteCompatibility(table), WriteCompatibility::Partial);
    EXPECT_EQ(system->parameterSetWriteCompatibility(), WriteCompatibility::Unknown); // no set
}

TEST_F(SystemTest, NodeQueriesSkipTheAccessKey)
{
    const auto key = KivoTest::node(9, 900, 200);
    const auto main = KivoTest::node(1, 100, 3);
    Kivo::NodeIdentity gyroIdentity = KivoTest::identity(2, 200);
    gyroIdentity.hardwareVariant = 50; // the gyro is found by its identity's variant
    const auto gyro = std::make_shared<Node>(gyroIdentity, KivoTest::versions(50, {}));
    system->addNode(key);
    // The access key is the only node so far, and it must not be taken for the main node even
    // though it was added first.
    EXPECT_FALSE(system->mainNode());
    EXPECT_EQ(system->featureVersion()->joystickShapingFeatureVersion(), -1);
    system->addNode(main);
    system->addNode(gyro);
    EXPECT_EQ(system->mainNode(), main);
    // Adding a node also gives it a link back to its system.
    EXPECT_EQ(main->system(), system);
    // A search by group still finds the access key; it is only passed over as main node.
    EXPECT_EQ(system->nodesInVariantGroup(200), (System::Nodes{key}));
    EXPECT_EQ(system->findNodeById(2), gyro);
    EXPECT_FALSE(system->findNodeById(5));
    // The node searched for has id 7 and the one found has id 1, so the id plays no part in the
    // identity.
    EXPECT_EQ(system->findNodeByIdentity(KivoTest::node(7, 100, 3)), main);
    EXPECT_EQ(system->findNodeBySerialNumber(gyro->serialNumberText()), gyro);
    EXPECT_TRUE(system->hasGyroNode());
    EXPECT_FALSE(system->hasSipAndPuffNode());
    EXPECT_FALSE(system->hasNapi6Node());
    system->addNode(nodeWithNapis(3, 60, {napi(6, 1)}));
    EXPECT_TRUE(system->hasNapi6Node());
    EXPECT_TRUE(system->shapeableJoystickNodes().empty()); // no set

    const std::shared_ptr<System> other = System::create();
    other->addNode(KivoTest::node(4, 100, 3));
    // Compares the modules and not the ids: node 4 there and node 1 here stand for the same
    // module.
    EXPECT_TRUE(system->isSameSystem(*other));

    // The set's view of the same nodes; hardware parameters fall back to defaults.
    const auto facts = system->setOwner()->nodesInVariantGroup(0);
    // Only the main node belongs to group 0; the access key and the gyro are left out.
    ASSERT_EQ(facts.size(), 1u);
    EXPECT_EQ(facts[0].nodeId, 1);
    main->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(1u, 0x2A0000u)));
    // The stored word is a fixed-point number with 16 fraction bits: 0x2A0000 / 65536 = 42.0.
    EXPECT_EQ(system->setOwner()->hardwareParameterOrDefault(&facts[0], 1), std::optional<double>(42.0));
    // Without a node the default is used. Id 77 below has neither a value nor a default, so its
    // result is empty and not 0.
    EXPECT_EQ(system->setOwner()->hardwareParameterOrDefault(nullptr, 3), std::optional<double>(5.0));
    EXPECT_EQ(system->setOwner()->hardwareParameterOrDefault(&facts[0], 77), std::nullopt);
}

// A system on the stack has no shared pointer to itself, and the links that sets and nodes need
// back to their system can't be made, hence std::bad_weak_ptr. System::create is the way to get a
// system that accepts them.
TEST_F(SystemTest, ASystemNoSharedPointerOwnsRefusesASetAndANode)
{
    System unowned;
    const std::shared_ptr<ParameterSet> set = KivoTest::vosk2Set();
    ASSERT_TRUE(set);
    EXPECT_THROW(unowned.setParameterSet(set), std::bad_weak_ptr);
    // The failed call must not leave the set half installed.
    EXPECT_FALSE(unowned.parameterSet());
    EXPECT_THROW(unowned.addNode(KivoTest::node(1, 100)), std::bad_weak_ptr);
}

TEST_F(SystemTest, NodeQueriesFromAnotherThreadReadACopyOfTheList)
{
    const NapiData a1 = napi(9, 1);
    system->addNode(nodeWithNapis(1, 0, {a1}));
    // Declared before the engine and so destroyed after it, because the posted loop reads it by
    // reference.
    std::atomic<bool> stop{false};
    KivoTest::EngineThread engine;
    engine.post([&] {
        const auto extra = nodeWithNapis(2, 60, {napi(9, 2)});
        while (!stop) {
            system->addNode(extra);
            // Takes the node out through the list itself, so the list keeps switching between one
            // and two nodes.
            system->nodes()->remove(extra);
        }
    });
    // The GUI thread asks while the engine changes the list.
    for (int i = 0; i < 2000; ++i) {
        const WriteCompatibility::Type level = system->writeCompatibility({a1});
        // Only two states exist: with node 1 alone the result is Ok, and with the extra node,
        // whose (9, 2) conflicts with (9, 1), it is Partial. Any other result would come from a
        // list read halfway through a change.
        ASSERT_TRUE(level == WriteCompatibility::Ok || level == WriteCompatibility::Partial);
        // Node 1 is never removed, so a main node and at least one entry must be found at any
        // moment.
        ASSERT_TRUE(system->mainNode());
        ASSERT_FALSE(system->napiEntries().empty());
    }
    stop = true;
}

TEST_F(SystemTest, ACopyKeepsTheChairsInformationAndHardwareParameters)
{
    const std::shared_ptr<System> remote = System::create();
    const auto module = KivoTest::node(1, 100, 3);
    remote->addNode(module);
    module->addHardwareParameter(std::make_shared<Kivo::FactoryParameter>(std::make_pair(2u, 0x350000u)));
    remote->setRemoteChair(QString(), QStringLiteral("Chair A"));
    remote->setEventLog({logEntry(11, 1)}, false);
    remote->setErrorLog({logEntry(12, 1)});
    // Address 1 belongs to the module above, address 8 to no node.
    remote->setActiveErrors({activeError(1, 1), activeError(2, 8)}, true);
    remote->setDiagnosticsReadTime(QDateTime::currentDateTimeUtc(), 4);

    system->setPath(QStringLiteral("/tmp/doc.kci"));
    // The remote system has no configuration log, and the entry here must still be there after
    // copying.
    system->setConfigurationLog({logEntry(13, 1)});
    system->copyNonParameterInfoFrom(*remote);

    EXPECT_EQ(system->diagnosticsErrorState(), 4);
    EXPECT_EQ(system->diagnosticsReadTime(), remote->diagnosticsReadTime());
    // The copy brings over the chair's information but not its identity: the target stays a file
    // with its own path, although the source is a remote chair.
    EXPECT_TRUE(system->isFile());
    EXPECT_EQ(system->path(), QStringLiteral("/tmp/doc.kci"));
    ASSERT_EQ(system->configurationLog()->size(), 1u);
    EXPECT_EQ(system->configurationLog()->at(0)->code(), 13);
    ASSERT_EQ(system->nodes()->size(), 1u);
    const std::shared_ptr<Node> copy = system->nodes()->at(0);
    // The node is a new object for the same module, so the two systems don't share it.
    EXPECT_NE(copy, module);
    EXPECT_TRUE(Node::isSameModule(*copy, *module));
    uint32_t value = 0;
    ASSERT_TRUE(copy->hardwareParameterValue(2, value));
    EXPECT_EQ(value, 0x350000u);
    // The copied hardware parameter must point to the copied node and not back to the remote one.
    EXPECT_EQ(copy->hardwareParameter(2)->node(), copy);
    ASSERT_EQ(system->activeErrors()->size(), 2u);
    // Errors are linked again by address among the copied nodes, so none of them refers to a node
    // of the remote system.
    EXPECT_EQ(system->activeErrors()->at(0)->node(), copy);
    EXPECT_FALSE(system->activeErrors()->at(1)->node()); // address 8 matches no node
    // Two active errors and one event log entry: the combined list is rebuilt from the copied
    // parts.
    EXPECT_EQ(system->events()->size(), 3u);
    EXPECT_EQ(system->errorLog()->at(0)->code(), 12);
}
