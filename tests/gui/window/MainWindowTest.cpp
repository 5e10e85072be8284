// The main window in a real window over the fake engine: its size, the
// light box's hold on menus and the close button, the close protocol, the
// file names of save-as and export, the engineering menus by access level,
// the views the menus ask for by name, and the one live-diagnostics window.
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/support/LogCapture.h"

#include "gui/platform/WindowCloseGuard.h"

#include "KivoCommon/CommonDefs.h"

#include <QDir>
#include <QFile>
#include <QQmlListReference>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Levels are ordered numbers and a right holds from its level upwards. The bare 32 in the tables
// below lies between Dealer and Engineering.
const int Dealer = 16;
const int Engineering = 64;
const int Developer = 32768;

// The image is in device pixels, hence the ratio in the size. The least number of colours catches
// a window that was grabbed empty.
void expectShot(QQuickWindow* window, const char* name)
{
    const QImage shot = saveScreenshot(window, QLatin1String(name));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio()) << name;
    EXPECT_GE(distinctColours(shot), 16) << name;
}

// A missing object reads as off, so a check that expects an entry to be on also proves that it
// exists.
bool enabled(QObject* obj)
{
    return obj && obj->property("enabled").toBool();
}

} // namespace

TEST(MainWindow, StartsAtItsMinimumAndTheLightBoxHoldsMenusAndCloseButton)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    EXPECT_EQ(main.window->minimumSize(), QSize(974, 750));
    EXPECT_EQ(main.window->size(), QSize(974, 750));
    main.settle();
    expectShot(main.window, "main-window-start");
    expectNoRawIds(main.window);

    const char* guarded[] = {"fileMenu", "calibrateMenu", "viewMenu", "helpMenu"};
    for (const char* menu : guarded)
        EXPECT_TRUE(enabled(main.object(menu))) << menu;
    // Any item on the light box would do; a message is the simplest, as it needs no document. The
    // depth of 1 makes sure that it is up before the menus are checked.
    MainWindowHarness::call(main.lightbox, "showMessage",
                            {int(CommonDefs::DialogType_Info), QStringLiteral("Reading the chair"),
                             QStringLiteral("Please wait"), 0});
    ASSERT_EQ(main.depth(), 1);
    for (const char* menu : guarded)
        EXPECT_FALSE(enabled(main.object(menu))) << menu;
    // The menus and the window's close button are held separately, so both are checked, here and
    // after the light box is cleared.
    EXPECT_TRUE(main.io.closeGuard()->isCloseDisabled());
    main.settle();
    expectShot(main.window, "main-window-lightbox");

    MainWindowHarness::call(main.lightbox, "clear");
    // Polled, since the menus need not come back within the call that clears the light box.
    MW_EXPECT_EVENTUALLY(enabled(main.object("fileMenu")));
    EXPECT_FALSE(main.io.closeGuard()->isCloseDisabled());
}

TEST(MainWindow, CloseWaitsForTheEngineToCloseEveryDocument)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    main.open(QStringLiteral("/configs/unsaved.kci"));
    // Discards the tasks queued up to here, so that those seen next come from closing.
    main.taskNames();

    main.window->close();
    EXPECT_TRUE(main.window->isVisible()) << "refused until the engine is done";
    // Each poll empties the queue, so the condition is met only when one poll finds this task and
    // nothing else with it.
    MW_ASSERT_EVENTUALLY(main.taskNames() == QStringList{QStringLiteral("applicationWantsToClose")});
    // The engine asks about the unsaved file meanwhile; a second close does nothing.
    main.window->close();
    main.settle(100);
    EXPECT_TRUE(main.window->isVisible());
    // The first request is still open, so the second close must not queue the task again.
    EXPECT_TRUE(main.taskNames().isEmpty());
    EXPECT_GE(main.io.closeGuard()->refusedCount(), 1);

    // Only this signal lets the window go. The test plays the engine's part here, as the fake does
    // not answer the request by itself.
    emit main.engine.readyForApplicationClose(0);
    MW_EXPECT_EVENTUALLY(!main.window->isVisible());
}

