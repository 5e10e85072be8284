// The live-diagnostics window on its own, over the fake engine: the error
// page outside live update and bulk edit, the scrolling drive charts, tabs
// and sections, the end of the session on a state change, and the window's
// gestures while a session start waits for the chair.
#include "tests/gui/FakeKivoEngine.h"
#include "tests/gui/window/WindowTestSupport.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "gui/bridge/GuiIO.h"
#include "gui/livediag/LiveDiagnosticsModel.h"
#include "gui/registration/QmlRegistration.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/qdx/Translators.h"

#include <QColor>
#include <QEventLoop>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// What the window reads of the global state, set by the test.
class LiveWindowState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int state READ state NOTIFY stateChanged)
    Q_PROPERTY(int accessLevel READ accessLevel CONSTANT)

public:
    int state() const { return m_state; }
    int accessLevel() const { return Enums::AccessLevel_HVREngineering; }
    // Signals even when the value stays the same, so every call reaches the bindings.
    void setState(int state)
    {
        m_state = state;
        emit stateChanged();
    }

signals:
    void stateChanged();

private:
    int m_state = CommonDefs::ConnectionState_LiveUpdate;
};

// One string holds the whole call list, so a single comparison checks the calls, their order and
// that there are no others.
std::string callsOf(const FakeKivoEngine& engine)
{
    return engine.ldCalls.join(QStringLiteral(" | ")).toStdString();
}

// Drive streams 0-4 and 10 on node 1; actuator channels 2 (status only)
// and 3 (status and current) on node 5.
std::vector<KivoComms::LDStartSessionEntry> offered()
{
    return {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 10}, {5, 14}, {5, 27}, {5, 28}};
}

// The call expected when the drive page starts: the six streams of node 1 in the order of
// offered(), and none of node 5.
const char* const DriveStart = "start 1:0 1:1 1:2 1:3 1:4 1:10";

// The window as the main window opens it, with the fake engine handed to
// its model once it exists.
struct LiveWindow
{
    // The order matters: translators, QML types, offered streams, state and context properties are
    // all in place before the component is created, because its bindings read them as they are
    // first evaluated. The model has no engine yet; a test that wants a session calls useEngine()
    // itself.
    explicit LiveWindow(int state = CommonDefs::ConnectionState_LiveUpdate)
    {
        installTranslators();
        QmlRegistration::registerAll();
        engine.ldOffered = offered();
        globalState.setState(state);
        qml.rootContext()->setContextProperty(QStringLiteral("io"), &io);
        qml.rootContext()->setContextProperty(QStringLiteral("globalState"), &globalState);
        QQmlComponent component(&qml, QUrl(QStringLiteral("qrc:/gui/livediag/LiveDiagnostics.qml")));
        // Handle 3 is the one a later documentClosed(3) has to match.
        window = qobject_cast<QQuickWindow*>(component.createWithInitialProperties({{"documentHandle", 3}}));
        if (!window) {
            // Records the failure but cannot end the test from a constructor, so the tests assert
            // the window before they use it.
            ADD_FAILURE() << component.errorString().toStdString();
            return;
        }
        model = window->findChild<LiveDiagnosticsModel*>(QStringLiteral("liveDiagnosticsModel"));
        exposed = QTest::qWaitForWindowExposed(window);
    }
    ~LiveWindow()
    {
        // The window goes first, while the engine, io, state and QML engine it is bound to still
        // exist as members. It may have deleted itself already, in which case the pointer is null.
        delete window.data();
        removeTranslators();
    }

    QQuickItem* item(const char* name) const { return findItem(window->contentItem(), QLatin1String(name)); }
    // Object name of the page the loader shows now, or an empty string when it shows none.
    QString page() const
    {
        const auto* pages = item("pages");
        const auto* shown = pages ? pages->property("item").value<QQuickItem*>() : nullptr;
        return shown ? shown->objectName() : QString();
    }
    // The window at the program's start size, drawn.
    void atStartSize()
    {
        window->resize(1024, 750);
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->contentItem()->size() == QSizeF(1024, 750); }, 3000));
        QTest::qWait(100);
    }
    // The first chart of the page's grid.
    QObject* firstChart() const
    {
        QQuickItem* grid = item("chartGrid");
        return grid ? findItem(grid, QStringLiteral("chart")) : nullptr;
    }

    // Members are destroyed in reverse order: the QML engine goes before the state and io it
    // refers to, and io before the engine whose address it holds.
    FakeKivoEngine engine;
    GuiIO io{&engine, nullptr, nullptr, nullptr};
    LiveWindowState globalState;
    QQmlApplicationEngine qml;
    // Turns null when the window deletes itself, which the closing tests wait for.
    QPointer<QQuickWindow> window;
    // Found among the window's children, so it is not to be used once the window is gone.
    LiveDiagnosticsModel* model = nullptr;
    bool exposed = false;
};

} // namespace

