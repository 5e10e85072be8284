// The system summary and the chair-configuration dialog on the real engine
// with the simulated chair over the simulated radio: what a read of the
// chair puts in them.
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "gui/bridge/GuiIO.h"
#include "gui/startup/StudioApplication.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairProfile.h"
#include "simulator/ChairRadioSetup.h"

#include "KivoCommon/system/System.h"

#include <QAbstractItemModel>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

} // namespace

TEST(ChairViewsOnSimulatedChair, TheReadChairsModulesAndSlotsShow)
{
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    // The sample chair with a main-group module that keeps chair
    // configurations, so the read fetches the slots.
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    KivoChairSim::NodeProfile main = *profile.node(3);
    main.id = 4;
    main.name.hardwareVariant = 5;
    main.name.serial = 80004;
    main.version.hardwareVariant = 5;
    main.version.moduleType = 5;
    main.napis.clear();
    main.features = {{1, 1}};
    profile.nodes.push_back(main);
    options.simProfile = profile;
    // The disclaimer first, then the chair is connected and read.
    ASSERT_TRUE(run.start(options));
    StudioApplication& studio = run.studio();
    QQuickWindow* window = studio.window();
    ASSERT_TRUE(run.connectAndRead());
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.lightbox()->property("depth").toInt() == 0; }, 20000));
    const int remote = studio.io()->remoteHandle();
    ASSERT_GT(remote, 0);
    const auto system = studio.engine()->getSystem(uint(remote));
    ASSERT_TRUE(system);

    // The summary lists every node the read found, and offers upgrades.
    QQuickItem* summary = run.showItem(QStringLiteral("summary/NewSystemSummaryDialog.qml"),
                                       {{"sysHandle", remote}, {"allowFUG", true}});
    ASSERT_NE(summary, nullptr);
    auto* rows = qobject_cast<QAbstractItemModel*>(summary->property("listModel").value<QObject*>());
    ASSERT_NE(rows, nullptr);
    const int nodes = int(system->nodeSnapshot().size());
    ASSERT_GT(nodes, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() >= nodes; }, 5000)) << rows->rowCount();
    QStringList serials;
    for (int row = 0; row < rows->rowCount(); ++row)
        serials << rows->data(rows->index(row, 0), 259).toString();
    for (const auto& node : system->nodeSnapshot())
        EXPECT_TRUE(serials.contains(node->serialNumberText())) << node->serialNumberText().toStdString();
    QTest::qWait(300);
    const QImage shot = saveScreenshot(window, QStringLiteral("system-summary-simulated-chair"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
    run.clearLightbox();

    // The chair's configuration slots, with the one in use marked.
    QQuickItem* configs = run.showItem(QStringLiteral("chairconfig/ChairConfigurationDialog.qml"), {{"sysHandle", remote}});
    ASSERT_NE(configs, nullptr);
    auto* slotModel = qobject_cast<QAbstractItemModel*>(configs->property("slotsModel").value<QObject*>());
    ASSERT_NE(slotModel, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slotModel->rowCount() > 0; }, 5000));
    EXPECT_EQ(slotModel->rowCount(), int(system->chairConfigs()->size()));
    const QStringList texts = shownTexts(configs);
    EXPECT_TRUE(texts.contains(QStringLiteral("Indoor"))) << texts.join('|').toStdString();
    QTest::qWait(300);
    const QImage slotsShot = saveScreenshot(window, QStringLiteral("chair-configuration-simulated-chair"));
    EXPECT_GE(distinctColours(slotsShot), 16);
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
    run.clearLightbox();
    EXPECT_EQ(studio.shutdown(), 0);
}
