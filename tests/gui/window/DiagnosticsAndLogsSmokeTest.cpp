// The diagnostics page of the simulated chair's document, read over the
// simulated radio by the real engine, and the log window following the
// running program's own log: both in real windows, with screenshots. The
// program runs in a child process of its own (the log service is made once
// per process and cannot be started a second time there).
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"
#include "gui/startup/StudioApplication.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairProfile.h"
#include "simulator/ChairRadioSetup.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"

#include <QAbstractItemModel>
#include <QClipboard>
#include <QCoreApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

namespace {

// The page as the document window hosts it, over a light box.
const char* const Harness = R"(
import QtQuick 2.15
import QtQuick.Window 2.15
import "qrc:/gui/dialogs"
import "qrc:/gui/diagnostics"
import "qrc:/gui/logs"
Window {
    id: root
    width: 1100
    height: 760
    visible: true
    color: "#f3f5f8"
    property alias page: page
    DiagnosticsPage { id: page; anchors.fill: parent; documentHandle: chairHandle }
    LightBox { id: lightbox; anchors.fill: parent; signalObject: io; windowToDimm: page }
    // As the main window's action opens it: a new window each time.
    function openLogs() {
        return Qt.createComponent("qrc:/gui/logs/DebuggingLogsWindow.qml").createObject(root)
    }
}
)";

int soakSeconds()
{
    bool ok = false;
    const int seconds = qEnvironmentVariableIntValue("KIVO_LOG_SOAK_SECONDS", &ok);
    return ok && seconds > 0 ? seconds : 2;
}

QAbstractItemModel* modelOf(QObject* view)
{
    return view->property("model").value<QAbstractItemModel*>();
}

QStringList column(QAbstractItemModel* model, int role, int from = 0)
{
    QStringList values;
    for (int row = from; row < model->rowCount(); ++row)
        values << model->index(row, 0).data(role).toString();
    return values;
}