TEST(LiveDiagnosticsWindow, OutsideLiveUpdateAndBulkEditShowsTheErrorPage)
{
    LiveWindow live(CommonDefs::ConnectionState_NotConnected);
    ASSERT_TRUE(live.window && live.exposed);
    EXPECT_EQ(live.window->width(), 974) << "the minimum width wins over the first 700";
    EXPECT_EQ(live.window->height(), 720);
    EXPECT_EQ(live.page(), "liveDiagnosticsError");
    EXPECT_FALSE(live.item("tabBar")->isEnabled()) << "a new window is needed to watch";
    QTest::qWait(100);
    const QImage shot = saveScreenshot(live.window, QStringLiteral("live-diagnostics-error"));
    EXPECT_EQ(shot.size(), live.window->size() * live.window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(live.window);
}

TEST(LiveDiagnosticsWindow, DriveChartsScrollOverTheLastTenSecondsWithAtMost200Points)
{
    LiveWindow live;
    ASSERT_TRUE(live.window && live.exposed && live.model);
    live.model->useEngine(&live.engine);
    EXPECT_EQ(callsOf(live.engine), DriveStart);
    EXPECT_EQ(live.page(), "liveDiagnosticsSimpleMeasurementNoSections");
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.firstChart() != nullptr; }, 3000));
    QObject* chart = live.firstChart();
    QObject* series = chart->property("lineSeries").value<QObject*>();
    ASSERT_NE(series, nullptr);

    // 20 samples a second, as the engine polls; the first chart is stream 1.
    double time = 0;
    // Each step moves the clock by 0.05 s and sends one sample for each of the six drive streams;
    // time carries on between calls.
    auto feed = [&](int samples) {
        for (int i = 0; i < samples; ++i) {
            time += 0.05;
            const double wave = 20 * std::sin(time * 2);
            live.model->liveDiagnosticsDataUpdated(
                {{1, 0, 24.5}, {1, 1, wave}, {1, 2, -wave}, {1, 3, wave / 2}, {1, 4, 3}, {1, 10, 200}}, time);
        }
    };
    feed(100); // to 5 s
    // 100 samples at 0.05 s end at 5 s: all are kept, and the axis still stands at its first 0 to
    // 10.
    EXPECT_EQ(series->property("count").toInt(), 100);
    EXPECT_EQ(chart->property("xMin").toDouble(), 0);
    EXPECT_EQ(chart->property("xMax").toDouble(), 10);
    feed(150); // to 12.5 s: points above 10 s drop the oldest once there are 200
    // 250 samples have been fed by now, but the series holds 200, which is 10 s at 20 a second;
    // the axis runs from 2.5 to 12.5.
    EXPECT_EQ(series->property("count").toInt(), 200);
    EXPECT_NEAR(chart->property("xMin").toDouble(), time - 10, 1e-9);
    EXPECT_NEAR(chart->property("xMax").toDouble(), time, 1e-9);
    feed(60);
    // At 310 samples, 15.5 s, the count has not grown: the limit holds while the chart scrolls.
    EXPECT_EQ(series->property("count").toInt(), 200);
    // At the start size the first two charts show whole, the second one
    // down to its time axis.
    live.atStartSize();
    QQuickItem* grid = live.item("chartGrid");
    ASSERT_NE(grid, nullptr);
    EXPECT_LE(2 * grid->property("cellHeight").toReal(), grid->height());
    QQuickItem* contents = grid->property("contentItem").value<QQuickItem*>();
    QList<QQuickItem*> cells;
    for (QQuickItem* child : contents->childItems())
        if (child->objectName() == QLatin1String("chartCell") && child->isVisible())
            cells << child;
    ASSERT_GE(cells.size(), 2);
    // Child items need not come in the order they are laid out, so the cells are sorted from top
    // to bottom before the second is picked.
    std::sort(cells.begin(), cells.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    // Both rectangles are taken to scene coordinates, because the cells and the grid have
    // different parents. The half pixel below allows for rounding.
    const QRectF gridRect = grid->mapRectToScene(QRectF(0, 0, grid->width(), grid->height()));
    const QRectF second = cells[1]->mapRectToScene(QRectF(0, 0, cells[1]->width(), cells[1]->height()));
    EXPECT_LE(second.bottom(), gridRect.bottom() + 0.5) << "the second chart is cut";
    // The tab bar's texts in the program's text style.
    QQuickItem* tab = live.item("tab0");
    ASSERT_NE(tab, nullptr);
    QQuickItem* label = tab->property("contentItem").value<QQuickItem*>();
    EXPECT_EQ(label->property("color").value<QColor>(), QColor("#002B45"));
    QTest::qWait(200);
    const QImage shot = saveScreenshot(live.window, QStringLiteral("live-diagnostics-drive"));
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(live.window);
}