TEST(MainWindow, SaveAsAndExportAppendTheirExtensionOnlyWhenMissing)
{
    struct Case
    {
        const char* action; // an action of the window, or a menu entry
        bool isEntry;
        const char* chosen;
        const char* saved;
    };
    // Only the action's own extension counts as present: saving as a.csv gives a.csv.kci, while
    // the export leaves x.csv as it is.
    const Case cases[] = {
        {"saveAsAction", false, "file:///configs/a.kci", "file:///configs/a.kci"},
        {"saveAsAction", false, "file:///configs/a", "file:///configs/a.kci"},
        {"saveAsAction", false, "file:///configs/a.csv", "file:///configs/a.csv.kci"},
        {"exportCsvEntry", true, "file:///exports/x", "file:///exports/x.csv"},
        {"exportCsvEntry", true, "file:///exports/x.csv", "file:///exports/x.csv"},
    };
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    const uint handle = main.open(QStringLiteral("/configs/chair.kci"));
    QObject* mainWindow = main.window;
    QObject* fileDialog = main.object("fileDialog");
    ASSERT_NE(fileDialog, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        // Starts each case with an empty queue, so that "saveAs" below has to be the only task.
        main.taskNames();
        if (c.isEntry) {
            // Export needs a tab with parameters; the placeholder page has
            // none, so the entry is off and its signal is sent directly.
            EXPECT_FALSE(enabled(main.object(c.action)));
            main.trigger(c.action);
        } else {
            // The save-as action is reached as a property of the window, whereas the export entry
            // is found by its object name.
            QObject* action = mainWindow->property(c.action).value<QObject*>();
            ASSERT_TRUE(QMetaObject::invokeMethod(action, "trigger"));
        }
        // The light box and the dialog each keep their own state; both have to agree before the
        // answer below is given.
        MW_ASSERT_EVENTUALLY(main.depth() == 1 && fileDialog->property("isOpen").toBool());
        // Stands for the user's choice: accepted, the chosen files and the folder, which the
        // window then remembers in the global state.
        MainWindowHarness::call(fileDialog, "finish",
                                {true, QVariantList{QUrl(QString::fromLatin1(c.chosen))}, "file:///configs"});
        EXPECT_EQ(main.state.rememberedDialogDirectory(), QUrl(QStringLiteral("file:///configs")));
        EXPECT_FALSE(fileDialog->property("isOpen").toBool());
        // Save-as and export queue the same task, with the handle first and the file second. The
        // extension is what tells them apart.
        ASSERT_EQ(main.taskNames(), QStringList{QStringLiteral("saveAs")});
        ASSERT_EQ(main.taskArguments().front().size(), 2);
        EXPECT_EQ(main.taskArguments().front().at(0).toUInt(), handle);
        EXPECT_EQ(main.taskArguments().front().at(1).toString().toStdString(), c.saved);
        // The save task's end takes the dialog's item off.
        main.finishTask(true);
        MW_ASSERT_EVENTUALLY(main.depth() == 0);
    }
}

