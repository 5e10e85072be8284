// The system summary's rows over a system's node container: their order,
// the access key that must be upgraded first, and the rows following the
// nodes on the engine thread.
#include "gui/summary/SystemSummaryListModel.h"
#include "gui/summary/SystemSummaryModel.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/SampleQdx.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/system/System.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using KivoTest::identity;

using Role = SystemSummaryListModel::Role;

// Builds a node with one application slot. The versions are copied first, so setting the module
// type touches this node alone.
std::shared_ptr<Kivo::Node> module(uint8_t id, uint32_t serial, uint16_t variant, uint16_t moduleType = 0)
{
    auto versions = std::make_shared<Kivo::AppVersions>(
        *KivoTest::versions(variant, {KivoTest::appSlot(2, 12, {3, 4, 2, 1})}));
    versions->moduleType = moduleType;
    return std::make_shared<Kivo::Node>(identity(id, serial), versions);
}

// The sensors keep the order given, so a test can hand in port 7 before port 3 and see that the
// model sorts them.
std::shared_ptr<const Kivo::AngleSensors> sensors(std::vector<std::pair<uint8_t, uint32_t>> portsAndSerials)
{
    auto record = std::make_shared<Kivo::AngleSensors>();
    for (const auto& [port, serial] : portsAndSerials) {
        Kivo::AngleSensor sensor;
        sensor.portPrefix = port;
        sensor.serial = serial;
        record->sensors.push_back(sensor);
    }
    return record;
}

QStringList column(const QAbstractItemModel& model, int role)
{
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, 0), role).toString();
    return values;
}

// The expected text in the form the rows use; the first two numbers are zero, so only the serial
// differs between nodes.
QString serialOf(uint32_t serial)
{
    return Kivo::Node::formatSerialNumber(0, 0, serial);
}

class SystemSummaryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KivoTest::sampleQdx();
        system = Kivo::System::create();
    }

    std::shared_ptr<Kivo::System> system;
    SystemSummaryListModel model;
    // Declared after the model, so it is built on a finished model and destroyed before it.
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};

} // namespace

// Variants 2, 5, 5 put serials 103, 101, 104 on top. The sensors of both nodes follow as one group
// by port: 902 and 903 on port 3, then 901 on port 7. The access key, 102, ends the list. Where
// variant or port is equal, the node added earlier comes first here.
TEST_F(SystemSummaryTest, ModulesByVariantThenSensorsByPortThenTheAccessKey)
{
    auto a = module(1, 101, 5);
    a->setAngleSensors(sensors({{7, 901}, {3, 902}}));
    system->addNode(a);
    // Added second and expected last, behind the sensors too, so its place does not come from the
    // order of adding.
    system->addNode(module(2, 102, 200, 2)); // the access key
    system->addNode(module(3, 103, 2));
    model.follow(system);
    auto b = module(4, 104, 5);
    b->setAngleSensors(sensors({{3, 903}}));
    system->addNode(b); // while followed
    // Node 5 repeats serial 103 and gets no row; the row of that serial keeps node id 3.
    system->addNode(module(5, 103, 2)); // a serial already listed

    EXPECT_EQ(column(model, Role::serialNumberRole),
              (QStringList{serialOf(103), serialOf(101), serialOf(104), serialOf(902), serialOf(903), serialOf(901),
                           serialOf(102)}));
    // The three sensor rows have no node of their own and show id 0.
    EXPECT_EQ(column(model, Role::nodeIdRole), (QStringList{"3", "1", "4", "0", "0", "0", "2"}));
    const QString chair = qtTrId("gui.systemSummary.chair");
    const QString tools = qtTrId("gui.systemSummary.tools");
    EXPECT_EQ(column(model, Role::sectionTitleRole), (QStringList{chair, chair, chair, chair, chair, chair, tools}));
    EXPECT_EQ(column(model, Role::visibleRole), (QStringList{"true", "true", "true", "true", "true", "true", "true"}));
    EXPECT_FALSE(model.onlyUpdateKSK());
    EXPECT_EQ(model.getKskSerialNumberToUpgrade(), QString());
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, Role::hardwareRole).toString(), qtTrId("gui.label.hardware") + QStringLiteral(": 0.0"));
    EXPECT_FALSE(model.data(first, Role::firmwareVersionsRole).toStringList().isEmpty());
    EXPECT_FALSE(model.data(first, 300).isValid());
    EXPECT_FALSE(model.data(QModelIndex(), Role::nodeIdRole).isValid());
    // Row 3 is the first sensor, behind the three modules. It shows a single firmware text with
    // zeros for the version.
    const QModelIndex sensor = model.index(3);
    EXPECT_EQ(model.data(sensor, Role::firmwareVersionsRole).toStringList(),
              QStringList{qtTrId("KivoCommon.firmware_update.firmware.label") + QStringLiteral("0.0.0")});
    EXPECT_EQ(model.roleNames().value(Role::visibleRole), QByteArray("visibleRole"));
}