TEST(LiveDiagnosticsWindow, TabsAndSectionsChooseWhatStreams)
{
    LiveWindow live;
    ASSERT_TRUE(live.window && live.exposed && live.model);
    live.model->useEngine(&live.engine);
    // Drops the drive start, so that the next check sees only what the click causes.
    live.engine.ldCalls.clear();

    clickItem(live.window, live.item("tab1"));
    // Leaving the drive tab ends its session, and nothing starts in its place while no section is
    // open.
    EXPECT_EQ(callsOf(live.engine), "stop");
    EXPECT_EQ(live.page(), "liveDiagnosticsActuatorChannel");
    const QString module = live.model->actuatorChannelModel()->get(0).value("moduleName").toString();
    ASSERT_FALSE(module.isEmpty());
    QQuickItem* header = nullptr;
    // The predicate also stores the header it finds, which the clicks below use to open and close
    // the section.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (header = live.item(qPrintable("sectionHeader:" + module))); }, 3000));

    live.engine.ldCalls.clear();
    clickItem(live.window, header);
    // Opening replaces the session: a stop comes first, then one start for node 5. Stream 1024 is
    // part of that start although offered() does not list it.
    EXPECT_EQ(callsOf(live.engine), "stop | start 5:27 5:1024 5:28 5:14");
    ASSERT_TRUE(QTest::qWaitFor([&] { return live.firstChart() != nullptr; }, 3000)) << "channel 3 is charted";
    // Forty samples up to 2 s; the value of stream 14 runs as a sawtooth between -4 and 5.
    for (int i = 1; i <= 40; ++i)
        live.model->liveDiagnosticsDataUpdated({{5, 14, i % 10 - 4.0}, {5, 28, 2}, {5, 27, 1}}, i * 0.05);
    // The chart's title names its channel first: a long one loses the
    // module's name (the section's), not the channel's.
    const QString title = live.firstChart()->property("title").toString();
    EXPECT_FALSE(title.startsWith(module)) << title.toStdString();
    EXPECT_TRUE(title.endsWith(module)) << title.toStdString();
    live.atStartSize();
    QTest::qWait(300);
    const QImage shot = saveScreenshot(live.window, QStringLiteral("live-diagnostics-actuators"));
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(live.window);

    live.engine.ldCalls.clear();
    clickItem(live.window, header);
    EXPECT_EQ(callsOf(live.engine), "stop") << "closing the section stops the session";
    // The proxy lists no rows again once the section is closed.
    EXPECT_EQ(live.model->actuatorChannelModel()->proxyModel()->rowCount(), 0);

    // No angle sensor is offered: the page says so with the tab's title.
    clickItem(live.window, live.item("tab2"));
    EXPECT_EQ(live.page(), "liveDiagnosticsNoneAvailable");
    QQuickItem* none = live.item("liveDiagnosticsNoneAvailable");
    EXPECT_EQ(none->property("screenName").toString(), qtTrId("gui.live_diagnostics.title.angle_sensors"));
    QTest::qWait(100);
    saveScreenshot(live.window, QStringLiteral("live-diagnostics-none-available"));
    expectNoRawIds(live.window);
}