TEST(MainWindow, EngineeringMenusAndTheLogShortcutOnlyFromHvrEngineering)
{
    struct Case
    {
        int level;
        bool engineering;
        bool developer;
    };
    const Case cases[] = {{Dealer, false, false}, {32, false, false}, {Engineering, true, false}, {Developer, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        MainWindowHarness main(c.level, c.level);
        ASSERT_TRUE(main.ready());
        QObject* bar = main.object("menuBar");
        ASSERT_NE(bar, nullptr);
        // Five menus are there at any level, and each of the two special ones adds one: 5 for
        // Dealer and 32, 6 for Engineering, 7 for Developer.
        EXPECT_EQ(bar->property("count").toInt(), 5 + int(c.engineering) + int(c.developer));
        EXPECT_EQ(main.object("engineeringMenu") != nullptr, c.engineering);
        EXPECT_EQ(main.object("developerMenu") != nullptr, c.developer);

        // The signal is declared in QML and has no C++ member to point to, so the spy takes it by
        // its signature text.
        QSignalSpy asked(main.window, SIGNAL(viewRequested(QString)));
        LogCapture log("qml");
        main.window->requestActivate();
        (void)QTest::qWaitForWindowActive(main.window); // the key click below needs it; no window manager here
        QTest::keyClick(main.window, Qt::Key_L, Qt::ControlModifier | Qt::ShiftModifier);
        main.settle(50);
        if (c.engineering) {
            ASSERT_EQ(asked.count(), 1);
            EXPECT_EQ(asked.first().first().toString(), QStringLiteral("logs/DebuggingLogsWindow.qml"));
        } else {
            EXPECT_EQ(asked.count(), 0) << "Ctrl+Shift+L does nothing";
        }
        // They follow a later change of the highest level (a key's level
        // arrives with a connection), in their order.
        const auto titles = [&] {
            // Starts after the five fixed menus, so the list holds just the special ones in the
            // order of the bar.
            const QQmlListReference menus(bar, "menus");
            QStringList shown;
            for (int i = 5; i < menus.count(); ++i)
                shown << menus.at(i)->objectName();
            return shown;
        };
        // Whatever the case began with, the bar now goes through 5, 7 and 6 menus: both special
        // ones leave, both come back in order, then only the developer menu leaves.
        main.state.setLevels(Dealer, Dealer);
        MW_ASSERT_EVENTUALLY(bar->property("count").toInt() == 5);
        // Waited for apart from the count, since an object taken off the bar may be deleted a
        // little later.
        MW_ASSERT_EVENTUALLY(main.object("engineeringMenu") == nullptr);
        main.state.setLevels(Developer, Developer);
        MW_ASSERT_EVENTUALLY(bar->property("count").toInt() == 7);
        EXPECT_EQ(titles(), (QStringList{QStringLiteral("engineeringMenu"), QStringLiteral("developerMenu")}));
        main.state.setLevels(Engineering, Engineering);
        MW_ASSERT_EVENTUALLY(bar->property("count").toInt() == 6);
        EXPECT_EQ(titles(), QStringList{QStringLiteral("engineeringMenu")});
        // Back to the level of the case, which must give the count that the window started with.
        main.state.setLevels(c.level, c.level);
        MW_ASSERT_EVENTUALLY(bar->property("count").toInt() == 5 + int(c.engineering) + int(c.developer));

        // Developer is the one level with both menus, so their pictures are taken only there.
        if (c.developer) {
            main.state.setLevels(Developer, Developer);
            main.open(QString(), QStringLiteral("Chair blue"));
            main.settle();
            for (const char* menu : {"engineeringMenu", "developerMenu"}) {
                // A press just after another menu closed may only end that menu's popup.
                const QString title = QLatin1String(menu) + QLatin1String("Title");
                // The loop ends as soon as the menu is visible: one press too many would close it
                // again.
                for (int attempt = 0; attempt < 3 && !main.object(menu)->property("visible").toBool(); ++attempt) {
                    main.click(MainWindowHarness::item(main.window->contentItem(), title));
                    main.settle(300);
                }
                EXPECT_TRUE(main.object(menu)->property("visible").toBool()) << menu;
                expectShot(main.window, menu[0] == 'e' ? "main-window-engineering-menu" : "main-window-developer-menu");
                // Closed before the next round, so that the second menu is not opened over the
                // first.
                QMetaObject::invokeMethod(main.object(menu), "close");
                main.settle();
            }
        }
    }
}

TEST(MainWindow, EntriesFollowTheirGatesAndAskForTheirViewsByName)
{
    // withDocument marks the entries that stay off until a document is open. All entries are
    // checked in both situations.
    struct Case
    {
        const char* entry;
        const char* view; // nullptr: no view, only the gate is checked
        bool withDocument;
    };
    const Case cases[] = {
        {"internetSettingsEntry", "periphery/InternetSettingsDialog.qml", false},
        {"setLanguageEntry", "periphery/SetLanguageDialog.qml", false},
        {"supportRequestEntry", "logs/SaveLogs.qml", false},
        {"aboutEntry", "periphery/AboutDialog.qml", false},
        {"createBundleEntry", "bundle/CreateBundleDialog.qml", false},
        {"bluetoothBenchmarkEntry", "mainwindow/BluetoothBenchmarkWindow.qml", false},
        {"parameterValuesEntry", "tree/ParameterValuesDialog.qml", true},
        {"showSystemSummaryEntry", "summary/NewSystemSummaryDialog.qml", true},
        {"sipAndPuffEntry", "tuning/SipAndPuffDialog.qml", true},
        {"gyroTuningEntry", "tuning/GyroTuningDialog.qml", true},
        {"simulatedAlcTuningEntry", "tuning/ALCTuningDialog.qml", false},
        {"liveDiagnosticsEntry", "livediag/LiveDiagnostics.qml", true},
        // Off without a module list to add from (the fake document has none).
        {"addModuleEntry", "controller/AddModuleDialog.qml", true},
    };
    MainWindowHarness main(Developer, Developer);
    ASSERT_TRUE(main.ready());
    // Without a document the document entries are off.
    for (const Case& c : cases)
        EXPECT_EQ(enabled(main.object(c.entry)), !c.withDocument) << c.entry;
    EXPECT_FALSE(enabled(main.object("saveEntry") ? main.window->property("saveAction").value<QObject*>() : nullptr));

    // Being connected and in live update meets the conditions of the chair entries, so after the
    // open() below just addModuleEntry stays off.
    main.state.setConnected(true);
    main.state.setState(CommonDefs::ConnectionState_LiveUpdate);
    main.open(QString(), QStringLiteral("Chair blue"));
    main.settle(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(enabled(main.object(c.entry)), QByteArray(c.entry) != "addModuleEntry");
        QSignalSpy asked(main.window, SIGNAL(viewRequested(QString)));
        LogCapture log("qml");
        // The signal is sent even for the entry that is off, so the name of its view is checked as
        // well.
        main.trigger(c.entry);
        ASSERT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.first().first().toString().toStdString(), c.view);
        // The expectation follows from the resources themselves: a view that is there must give no
        // error, one that is not must give exactly one.
        const bool present = QFile::exists(QStringLiteral(":/gui/") + QLatin1String(c.view));
        // A view that is not there is an error in the log, and nothing opens.
        EXPECT_EQ(log.count(QStringLiteral("cannot load ") + QLatin1String(c.view)), present ? 0 : 1)
            << log.joined().toStdString();
        if (!present) {
            EXPECT_EQ(main.depth(), 0);
        }
        // Takes off what this entry opened, so the next one starts with an empty light box.
        MainWindowHarness::call(main.lightbox, "clear");
        main.settle(20);
    }
    // Only the state changes; the document stays open, so the entry goes off for this reason
    // alone.
    main.state.setState(CommonDefs::ConnectionState_NotConnected);
    EXPECT_FALSE(enabled(main.object("liveDiagnosticsEntry"))) << "live or bulk edit only";
}