TEST_F(SystemSummaryTest, AnAccessKeyWithAnUpgradeIsAllThatShows)
{
    system->addNode(module(1, 101, 5));
    auto key = module(2, 102, 201, 2);
    key->setUpgradeAvailable(true);
    system->addNode(key);
    // The key needs its upgrade before follow() is called, so this counts the one change made
    // while the existing nodes are taken in.
    QSignalSpy only(&model, &SystemSummaryListModel::onlyUpdateKSKChanged);
    model.follow(system);

    EXPECT_TRUE(model.onlyUpdateKSK());
    EXPECT_EQ(only.count(), 1);
    EXPECT_EQ(model.getKskSerialNumberToUpgrade(), serialOf(102));
    // Hidden rows stay in the model and only their visible role turns false, so row numbers do not
    // move.
    EXPECT_EQ(column(model, Role::visibleRole), (QStringList{"false", "true"}));

    // Upgraded: the access key no longer holds everything back.
    key->setUpgradeAvailable(false);
    // The handler is called directly, so its effect can be checked without running the event loop;
    // it reads the upgrade state from the node it is given.
    model.nodeFirmwareVersionsHasChanged(key);
    EXPECT_FALSE(model.onlyUpdateKSK());
    EXPECT_EQ(model.getKskSerialNumberToUpgrade(), QString());
    EXPECT_EQ(model.data(model.index(1), Role::hasUpgradeAvailableRole).toBool(), false);
}

// The access key counts as blocking in two cases: an upgrade is available, as in the test before,
// or its firmware is missing, as here. Either one hides the other rows.
TEST_F(SystemSummaryTest, MissingFirmwareOfTheAccessKeyAlsoHoldsTheRestBack)
{
    auto key = module(2, 102, 200, 2);
    system->addNode(module(1, 101, 5));
    system->addNode(key);
    model.follow(system);
    // The start must be false, or the wait below would end at once and prove nothing.
    ASSERT_FALSE(model.onlyUpdateKSK());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The node emits under its lock: the model hears it queued, even on
    // the node's own thread.
    key->setFirmwareMissing(true);
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model.onlyUpdateKSK(); }));
    // The other module's row hides, then the key's own row says why (the
    // node also reports its firmware texts as changed).
    ASSERT_GE(changed.count(), 2);
    // Argument 0 of dataChanged is the top left index and argument 2 the list of changed roles.
    // Row 0 may name the visible role alone, since nothing else about that module has changed.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 0);
    EXPECT_EQ(changed.at(0).at(2).value<QVector<int>>(), QVector<int>{Role::visibleRole});
    EXPECT_EQ(changed.at(1).at(0).toModelIndex().row(), 1);
    EXPECT_EQ(changed.at(1).at(2).value<QVector<int>>(), (QVector<int>{Role::missingFirmwareRole, Role::visibleRole}));
    EXPECT_TRUE(model.data(model.index(1), Role::missingFirmwareRole).toBool());
    // From now on the access key shows alone, and everything again once it has its firmware.
    EXPECT_EQ(column(model, Role::visibleRole), (QStringList{"false", "true"}));
    key->setFirmwareMissing(false);
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return !model.onlyUpdateKSK(); }));
    EXPECT_EQ(column(model, Role::visibleRole), (QStringList{"true", "true"}));
}