// Both cases must end alike: one stop, the error page, disabled tabs, the ended flag set and an
// empty drive model. Each case gets a fresh window, since an ended session does not come back.
TEST(LiveDiagnosticsWindow, AChangeOfTheConnectionEndsTheSessionAndFreezesTheTabs)
{
    struct Case
    {
        const char* name;
        std::function<void(LiveWindow&)> change;
    };
    const Case cases[] = {
        {"out of live update", [](LiveWindow& live) { live.globalState.setState(CommonDefs::ConnectionState_NotConnected); }},
        {"any connection change", [](LiveWindow& live) { emit live.io.connectionStateChanged(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveWindow live;
        ASSERT_TRUE(live.window && live.exposed && live.model);
        live.model->useEngine(&live.engine);
        live.engine.ldCalls.clear();
        c.change(live);
        EXPECT_EQ(callsOf(live.engine), "stop");
        EXPECT_EQ(live.page(), "liveDiagnosticsError");
        EXPECT_FALSE(live.item("tabBar")->isEnabled());
        EXPECT_TRUE(live.window->property("hasSessionEnded").toBool());
        // The click lands on a disabled tab bar; the call list must still hold the single stop
        // from before.
        clickItem(live.window, live.item("tab1"));
        EXPECT_EQ(callsOf(live.engine), "stop") << "no screen change once ended";
        EXPECT_EQ(live.model->driveViewModel()->rowCount(), 0);
    }
    // The document of the window goes: the window closes.
    LiveWindow live;
    ASSERT_TRUE(live.window);
    bool closed = false;
    // closed() is not a signal of the C++ class QQuickWindow, so it is connected by name at run
    // time.
    QObject::connect(live.window, SIGNAL(closed()), live.window, SLOT(deleteLater()));
    QObject::connect(live.window, &QObject::destroyed, [&] { closed = true; });
    // Another document's handle: the window, opened on 3, has to stay.
    emit live.io.documentClosed(4);
    EXPECT_TRUE(live.window->isVisible());
    emit live.io.documentClosed(3);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 3000));
}

// The start of the drive session waits for the chair while the user clicks
// a tab, opens a section or closes the window: nothing crashes, no second
// wait begins inside the first, and no session outlives the window.
TEST(LiveDiagnosticsWindow, GesturesWhileASessionStartWaitsStartNoSecondWait)
{
    struct Case
    {
        const char* name;
        // Runs from the event loop inside the wait, while useEngine() has not returned.
        std::function<void(LiveWindow&)> during;
        // The whole call list expected, the interrupted drive start included.
        std::string calls;
        // The page expected afterwards; empty means that the window must be gone instead.
        QString page;
    };
    // In all three cases the drive start is followed by its stop. The tab alone starts nothing
    // more, as no section is open; with the section, the actuator streams start after the stop.
    const Case cases[] = {
        {"a tab", [](LiveWindow& live) { clickItem(live.window, live.item("tab1")); },
         std::string(DriveStart) + " | stop", "liveDiagnosticsActuatorChannel"},
        {"a tab and its section",
         [](LiveWindow& live) {
             clickItem(live.window, live.item("tab1"));
             QTest::qWait(50);
             const QString module = live.model->actuatorChannelModel()->get(0).value("moduleName").toString();
             clickItem(live.window, live.item(qPrintable("sectionHeader:" + module)));
         },
         std::string(DriveStart) + " | stop | start 5:27 5:1024 5:28 5:14", "liveDiagnosticsActuatorChannel"},
        {"closing the window",
         [](LiveWindow& live) {
             live.window->close();
             live.window->deleteLater();
         },
         std::string(DriveStart) + " | stop", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LiveWindow live;
        ASSERT_TRUE(live.window && live.exposed && live.model);
        bool acted = false;
        // Stands in for the chair's delay: a nested event loop of 300 ms in which timers and
        // clicks are still handled.
        live.engine.ldWait = [&] {
            // The section case starts a second session, so the flag keeps the gesture from being
            // scheduled again if the hook runs once more.
            if (!acted) {
                acted = true;
                // A zero timer fires only once the loop below is running, which places the gesture
                // inside the wait and not before it.
                QTimer::singleShot(0, [&] { c.during(live); });
            }
            QEventLoop loop;
            // Long enough to cover the 50 ms pause between the tab and section clicks.
            QTimer::singleShot(300, &loop, &QEventLoop::quit);
            loop.exec();
        };
        live.model->useEngine(&live.engine);
        // A start that waited inside the first wait would make this 2.
        EXPECT_EQ(live.engine.ldDeepestWait, 1);
        EXPECT_EQ(callsOf(live.engine), c.calls);
        if (!c.page.isEmpty()) {
            ASSERT_TRUE(live.window);
            EXPECT_EQ(live.page(), c.page);
        } else {
            // deleteLater() acts only when an event loop gets to it, so the check polls for the
            // null pointer.
            EXPECT_TRUE(QTest::qWaitFor([&] { return live.window.isNull(); }, 2000));
        }
    }
}

#include "LiveDiagnosticsWindowTest.moc"