void diagnosticsPageOfTheReadChair(StudioApplication& studio, QQuickWindow* window, int handle)
{
    QObject* page = window->property("page").value<QObject*>();
    ASSERT_NE(page, nullptr);
    QObject* data = page->property("diagnosticsData").value<QObject*>();
    ASSERT_NE(data, nullptr);
    QQuickItem* events = findItem(window->contentItem(), "eventsList");
    QQuickItem* stats = findItem(window->contentItem(), "statsList");
    ASSERT_NE(events, nullptr);
    ASSERT_NE(stats, nullptr);
    // The event log follows the active errors as a task of its own.
    ASSERT_TRUE(serveUntil([&] { return events->property("count").toInt() > 2 && stats->property("count").toInt() > 0; }));
    EXPECT_TRUE(page->property("supportsStats").toBool());
    // The chair reports one active error, and its log holds a lost-time marker.
    EXPECT_EQ(data->property("numberOfActiveEvents").toInt(), 1);
    QAbstractItemModel* eventModel = modelOf(events);
    const int codeRole = eventModel->roleNames().key("code");
    const int nameRole = eventModel->roleNames().key("name");
    const int moduleRole = eventModel->roleNames().key("module");
    const int subcodeRole = eventModel->roleNames().key("subcode");
    const QStringList codes = column(eventModel, codeRole);
    // The active error 3.1, then the event log newest first: 3.1 and a
    // lost-time marker.
    EXPECT_EQ(codes, (QStringList{"3", "3", "2"}));
    EXPECT_EQ(column(eventModel, subcodeRole), (QStringList{"1", "1", "43"}));
    // A chair document: its reset buttons show, and work while connected.
    QQuickItem* clearEvents = findItem(window->contentItem(), "clearEventsButton");
    ASSERT_NE(clearEvents, nullptr);
    EXPECT_TRUE(clearEvents->isVisible());
    EXPECT_TRUE(clearEvents->isEnabled());
    QQuickItem* resetStats = findItem(window->contentItem(), "resetStatsButton");
    ASSERT_NE(resetStats, nullptr);
    EXPECT_TRUE(resetStats->isVisible());
    EXPECT_TRUE(studio.io()->isConnectionDocument(uint(handle)));

    // Typing "fc 3" keeps the errors whose code starts with 3 (and the rows
    // whose name or module holds that text: none here).
    QQuickItem* filter = findItem(findItem(window->contentItem(), "eventsFilter"), "filterField");
    ASSERT_NE(filter, nullptr);
    const int total = eventModel->rowCount();
    filter->setProperty("text", QStringLiteral("fc 3"));
    EXPECT_TRUE(serveUntil([&] { return eventModel->rowCount() < total; }, 3000))
        << (codes.join(' ') + " | " + column(eventModel, nameRole).join(" | ") + " | "
            + column(eventModel, moduleRole).join(" | "))
               .toStdString();
    for (const QString& code : column(eventModel, codeRole))
        EXPECT_TRUE(code.startsWith('3')) << code.toStdString();
    filter->setProperty("text", QString());
    ASSERT_TRUE(serveUntil([&] { return eventModel->rowCount() == total; }));

    // The first error row opened, for the picture.
    QQuickItem* firstRow = events->property("contentItem").value<QQuickItem*>()->childItems().value(0);
    if (firstRow)
        clickItem(window, firstRow);
    QTest::qWait(300);
    const QImage shot = saveScreenshot(window, QStringLiteral("diagnostics-page"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);
}

// Frame intervals while the log grows by 1,000 lines a second with Follow on.
void followUnderLoad(QQuickWindow* logs, QAbstractItemModel* model)
{
    // frameSwapped comes from the render thread, queued: a call still on its
    // way after the disconnect must find its state alive, so it owns it.
    struct FrameClock
    {
        QElapsedTimer clock;
        qint64 last = -1;
        std::vector<qint64> frames;
    };
    const auto frameClock = std::make_shared<FrameClock>();
    frameClock->clock.start();
    QObject::connect(logs, &QQuickWindow::frameSwapped, logs, [frameClock] {
        const qint64 now = frameClock->clock.nsecsElapsed();
        if (frameClock->last >= 0)
            frameClock->frames.push_back(now - frameClock->last);
        frameClock->last = now;
    });
    const int seconds = soakSeconds();
    int written = 0;
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < seconds * 1000) {
        // Catch up to 1,000 lines for each second gone.
        const int due = int(run.elapsed());
        while (written < due)
            qCInfo(logPacket()).noquote() << "soak line" << ++written << QString(60, QLatin1Char('x'));
        QTest::qWait(2);
    }
    // The program's own lines may follow the last one written.
    const QString lastWritten = QStringLiteral("soak line %1 ").arg(written);
    ASSERT_TRUE(serveUntil([&] {
        for (int row = model->rowCount() - 1; row >= std::max(0, model->rowCount() - 200); --row) {
            if (model->index(row, 0).data(258).toString().startsWith(lastWritten))
                return true;
        }
        return false;
    }, 10000));
    QObject::disconnect(logs, &QQuickWindow::frameSwapped, logs, nullptr);
    std::vector<qint64> frames = frameClock->frames;
    ASSERT_GT(frames.size(), 10u);
    std::sort(frames.begin(), frames.end());
    const double p99 = frames[frames.size() * 99 / 100] / 1e6;
    const double worst = frames.back() / 1e6;
    const double mean = std::accumulate(frames.begin(), frames.end(), 0.0) / double(frames.size()) / 1e6;
    std::printf("log-window-follow: %d lines in %d s, %zu frames, mean %.1f ms, p99 %.1f ms, worst %.1f ms\n", written,
                seconds, frames.size(), mean, p99, worst);
    // The frame budget is judged on a measuring run (KIVO_LOG_SOAK_SECONDS
    // set, an otherwise idle machine); a test run among others only follows.
    if (qEnvironmentVariableIsSet("KIVO_LOG_SOAK_SECONDS")) {
        EXPECT_LT(p99, 50.0);
    }
}