// The nodes change on the engine thread while the model lives on the test's thread. Rows already
// there at follow() can be read at once; later changes show only after events are processed, hence
// the waits on the row count.
TEST_F(SystemSummaryTest, NodesComeAndGoOnTheEngineThread)
{
    KivoTest::EngineThread engine;
    std::shared_ptr<Kivo::Node> a;
    // The node is kept outside the lambda because later steps change and remove this same node on
    // the engine thread.
    engine.run([&] {
        a = module(1, 101, 5);
        a->setAngleSensors(sensors({{4, 904}}));
        system->addNode(a);
    });
    model.follow(system);
    // One module and its one sensor.
    ASSERT_EQ(model.rowCount(), 2);
    engine.run([&] {
        auto b = module(2, 102, 3);
        b->setAngleSensors(sensors({{2, 905}}));
        system->addNode(b);
    });
    // Two rows more for the new node and its sensor. Variant 3 goes above variant 5 and port 2
    // above port 4, so both land in the middle of their groups, not at the end.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model.rowCount() == 4; }));
    EXPECT_EQ(column(model, Role::serialNumberRole),
              (QStringList{serialOf(102), serialOf(101), serialOf(905), serialOf(904)}));

    // A node's sensors replaced, then the node removed with its rows.
    engine.run([&] { a->setAngleSensors(sensors({{1, 906}, {9, 907}})); });
    // One old sensor row goes and two come: 4 - 1 + 2 = 5. The new ports 1 and 9 enclose the other
    // node's port 2.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model.rowCount() == 5; }));
    EXPECT_EQ(column(model, Role::serialNumberRole),
              (QStringList{serialOf(102), serialOf(101), serialOf(906), serialOf(905), serialOf(907)}));
    engine.run([&] { system->nodes()->remove(a); });
    // The node takes its own row and its two sensor rows with it, 5 - 3 = 2.
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return model.rowCount() == 2; }));
    EXPECT_EQ(column(model, Role::serialNumberRole), (QStringList{serialOf(102), serialOf(905)}));
}

TEST_F(SystemSummaryTest, AnAccessKeyReportingItsVariantAsModuleTypeIsStillTheAccessKey)
{
    // Variant and module type are both 201 here, where the other tests give the key module type 2.
    // Both forms must end up in the tools section and hold the rest back.
    auto key = module(16, 1001, 201, 201);
    key->setUpgradeAvailable(true);
    system->addNode(key);
    // Added after the key and still listed above it.
    system->addNode(module(1, 101, 5));
    model.follow(system);
    EXPECT_EQ(column(model, Role::sectionTitleRole),
              (QStringList{qtTrId("gui.systemSummary.chair"), qtTrId("gui.systemSummary.tools")}));
    EXPECT_TRUE(model.onlyUpdateKSK());
    EXPECT_EQ(model.getKskSerialNumberToUpgrade(), serialOf(1001));
}

TEST_F(SystemSummaryTest, NullNodesAndSystemsChangeNothing)
{
    system->addNode(module(1, 101, 5));
    model.follow(system);
    // Following null keeps the rows of the system followed before; the single row is still there
    // at the end.
    model.follow(nullptr);
    model.nodeHasBeenAdded(nullptr);
    model.nodeHasBeenRemoved(nullptr);
    model.nodeAngleSensorsHasChanged(nullptr);
    model.nodeFirmwareVersionsHasChanged(nullptr);
    model.nodeMissingFirmwareStatusHasChanged(nullptr);
    // A node that is not listed has no row to refresh.
    model.nodeFirmwareVersionsHasChanged(module(9, 999, 5));
    EXPECT_EQ(model.rowCount(), 1);
}

// One list object serves all documents: changing the handle swaps its rows, so the pointer taken
// here stays usable throughout.
TEST(SystemSummaryModel, FollowsTheDocumentOfItsHandleUntilItsContainerGoes)
{
    KivoTest::sampleQdx();
    KivoEngine engine; // never started
    auto system = Kivo::System::create();
    system->addNode(module(1, 101, 5));
    engine.addDocument(system);
    SystemSummaryModel summary;
    summary.set_kivoEngine(&engine);
    summary.set_handle(int(system->handle()));
    SystemSummaryListModel* list = summary.listModel();
    EXPECT_EQ(summary.systemSummaryListModel(), list);
    EXPECT_EQ(list->rowCount(), 1);
    // Added on the test's own thread, so the row is there without processing events.
    system->addNode(module(2, 102, 4));
    EXPECT_EQ(list->rowCount(), 2);
    // Another document: its rows only.
    auto other = Kivo::System::create();
    engine.addDocument(other);
    summary.set_handle(int(other->handle()));
    EXPECT_EQ(list->rowCount(), 0);
    // The first system is still alive and still gains nodes; only the list's connection to it has
    // ended.
    system->addNode(module(3, 103, 4));
    EXPECT_EQ(list->rowCount(), 0) << "the earlier container is no longer followed";
}
