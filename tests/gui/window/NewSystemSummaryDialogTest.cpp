// The system summary in a real window over a document of plain node
// records: the chair's modules with a sensor and the access key, and the
// access key alone when it must be upgraded first.
#include "tests/gui/window/DialogScene.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "tests/support/SampleQdx.h"

#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The variant goes into both the version record and the identity, so the two agree. Apart from id,
// serial, variant and module type the nodes come out alike. The module type stays 0 unless given;
// the test passes 2 for the access key.
std::shared_ptr<Kivo::Node> module(uint8_t id, uint32_t serial, uint16_t variant, uint16_t moduleType = 0)
{
    auto versions = std::make_shared<Kivo::AppVersions>();
    versions->hardwareVariant = variant;
    versions->moduleType = moduleType;
    versions->hardwareVersionMajor = 2;
    versions->hardwareVersionMinor = 1;
    Kivo::AppSlot slot;
    slot.slot = 2;
    slot.applicationId = 12;
    slot.major = 3;
    slot.minor = 4;
    slot.revision = 2;
    versions->applications.push_back(slot);
    versions->appSlotsUsed = 1;
    // The running application is given by its slot number, not by its place in the list: 2 matches
    // slot.slot above, while the entry itself sits at index 0.
    versions->currentRunningApp = 2;
    Kivo::NodeIdentity identity;
    identity.nodeId = id;
    identity.serial = serial;
    identity.hardwareVariant = variant;
    return std::make_shared<Kivo::Node>(identity, versions);
}

// Counts, among the items summaryRow0 to summaryRow(count - 1), those that take up room on screen.
// A row whose item is not found counts as not shown, and so does one that is visible but collapsed
// to height 0.
int visibleRows(QQuickItem* dialog, int count)
{
    int visible = 0;
    for (int row = 0; row < count; ++row) {
        QQuickItem* item = DialogScene::find(dialog, QStringLiteral("summaryRow%1").arg(row));
        visible += item && item->isVisible() && item->height() > 0 ? 1 : 0;
    }
    return visible;
}

} // namespace

TEST(NewSystemSummaryDialog, ListsTheModulesAndHoldsBackAllButAnAccessKeyThatNeedsFirmware)
{
    KivoTest::sampleQdx();
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    scene.state.state = 1; // connected
    auto system = Kivo::System::create();
    auto power = module(1, 1001, 63);
    auto sensors = std::make_shared<Kivo::AngleSensors>();
    Kivo::AngleSensor sensor;
    sensor.portPrefix = 3;
    sensor.serial = 4004;
    sensors->sensors.push_back(sensor);
    power->setAngleSensors(sensors);
    power->setUpgradeAvailable(true);
    system->addNode(power);
    system->addNode(module(2, 1002, 109));
    auto key = module(3, 1003, 200, 2);
    system->addNode(key);
    scene.engine.addDocument(system);

    QQuickItem* dialog = scene.show(QStringLiteral("summary/NewSystemSummaryDialog.qml"),
                                    {{"sysHandle", int(system->handle())}, {"allowFUG", true}});
    ASSERT_NE(dialog, nullptr);
    scene.settle();
    QObject* rows = dialog->property("listModel").value<QObject*>();
    ASSERT_NE(rows, nullptr) << "the data type found the document";
    ASSERT_NE(qobject_cast<QAbstractItemModel*>(rows), nullptr);
    const int count = qobject_cast<QAbstractItemModel*>(rows)->rowCount();
    // Three nodes and the one angle sensor on the first of them: 3 + 1 = 4 rows.
    EXPECT_EQ(count, 4);
    EXPECT_EQ(visibleRows(dialog, count), 4);
    EXPECT_TRUE(DialogScene::find(dialog, QStringLiteral("dialogButton1"))->isVisible());
    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("system-summary-dialog"));
    // The image is measured in device pixels and the window in logical ones: at a ratio of 2, a
    // 400 by 300 window must give an 800 by 600 image.
    EXPECT_EQ(shot.size(), scene.window()->size() * scene.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());
    expectDialogButtonsFitTheirTexts(scene.window());
    const QStringList texts = shownTexts(dialog);
    EXPECT_TRUE(texts.contains(qtTrId("gui.systemSummary.tools")));
    EXPECT_TRUE(texts.contains(qtTrId("gui.label.serialNumber") + QStringLiteral(": ") + key->serialNumberText()));

    // The access key needs firmware: it is all that shows, and "update
    // all" upgrades it alone.
    key->setFirmwareMissing(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->property("onlyUpdateKSK").toBool(); }, 5000));
    scene.settle();
    // count is still 4 from before the change, so all four row items are looked up again and three
    // of them must now be hidden.
    EXPECT_EQ(visibleRows(dialog, count), 1);
    const QImage keyOnly = saveScreenshot(scene.window(), QStringLiteral("system-summary-dialog-access-key"));
    EXPECT_GE(distinctColours(keyOnly), 16);
    // Drains whatever was queued so far, so that the second takeItems returns just what accepting
    // the dialog adds.
    scene.fake.takeItems();
    QMetaObject::invokeMethod(dialog, "acceptWrapper", Q_ARG(QVariant, 1));
    const std::vector<QueueItem> items = scene.fake.takeItems();
    // Has to stop the test on a wrong size, since front() on an empty vector is undefined.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name(), QStringLiteral("firmwareUpgradeNode"));
    EXPECT_EQ(scene.top(), dialog);
}