void logWindowFollowingTheLog(QQuickWindow* harness)
{
    QVariant opened;
    ASSERT_TRUE(QMetaObject::invokeMethod(harness, "openLogs", Q_RETURN_ARG(QVariant, opened)));
    QPointer<QQuickWindow> logs = qobject_cast<QQuickWindow*>(opened.value<QObject*>());
    ASSERT_FALSE(logs.isNull());
    logs->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(logs));
    QObject* data = logs->property("logsData").value<QObject*>();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(serveUntil([&] { return data->property("loaded").toBool(); }, 8000));
    QAbstractItemModel* model = data->property("model").value<QAbstractItemModel*>();
    ASSERT_GT(model->rowCount(), 0) << "the current file holds the program's lines so far";

    const int before = model->rowCount();
    qCInfo(logMain()).noquote() << "<b>chair</b> name stays text";
    qCWarning(logComms()).noquote() << "sending: [F0|01|02|F0]";
    qCCritical(logEngine()).noquote() << "an error line";
    ASSERT_TRUE(serveUntil([&] { return column(model, 258, before).contains(QStringLiteral("an error line")); }));
    const QStringList shown = column(model, 0, before);
    EXPECT_TRUE(shown.filter(QStringLiteral("&lt;b&gt;chair&lt;/b&gt; name stays text")).size() == 1)
        << shown.join('\n').toStdString();
    // The engine's own traffic may log frames in between: look at ours.
    const QStringList sent = shown.filter(QStringLiteral("F0|01|02|F0"));
    ASSERT_EQ(sent.size(), 1) << shown.join('\n').toStdString();
    EXPECT_TRUE(sent.first().contains(QStringLiteral("#12B8FF"))) << sent.first().toStdString();

    // Frozen, new lines wait; unfrozen, they come all at once.
    QQuickItem* freeze = findItem(logs->contentItem(), "freezeButton");
    ASSERT_NE(freeze, nullptr);
    clickItem(logs, freeze);
    const int frozenAt = model->rowCount();
    qCInfo(logMain()).noquote() << "held while frozen";
    QTest::qWait(300);
    EXPECT_EQ(model->rowCount(), frozenAt);
    clickItem(logs, freeze);
    ASSERT_TRUE(serveUntil([&] { return column(model, 258, frozenAt).contains(QStringLiteral("held while frozen")); }));

    // The list follows to the end; the current row's details show below.
    QQuickItem* list = findItem(logs->contentItem(), "logList");
    ASSERT_NE(list, nullptr);
    list->setProperty("currentIndex", int(column(model, 258).lastIndexOf(QStringLiteral("sending: [F0|01|02|F0]"))));
    QTest::qWait(300);
    EXPECT_TRUE(findItem(logs->contentItem(), "logDetail")->property("text").toString().contains(
        QStringLiteral("sending: [F0|01|02|F0]")));
    // Keys on the current row: Up stops following, End follows again,
    // Ctrl+C copies the row's whole line.
    QQuickItem* follow = findItem(logs->contentItem(), "followButton");
    ASSERT_NE(follow, nullptr);
    const int current = list->property("currentIndex").toInt();
    list->forceActiveFocus();
    QTest::keyClick(logs, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              model->index(current, 0).data(259).toString());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("sending: [F0|01|02|F0]")));
    QTest::keyClick(logs, Qt::Key_Up);
    EXPECT_EQ(list->property("currentIndex").toInt(), current - 1);
    EXPECT_FALSE(follow->property("checked").toBool());
    QTest::keyClick(logs, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(list->property("currentIndex").toInt(), std::min(current + 19, model->rowCount() - 1));
    QTest::keyClick(logs, Qt::Key_End);
    EXPECT_TRUE(follow->property("checked").toBool());
    list->setProperty("currentIndex", current);
    // Rows in a monospace family that is installed, each as high as its
    // font's lines (the next row covers no underscore).
    QQuickItem* rowText = findVisibleItem(list, "logRowText");
    ASSERT_NE(rowText, nullptr);
    const QFont rowFont = rowText->property("font").value<QFont>();
    const QFontInfo rowFontInfo(rowFont);
    EXPECT_TRUE(rowFontInfo.fixedPitch()) << rowFontInfo.family().toStdString();
    EXPECT_EQ(rowFontInfo.family(), rowFont.family());
    EXPECT_GE(rowText->parentItem()->height(), QFontMetricsF(rowFont).lineSpacing());
    logs->resize(1024, 750);
    QTest::qWait(200);
    const QImage shot = saveScreenshot(logs, QStringLiteral("log-window"));
    EXPECT_EQ(shot.size(), logs->size() * logs->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);

    followUnderLoad(logs, model);

    // Closed, the window goes with its lines.
    logs->close();
    EXPECT_TRUE(serveUntil([&] { return logs.isNull(); }, 5000)) << "a closed log window is destroyed";
}

} // namespace