TEST(MainWindow, LiveDiagnosticsOpensOneWindowUntilThatWindowSignalsClosed)
{
    QTemporaryDir dir;
    {
        // The inner block ends before the window is made, so the file's destructor has written and
        // closed it by the time it is loaded.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("livediag")));
        // The folder and the name have to match what the window asks for, as only the base of the
        // path is changed below.
        QFile view(QDir(dir.path()).filePath(QStringLiteral("livediag/LiveDiagnostics.qml")));
        ASSERT_TRUE(view.open(QIODevice::WriteOnly));
        view.write("import QtQuick 2.15\nimport QtQuick.Window 2.15\n"
                   "Window { property int documentHandle: 0; property var kivoEngine: null; signal closed();"
                   " width: 200; height: 100 }\n");
    }
    MainWindowHarness main(Engineering, Engineering);
    ASSERT_TRUE(main.ready());
    // The window now takes its views from the temporary folder. The slash at the end marks it as a
    // folder; without it the relative name would not lead inside.
    main.window->setProperty("viewBase", QUrl::fromLocalFile(dir.path() + QLatin1Char('/')));
    main.state.setState(CommonDefs::ConnectionState_BulkEdit);
    const uint handle = main.open(QStringLiteral("/configs/chair.kci"));
    main.settle(50);

    QSignalSpy asked(main.window, SIGNAL(viewRequested(QString)));
    ASSERT_TRUE(enabled(main.object("liveDiagnosticsEntry")));
    main.trigger("liveDiagnosticsEntry");
    // The window keeps the open view in this property. While it is set, the entry is off and a
    // second one is refused.
    QObject* view = main.window->property("liveDiagnosticsWindow").value<QObject*>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->property("documentHandle").toUInt(), handle);
    EXPECT_EQ(view->property("kivoEngine").value<QObject*>(), &main.engine);
    EXPECT_FALSE(enabled(main.object("liveDiagnosticsEntry")));
    // Calls the function directly, past the disabled entry, so the function's own check is tested
    // too.
    MainWindowHarness::call(main.window, "openLiveDiagnostics");
    EXPECT_EQ(asked.count(), 1) << "one window at a time";

    // Emits the signal that the small view declares. It is the signal that frees the property,
    // which turns the entry on again and lets a second request through.
    ASSERT_TRUE(QMetaObject::invokeMethod(view, "closed"));
    EXPECT_EQ(main.window->property("liveDiagnosticsWindow").value<QObject*>(), nullptr);
    EXPECT_TRUE(enabled(main.object("liveDiagnosticsEntry")));
    main.trigger("liveDiagnosticsEntry");
    EXPECT_EQ(asked.count(), 2);
    EXPECT_NE(main.window->property("liveDiagnosticsWindow").value<QObject*>(), nullptr);
}

