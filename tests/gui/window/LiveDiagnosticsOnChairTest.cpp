// The live-diagnostics window on the real engine: the program connects to
// the simulated chair over the simulated radio with a key of the HVR
// engineering level, the window opens on the chair's document and the
// chair's drive values stream into its charts.
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "gui/bridge/GuiIO.h"
#include "gui/livediag/LDSimpleMeasurementModel.h"
#include "gui/livediag/LiveDiagnosticsModel.h"
#include "gui/startup/StudioApplication.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"

#include "KivoCommon/Enums.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(LiveDiagnosticsOnChair, TheSimulatedChairsDriveValuesStreamIntoTheCharts)
{
    const KivoChairSim::ChairProfile& profile = KivoChairSim::ChairProfile::engineeringSample();
    ASSERT_EQ(profile.certificate.accessLevel, Enums::AccessLevel_HVREngineering);
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    options.simProfile = profile;
    // The start gate's disclaimer, then the user's connect.
    ASSERT_TRUE(run.start(options));
    StudioApplication& studio = run.studio();
    QQuickWindow* main = studio.window();
    ASSERT_TRUE(run.connectAndRead());
    const auto live = [&] {
        const int state = studio.globalState()->state();
        return state == CommonDefs::ConnectionState_LiveUpdate || state == CommonDefs::ConnectionState_BulkEdit;
    };
    ASSERT_TRUE(serveUntil(live)) << "state " << studio.globalState()->state();
    EXPECT_GE(int(studio.globalState()->accessLevel()), int(Enums::AccessLevel_HVREngineering));

    // The window as the main window's menu opens it, on the chair's document.
    QQmlComponent component(qmlEngine(main), QUrl(QStringLiteral("qrc:/gui/livediag/LiveDiagnostics.qml")));
    QPointer<QQuickWindow> window = qobject_cast<QQuickWindow*>(
        component.createWithInitialProperties({{"documentHandle", studio.io()->remoteHandle()},
                                               {"kivoEngine", QVariant::fromValue<QObject*>(studio.engine())}}));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* model = window->findChild<LiveDiagnosticsModel*>(QStringLiteral("liveDiagnosticsModel"));
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->engine(), static_cast<EngineClient*>(studio.engine()));
    LDSimpleMeasurementModel* drive = model->driveViewModel();
    EXPECT_EQ(drive->rowCount(), 5) << "the sample chair offers drive streams 1-4 and 10";
    EXPECT_EQ(drive->proxyModel()->rowCount(), 4);
    EXPECT_TRUE(studio.engine()->isLiveDiagnosticsSessionActive());

    // The first chart fills with the chair's samples (20 a second).
    QObject* series = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        QQuickItem* chart = findItem(findItem(window->contentItem(), "chartGrid"), "chart");
        series = chart ? chart->property("lineSeries").value<QObject*>() : nullptr;
        return series && series->property("count").toInt() >= 40;
    })) << "points: " << (series ? series->property("count").toInt() : -1);
    EXPECT_GT(drive->get(0).value("value").toDouble(), 0.0);
    const QImage shot = saveScreenshot(window, QStringLiteral("live-diagnostics-chair"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);

    // Closing ends the chair's session.
    window->close();
    EXPECT_TRUE(window->property("hasSessionEnded").toBool());
    EXPECT_TRUE(serveUntil([&] { return !studio.engine()->isLiveDiagnosticsSessionActive(); }));
    delete window.data();
    EXPECT_EQ(studio.shutdown(), 0);
    // The charts the grid let go of late go with the program, not with the
    // application object after its event dispatcher (a chart's scene then
    // warns that it cannot start its timers).
    for (QObject* child : QCoreApplication::instance()->children())
        EXPECT_EQ(qobject_cast<QQuickItem*>(child), nullptr) << child->metaObject()->className();
}