TEST(DiagnosticsAndLogsOnTheRealEngine, DISABLED_InItsOwnProcess)
{
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    // The sample chair with its event log shown (the records' state bit),
    // the second one from a first power-up.
    KivoChairSim::ChairProfile chair = KivoChairSim::ChairProfile::sample();
    for (KivoComms::EventRecord& record : chair.logs[KivoComms::EventLog])
        record.state = true;
    if (chair.logs[KivoComms::EventLog].size() > 1)
        chair.logs[KivoComms::EventLog][1].firstPower = true;
    options.simProfile = chair;
    // The disclaimer first.
    ASSERT_TRUE(run.start(options));
    StudioApplication& studio = run.studio();
    ASSERT_TRUE(run.connectAndRead());
    const int handle = studio.io()->remoteHandle();
    ASSERT_NE(handle, 0);
    // Live lines reach the log window from the engineering level up.
    AccessLevels::instance()->setKeyAccessLevel(64);

    {
        QQmlEngine engine;
        QQmlContext* context = engine.rootContext();
        context->setContextProperty(QStringLiteral("io"), studio.io());
        context->setContextProperty(QStringLiteral("globalState"), studio.globalState());
        context->setContextProperty(QStringLiteral("kivoEngineInstance"), studio.engine());
        context->setContextProperty(QStringLiteral("chairHandle"), handle);
        QQmlComponent component(&engine);
        component.setData(Harness, QUrl(QStringLiteral("qrc:/diagnostics-harness.qml")));
        std::unique_ptr<QObject> root(component.create());
        ASSERT_NE(root, nullptr) << component.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(root.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        diagnosticsPageOfTheReadChair(studio, window, handle);
        logWindowFollowingTheLog(window);
    }
    AccessLevels::instance()->clearKeyAccessLevel();
    EXPECT_EQ(studio.shutdown(), 0);
}

TEST(DiagnosticsAndLogsOnTheRealEngine, DiagnosticsPageOfTheReadChairAndTheLiveLogWindow)
{
    const OwnProcessRun child
        = runTestInOwnProcess(QStringLiteral("DiagnosticsAndLogsOnTheRealEngine.DISABLED_InItsOwnProcess"));
    ASSERT_TRUE(child.finished) << child.output.toStdString();
    EXPECT_TRUE(child.passed()) << "exit " << child.exitCode << "\n" << child.output.toStdString();
    const QString& out = child.output;
    const int figures = out.indexOf(QStringLiteral("log-window-follow:"));
    if (figures >= 0)
        std::printf("%s\n", qPrintable(out.mid(figures, out.indexOf('\n', figures) - figures)));
}