TEST(MainWindow, LeavingLiveUpdateByKeyAndTheSummaryAfterTheFirmwareUpgradeReboot)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    // Key events go to the active window, so the shortcut test cannot start before this.
    main.window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.window));
    main.taskNames();
    struct Case
    {
        int state;
        bool leaves;
    };
    // The live update case has to come last: the arguments checked after the loop are those of the
    // last taskNames() call. In bulk edit the same key queues nothing.
    for (const Case c : {Case{CommonDefs::ConnectionState_BulkEdit, false}, Case{CommonDefs::ConnectionState_LiveUpdate, true}}) {
        main.state.setState(c.state);
        QTest::keyClick(main.window, Qt::Key_B, Qt::ControlModifier);
        main.settle(30);
        EXPECT_EQ(main.taskNames(), c.leaves ? QStringList{QStringLiteral("setLiveUpdate")} : QStringList()) << c.state;
    }
    EXPECT_EQ(main.taskArguments().value(0).value(0), QVariant(false));

    // This entry needs a connection, which the window takes from the global state and which is set
    // next.
    EXPECT_FALSE(enabled(main.object("enterFugModeEntry"))) << "only with a chair";
    main.state.setConnected(true);
    const uint chair = main.open(QString(), QStringLiteral("Chair blue"));
    QSignalSpy asked(main.window, SIGNAL(viewRequested(QString)));
    main.trigger("enterFugModeEntry");
    ASSERT_EQ(main.taskNames(), QStringList{QStringLiteral("rebootInFirmwareUpgradeMode")});
    LogCapture log("qml");
    // The result does not say which task it belongs to. The window opens the summary because it
    // remembers that it asked for the reboot, and it forgets this with the first result.
    main.finishTask(true);
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("summary/NewSystemSummaryDialog.qml"));
    // Only the reboot's own result opens the summary.
    main.finishTask(true);
    EXPECT_EQ(asked.count(), 1);
    main.trigger("enterFugModeEntry");
    // The second reboot is asked for anew, so only the failure explains why the count stays at 1.
    main.finishTask(false, 1);
    EXPECT_EQ(asked.count(), 1) << "a failed reboot opens nothing";
    EXPECT_EQ(main.content->property("currentDocumentHandle").toUInt(), chair);
}

TEST(MainWindow, EditAndCalibrateFollowTheDocumentTheChairAndTheLevel)
{
    // The last four flags are the expected results, the others set the scene. gyro is whether the
    // entry is on, gyroShown whether gyro tuning is allowed at this level at all.
    struct Case
    {
        int level;
        bool connected;
        bool chairTab; // else a file tab
        bool sipAndPuff;
        bool gyro;
        bool gyroShown;
        bool alc;
    };
    // Only a Dealer is asked whether the chair has ALC; above, it can always be tuned.
    const Case cases[] = {
        {Dealer, true, true, true, false, false, false},
        {32, true, true, true, true, true, true},
        {32, false, true, false, false, true, false},
        {32, true, false, false, false, true, false},
        {8, true, true, false, false, false, false},
    };
    // Sip and puff needs a connected chair in the open tab and a level above 8, gyro tuning the
    // same from 32. At level 32 without a connection or on a file tab, gyro tuning is still
    // allowed but its entry is off.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " connected " << c.connected << " chair " << c.chairTab);
        // A new window for each case, as the level has to be set before it is made and no document
        // may be left from the case before.
        MainWindowHarness main(c.level, c.level);
        ASSERT_TRUE(main.ready());
        EXPECT_FALSE(enabled(main.object("editMenu"))) << "no document yet";
        main.state.setConnected(c.connected);
        // The name has an effect only for the chair; for a file open() ignores it.
        main.open(c.chairTab ? QString() : QStringLiteral("/configs/chair.kci"), QStringLiteral("Chair blue"));
        EXPECT_TRUE(enabled(main.object("editMenu")));
        EXPECT_EQ(enabled(main.object("sipAndPuffEntry")), c.sipAndPuff);
        EXPECT_EQ(enabled(main.object("gyroTuningEntry")), c.gyro);
        EXPECT_EQ(main.window->property("isGyroTuningAllowed").toBool(), c.gyroShown);
        // The ALC entry is decided when the menu opens: the fake chair has no ALC.
        QObject* calibrate = main.object("calibrateMenu");
        // Sends the signal that opening the menu would send, so the decision is made without
        // showing a popup.
        QMetaObject::invokeMethod(calibrate, "aboutToShow");
        EXPECT_EQ(enabled(main.object("alcTuningEntry")), c.alc);
        EXPECT_FALSE(enabled(main.object("joystickShapingMenu"))) << "no joystick to shape";
        // The convert entry likewise, and only from Dealer up.
        QMetaObject::invokeMethod(main.object("fileMenu"), "aboutToShow");
        EXPECT_FALSE(enabled(main.object("convertEntry")));
        // The entry is off in each case, so only its being shown depends on the level: hidden at
        // 8, shown at 16 and 32.
        EXPECT_EQ(main.object("convertEntry")->property("shown").toBool(), c.level >= Dealer);
    }
}
