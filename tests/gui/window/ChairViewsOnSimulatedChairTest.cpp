// The system summary and the chair-configuration dialog on the real engine
// with the simulated chair over the simulated radio: what a read of the
// chair puts in them.
#include "tests/support/QueuedSignalSpy.h"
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
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QQuickItem* showItem(QObject* lightbox, const QString& file, const QVariantMap& properties)
{
    QVariant shown;
    QMetaObject::invokeMethod(lightbox, "showItem", Q_RETURN_ARG(QVariant, shown), Q_ARG(QVariant, file),
                              Q_ARG(QVariant, properties));
    return qobject_cast<QQuickItem*>(shown.value<QObject*>());
}

} // namespace

TEST(ChairViewsOnSimulatedChair, TheReadChairsModulesAndSlotsShow)
{
    QTemporaryDir dir;
    StudioApplication::Options options;
    options.instanceLockPath = dir.filePath(QStringLiteral("instance.lock"));
    options.showSplash = false;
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
    StudioApplication studio;
    ASSERT_TRUE(studio.start(options));
    QQuickWindow* window = studio.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QObject* lightbox = window->findChild<QObject*>(QStringLiteral("lightbox"));
    ASSERT_NE(lightbox, nullptr);

    // The disclaimer first, then the chair is connected and read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return studio.io()->isQuestionPending(); }, 20000));
    QTest::qWait(200);
    QQuickItem* agree = itemWithText(window->contentItem(), qtTrId("gui.button.agree"));
    ASSERT_NE(agree, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      agree->mapToScene(QPointF(agree->width() / 2, agree->height() / 2)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return lightbox->property("depth").toInt() == 0; }, 20000));
    QueuedSignalSpy read(studio.io(), &GuiIO::documentRead);
    studio.io()->connect(studio.radio()->chairAddress());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !read.isEmpty() && studio.globalState()->connected(); }, 60000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return lightbox->property("depth").toInt() == 0; }, 20000));
    const int remote = studio.io()->remoteHandle();
    ASSERT_GT(remote, 0);
    const auto system = studio.engine()->getSystem(uint(remote));
    ASSERT_TRUE(system);

    // The summary lists every node the read found, and offers upgrades.
    QQuickItem* summary = showItem(lightbox, QStringLiteral("NewSystemSummaryDialog.qml"),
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
    QMetaObject::invokeMethod(lightbox, "clear");

    // The chair's configuration slots, with the one in use marked.
    QQuickItem* configs = showItem(lightbox, QStringLiteral("ChairConfigurationDialog.qml"), {{"sysHandle", remote}});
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
    QMetaObject::invokeMethod(lightbox, "clear");
    EXPECT_EQ(studio.shutdown(), 0);
}
