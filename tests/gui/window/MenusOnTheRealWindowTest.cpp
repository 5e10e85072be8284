// The menus of the real main window on the real engine, connected to the
// engineering chair and at the program's start size: dialog entries of the
// Calibrate, Help, Edit and Engineering menus show their dialogs from a
// click on the menu, the support request reaches its saved file, and the File
// entries that ask for a file take it through the main window's file
// dialog and reach their result. On the OEM chair the load-compensation
// tuning runs in its dialog until its Close ends it, and the toolbar's chair
// configurations reach the chair's answer.
#include "tests/gui/window/RealWindowFixture.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "engine/core/KivoEngine.h"
#include "simulator/ChairRadioSetup.h"
#include "simulator/SimulatedChair.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <QStandardPaths>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

using RealMenus = RealWindowFixture;
using RealMenusOnTheOemChair = RealWindowOnTheOemChair;

} // namespace

// Each row runs the same round: choose the entry, prove its dialog came up, check texts and
// buttons, take a picture, clear the lightbox. The proof differs by row. A dialog that stays is
// looked up as an item; one the chair answers can be gone before a lookup, so the log shows that
// it appeared and the message on top shows how it ended.
TEST_F(RealMenus, DialogEntriesOpenTheirDialogs)
{
    const struct
    {
        const char* menu;
        const char* entry;
        // Used in two ways: passed to shown() as an item's name, or, for a row the chair answers,
        // matched against the captured log. A row needs the flag that fits, or its wait asks for
        // the wrong evidence.
        const char* shows;
        // The engineering chair has no gyro and no sip-and-puff input: the
        // dialog closes at once with the chair's answer.
        bool answeredByTheChair;
    } entries[] = {
        {"calibrateMenu", "gyroTuningEntry", "gyroTuningDialog", true},
        {"calibrateMenu", "sipAndPuffEntry", "sipAndPuffDialog", true},
        {"helpMenu", "internetSettingsEntry", "internetSettingsDialog", false},
        {"helpMenu", "setLanguageEntry", "setLanguageDialog", false},
        {"helpMenu", "aboutEntry", "aboutDialog", false},
        {"editMenu", "addModuleEntry", "addModuleList", false},
        {"engineeringMenu", "parameterValuesEntry", "parameterValuesDialog", false},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        // The dialog host names each item it shows.
        LogCapture log("qml");
        // The log capture has to be in place before this click. A dialog the chair refuses may be
        // named and closed before the wait below starts, and a capture begun later would miss it.
        ASSERT_TRUE(chooseFromMenu(window, QString::fromLatin1(e.menu), QString::fromLatin1(e.entry)));
        if (e.answeredByTheChair) {
            // The name is matched with both its quotes and the closing parenthesis, as in
            // "gyroTuningDialog") for the first row, so a longer name that merely contains it does
            // not count.
            const QString named = QStringLiteral("\"%1\")").arg(QString::fromLatin1(e.shows));
            // Both halves are needed: the log line alone does not show that the chair answered,
            // and a message alone could belong to something other than this dialog. The top item
            // is fetched anew in each round because the answer takes the dialog's place.
            ASSERT_TRUE(serveUntil([&] {
                QQuickItem* top = run.top();
                return log.count(named) > 0 && top && !top->property("message").toString().isEmpty();
            })) << log.joined().toStdString();
            EXPECT_EQ(run.top()->property("title").toString(), qtTrId("gui.title.error"));
        } else {
            ASSERT_NE(shown(QString::fromLatin1(e.shows)), nullptr) << log.joined().toStdString();
        }
        expectNoRawIds(window);
        expectDialogButtonsFitTheirTexts(window);
        saveScreenshot(window, QStringLiteral("menu-") + QString::fromLatin1(e.entry));
        // Whatever is on top must go before the next entry, or its message could satisfy the next
        // row's wait.
        run.clearLightbox();
    }
}

// The path is taken from the confirmation itself and not worked out here, so what gets checked is
// that the file the user is told about really exists.
TEST_F(RealMenus, TheSupportRequestSavesTheLogsAndSaysWhere)
{
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("helpMenu"), QStringLiteral("supportRequestEntry")));
    QQuickItem* confirmation = shown(QStringLiteral("supportRequestConfirmation"), 30000);
    ASSERT_NE(confirmation, nullptr);
    const QString file = confirmation->property("filename").toString();
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    expectDialogButtonsFitTheirTexts(window);
    saveScreenshot(window, QStringLiteral("menu-support-request"));
    run.clearLightbox();
}

// The three steps build on each other: Save as writes the image that Open reads back at the end,
// so Open cannot be moved ahead of it. The lightbox is cleared after each step so that nothing
// left over covers the menu for the next.
TEST_F(RealMenus, FilesChosenInTheFileDialogReachTheirResults)
{
    // Save as: the chair's program as a configuration image.
    const QString saved = dir.filePath(QStringLiteral("chair copy"));
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("saveAsEntry")));
    // The name is chosen without an extension and awaited with one: "chair copy" goes in, "chair
    // copy.kci" has to appear. The same holds for the table below, where "parameters" becomes
    // "parameters.csv".
    ASSERT_TRUE(answerFileDialog(window, {QUrl::fromLocalFile(saved).toString()}));
    EXPECT_TRUE(serveUntil([&] { return QFile::exists(saved + QStringLiteral(".kci")); }, 30000));
    run.clearLightbox();

    // Export: the parameters as a table.
    const QString table = dir.filePath(QStringLiteral("parameters"));
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("exportCsvEntry")));
    ASSERT_TRUE(answerFileDialog(window, {QUrl::fromLocalFile(table).toString()}));
    EXPECT_TRUE(serveUntil([&] { return QFile::exists(table + QStringLiteral(".csv")); }, 30000));
    run.clearLightbox();

    // Open: the saved image in a tab of its own.
    const int tabs = window->property("currentHandle").toInt();
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("openFileEntry")));
    ASSERT_TRUE(answerFileDialog(window, {QUrl::fromLocalFile(saved + QStringLiteral(".kci")).toString()}));
    // A handle of 0 is not accepted as the opened document, and neither is the old handle: only a
    // different, nonzero one shows that a new document has become current.
    EXPECT_TRUE(serveUntil([&] {
        const int handle = window->property("currentHandle").toInt();
        return handle != 0 && handle != tabs;
    }, 30000)) << "the opened file is the current document";
    saveScreenshot(window, QStringLiteral("menu-opened-file"));
    run.clearLightbox();
}

// Further buttons need only a row with the button's object name and the name its dialog has in the
// log. The log line is the evidence here; the dialog itself is not looked up.
TEST_F(RealMenus, ButtonsOfTheHomePageOpenTheirDialogs)
{
    const struct
    {
        const char* button;
        const char* shows;
    } buttons[] = {
        {"homeSystemSummaryButton", "systemSummaryDialog"},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.button);
        LogCapture log("qml");
        QQuickItem* button = nullptr;
        // The button is searched for in every round, since it may be absent or disabled at first.
        // When the wait succeeds, the pointer still holds the item found last, which is the one
        // clicked.
        ASSERT_TRUE(serveUntil([&] {
            button = findVisibleItem(window->contentItem(), QString::fromLatin1(b.button));
            return button && button->isEnabled();
        }, 10000));
        clickItem(window, button);
        const QString named = QStringLiteral("\"%1\")").arg(QString::fromLatin1(b.shows));
        ASSERT_TRUE(serveUntil([&] { return log.count(named) > 0; })) << log.joined().toStdString();
        expectNoRawIds(window);
        expectDialogButtonsFitTheirTexts(window);
        saveScreenshot(window, QStringLiteral("button-") + QString::fromLatin1(b.button));
        run.clearLightbox();
    }
}

// Inputs are prepared first, then one loop feeds them through the file dialog. The support request
// supplies the log bundle to decrypt, and the firmware writer supplies the image to import; the
// string list needs no input, only a place to be written.
TEST_F(RealMenus, EngineeringFileEntriesReachTheirResults)
{
    // A log bundle of our own writer: the one the support request saves.
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("helpMenu"), QStringLiteral("supportRequestEntry")));
    QQuickItem* confirmation = shown(QStringLiteral("supportRequestConfirmation"), 30000);
    ASSERT_NE(confirmation, nullptr);
    // The file name is copied out before the lightbox is cleared, because the confirmation should
    // not be touched after that.
    const QString logs = confirmation->property("filename").toString();
    run.clearLightbox();

    KivoTest::FirmwareImageWriter writer;
    writer.add(KivoTest::FirmwareImageWriter::image(12, 3, 4, 2, 1));
    const QString firmware = dir.filePath(QStringLiteral("imported by menu.kfiz"));
    ASSERT_TRUE(writer.write(firmware));
    const QString imported = QDir(kivoCoreApi()->firmwareDirectory()).filePath(QFileInfo(firmware).fileName());
    // The import lands in the engine's firmware directory, outside the test's own folder. A copy
    // left by an earlier run would make the existence check below pass at once without any import,
    // so it is removed here, and again at the end to leave the directory as it was.
    QFile::remove(imported);

    const QString strings = dir.filePath(QStringLiteral("strings.csv"));
    const struct
    {
        const char* menu;
        const char* entry;
        // The chosen file and the written one relate differently in each row: decrypting reads the
        // chosen bundle and writes beside it with ".txt" added, extracting writes to the chosen
        // path itself, and importing reads the chosen image and writes under the same file name in
        // the firmware directory.
        QString chosen;
        QString written;
        // The success message, or empty when the entry shows none.
        QString message;
    } entries[] = {
        {"engineeringMenu", "decryptLogsEntry", logs, logs + QStringLiteral(".txt"),
         QStringLiteral("Decrypted log is ") + QUrl::fromLocalFile(logs).toString() + QStringLiteral(".txt")},
        {"engineeringMenu", "extractStringsEntry", strings, strings,
         QStringLiteral("Extracted strings to ") + QUrl::fromLocalFile(strings).toString()},
        {"fileMenu", "importFirmwareEntry", firmware, imported, QString()},
    };
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry);
        ASSERT_TRUE(chooseFromMenu(window, QString::fromLatin1(e.menu), QString::fromLatin1(e.entry)));
        ASSERT_TRUE(answerFileDialog(window, {QUrl::fromLocalFile(e.chosen).toString()}));
        EXPECT_TRUE(serveUntil([&] { return QFile::exists(e.written); }, 30000)) << e.written.toStdString();
        // The import row has an empty message and skips this block, so for it the written file is
        // the whole result.
        if (!e.message.isEmpty()) {
            QQuickItem* top = nullptr;
            // Only the presence of a message property is awaited; its text is then compared once,
            // so a wrong message fails with both texts shown instead of running into a timeout.
            ASSERT_TRUE(serveUntil([&] { return (top = run.top()) && top->property("message").isValid(); }));
            EXPECT_EQ(top->property("message").toString(), e.message);
            EXPECT_EQ(top->property("title").toString(), qtTrId("gui.title.success"));
            expectDialogButtonsFitTheirTexts(window);
            saveScreenshot(window, QStringLiteral("menu-") + QString::fromLatin1(e.entry));
        }
        run.clearLightbox();
    }
    // The loop asked only whether the file exists; its size shows that strings were written into
    // it.
    QFileInfo list(strings);
    EXPECT_GT(list.size(), 0);
    QFile::remove(imported);
}

// Both ways must lead to the same window with live samples in it. Each round ends by waiting until
// window and session are gone, otherwise the second way could pass on the window the first one
// opened.
TEST_F(RealMenus, LiveDiagnosticsOpenFromTheMenuAndTheHomePageOnTheChairsValues)
{
    const struct
    {
        const char* how;
        std::function<bool()> open;
    } ways[] = {
        {"menu", [this] { return chooseFromMenu(window, QStringLiteral("engineeringMenu"),
                                                QStringLiteral("liveDiagnosticsEntry")); }},
        {"home page", [this] {
             QQuickItem* button = nullptr;
             // Two states are checked because the button carries a "disabled" property of its own
             // beside Qt's enabled flag. If the wait fails, its "whyDisabled" text goes into the
             // failure.
             if (!serveUntil([&] {
                     button = findVisibleItem(window->contentItem(), QStringLiteral("homeLiveDiagnosticsButton"));
                     return button && button->isEnabled() && !button->property("disabled").toBool();
                 }, 20000)) {
                 // The ASSERT macros return without a value and so cannot be used in a function
                 // returning bool. The failure is recorded here with its reason, and the false
                 // result stops the test at the caller's ASSERT_TRUE.
                 ADD_FAILURE() << (button ? button->property("whyDisabled").toString().toStdString() : "no button");
                 return false;
             }
             // At the start size the button is below the fold of its column:
             // a click at the foot of the column's scroll bar brings it up.
             QQuickItem* bar = findVisibleItem(window->contentItem(), QStringLiteral("homeScrollBar"));
             // Compares the lower edges of button and scroll bar in scene coordinates: with the
             // button ending at 760 and the bar at 700, the button counts as hidden. Without a
             // visible bar the result is false, so the loop below, which uses the bar, is not
             // entered.
             const auto hidden = [&] {
                 return bar && button->mapToScene(QPointF(0, button->height())).y() >
                                   bar->mapToScene(QPointF(0, bar->height())).y();
             };
             // At most five clicks, each given up to a second to take effect. The wait's result is
             // ignored on purpose: the loop condition asks again, and the expectation after the
             // loop reports a button that never came up.
             for (int turn = 0; turn < 5 && hidden(); ++turn) {
                 // Two pixels above the bar's lower end and in the middle of its width, so the
                 // click still falls on the bar.
                 const QPointF foot = bar->mapToScene(QPointF(bar->width() / 2, bar->height() - 2));
                 QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, foot.toPoint());
                 serveUntil([&] { return !hidden(); }, 1000);
             }
             EXPECT_FALSE(hidden());
             saveScreenshot(window, QStringLiteral("button-homeLiveDiagnosticsButton"));
             clickItem(window, button);
             return true;
         }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.how);
        ASSERT_TRUE(w.open());
        QQuickWindow* live = nullptr;
        ASSERT_TRUE(serveUntil([&] {
            return (live = window->property("liveDiagnosticsWindow").value<QQuickWindow*>()) != nullptr;
        }, 20000));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(live));
        live->resize(1024, 750);
        QObject* series = nullptr;
        // The chart and its series are looked up in every round, as they may not exist yet when
        // the window is first exposed. Ten points are asked for, so a single value is not enough
        // to pass.
        EXPECT_TRUE(serveUntil([&] {
            QQuickItem* chart = findItem(findItem(live->contentItem(), "chartGrid"), "chart");
            series = chart ? chart->property("lineSeries").value<QObject*>() : nullptr;
            return series && series->property("count").toInt() >= 10;
        }, 30000)) << "the chair's samples reach the first chart";
        saveScreenshot(live, QStringLiteral("live-diagnostics-from-") + QString::fromLatin1(w.how).replace(' ', '-'));
        live->close();
        // The window going away is not enough: the engine's session has to end too, or the next
        // way would start while the old session is still running.
        ASSERT_TRUE(serveUntil([&] {
            return !window->property("liveDiagnosticsWindow").value<QQuickWindow*>() &&
                   !run.studio().engine()->isLiveDiagnosticsSessionActive();
        }, 20000));
    }
}

TEST_F(RealMenus, TheBluetoothBenchmarkShowsTheChairsRoundTrips)
{
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("engineeringMenu"), QStringLiteral("bluetoothBenchmarkEntry")));
    QQuickWindow* bench = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        // The benchmark has a window of its own, so it is sought among the application's top-level
        // windows by object name. A hidden one does not count.
        for (QWindow* w : QGuiApplication::topLevelWindows())
            if (w->objectName() == QStringLiteral("bluetoothBenchmarkWindow") && w->isVisible())
                bench = qobject_cast<QQuickWindow*>(w);
        return bench != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bench));
    QQuickItem* mean = findItem(bench->contentItem(), QStringLiteral("meanArea"));
    ASSERT_NE(mean, nullptr);
    const QString before = mean->property("text").toString();
    clickItem(bench, findItem(bench->contentItem(), QStringLiteral("goButton")));
    EXPECT_TRUE(serveUntil([&] { return mean->property("text").toString() != before; }, 30000));
    // Cuts off the text the area held before Go, which relies on the result being appended: "ab"
    // turning into "ab12.5" leaves "12.5". If nothing arrived in time the rest is empty, and the
    // number check fails as well.
    const QString figure = mean->property("text").toString().mid(before.size());
    bool number = false;
    figure.toDouble(&number);
    EXPECT_TRUE(number) << figure.toStdString();
    saveScreenshot(bench, QStringLiteral("bluetooth-benchmark-from-menu"));
    bench->close();
}

TEST_F(RealMenusOnTheOemChair, TheToolbarsChairConfigurationsStoreTheProgramInAnEmptySlot)
{
    QQuickItem* manage = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        manage = findVisibleItem(window->contentItem(), QStringLiteral("manageButton"));
        return manage && manage->isEnabled();
    }, 20000));
    clickItem(window, manage);
    QQuickItem* dialog = shown(QStringLiteral("chairConfigurationDialog"));
    ASSERT_NE(dialog, nullptr);
    QQuickItem* empty = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        // Rows are tried from slotRow0 to slotRow15, and the search stops at the first visible
        // empty one. Rows that are not there are passed over, so a chair with fewer slots, or a
        // list still filling, does no harm.
        for (int i = 0; i < 16 && !empty; ++i) {
            QQuickItem* row = findItem(dialog, QStringLiteral("slotRow") + QString::number(i));
            if (row && row->isVisible() && row->property("isEmpty").toBool())
                empty = row;
        }
        return empty != nullptr;
    }, 10000)) << "the chair has an empty slot";
    clickItem(window, empty);
    // Searched for inside the chosen row, not in the whole dialog, so that the program goes into
    // the slot that was found empty. The row is clicked first.
    QQuickItem* store = enabledNamed(empty, QStringLiteral("storeButton"));
    ASSERT_NE(store, nullptr);
    clickItem(window, store);
    EXPECT_TRUE(serveUntil([&] { return !empty->property("isEmpty").toBool(); }, 30000))
        << "the chair keeps the program in the slot";
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
    saveScreenshot(window, QStringLiteral("button-manageButton"));
    run.clearLightbox();
}

// The order matters: the summary and the dump are taken while the chair's store is still filled,
// and emptying it comes after them.
TEST_F(RealMenus, DeveloperEntriesReachTheirResults)
{
    // No key grants the Developer level: set as the tests of its entries do.
    AccessLevels::instance()->setKeyAccessLevelUnchecked(Enums::AccessLevel_ZaDDeveloper);
    // Gives the access level back in its destructor, so it also happens when an ASSERT leaves the
    // test early. The level lives in a shared instance and would otherwise carry over into later
    // tests.
    struct KeyLevelBack
    {
        ~KeyLevelBack() { AccessLevels::instance()->clearKeyAccessLevel(); }
    } back;
    // The menu is awaited before its first use, since it need not exist at the moment the level
    // changes.
    ASSERT_TRUE(serveUntil([&] { return window->findChild<QObject*>(QStringLiteral("developerMenu")) != nullptr; }));

    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("developerMenu"), QStringLiteral("showSystemSummaryEntry")));
    ASSERT_NE(shown(QStringLiteral("systemSummaryDialog")), nullptr);
    expectNoRawIds(window);
    saveScreenshot(window, QStringLiteral("menu-showSystemSummaryEntry"));
    run.clearLightbox();

    // Every value of the chair's program in a file of the program's own folder.
    const QString dump = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                         QStringLiteral("/parameterDump.dat");
    // The dump goes to the program's data folder, which outlives the test, so an old one would
    // satisfy the wait below.
    QFile::remove(dump);
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("developerMenu"), QStringLiteral("dumpParametersEntry")));
    // A fresh QFileInfo in each round reads the current size, and asking for more than 0 bytes
    // keeps a file that was only just created from passing.
    EXPECT_TRUE(serveUntil([&] { return QFileInfo(dump).size() > 0; }, 30000)) << dump.toStdString();

    // The chair's parameter store emptied.
    KivoChairSim::SimulatedChair* chair = run.studio().radio()->chair();
    // With a store that was empty from the start, the wait below would succeed without the entry
    // having done anything.
    ASSERT_FALSE(chair->store().directory().idObjects.empty());
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("developerMenu"), QStringLiteral("clearStoreEntry")));
    EXPECT_TRUE(serveUntil([&] { return chair->store().directory().idObjects.empty(); }, 30000));
    run.clearLightbox();

    // The tuning entries open the dialogs the Calibrate menu opens; the
    // engineering chair tunes neither and says so.
    for (const auto& [entry, dialog] : {std::pair{"simulatedAlcTuningEntry", "alcTuningDialog"},
                                        std::pair{"simulatedGyroTuningEntry", "gyroTuningDialog"}}) {
        SCOPED_TRACE(entry);
        LogCapture log("qml");
        ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("developerMenu"), QString::fromLatin1(entry)));
        const QString named = QStringLiteral("\"%1\")").arg(QString::fromLatin1(dialog));
        ASSERT_TRUE(serveUntil([&] {
            QQuickItem* top = run.top();
            return log.count(named) > 0 && top && !top->property("message").toString().isEmpty();
        })) << log.joined().toStdString();
        EXPECT_EQ(run.top()->property("title").toString(), qtTrId("gui.title.error"));
        run.clearLightbox();
    }
}

TEST_F(RealMenusOnTheOemChair, TheLoadCompensationTuningRunsInItsDialogUntilItsCloseEndsIt)
{
    KivoEngine* engine = run.studio().engine();
    // The chair's procedure has no stop: opened again, the dialog attaches
    // to the running one, and Start begins it anew.
    for (const char* turn : {"first", "again while the chair still runs it"}) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("calibrateMenu"), QStringLiteral("alcTuningEntry")));
        // Guarded pointers become null when their item is destroyed, so the long wait below can
        // notice a dialog that closes by itself instead of reading a dead item.
        QPointer<QQuickItem> dialog = shown(QStringLiteral("alcTuningDialog"));
        ASSERT_NE(dialog, nullptr);
        QQuickItem* ok = enabledNamed(dialog, QStringLiteral("alcOkButton"));
        ASSERT_NE(ok, nullptr);
        clickItem(window, ok);
        QQuickItem* start = enabledNamed(dialog, QStringLiteral("alcStartButton"));
        ASSERT_NE(start, nullptr);
        clickItem(window, start);

        // The chair's estimate climbs with the motors' progress.
        QPointer<QQuickItem> progress = findItem(dialog, QStringLiteral("alcProgress1"));
        QPointer<QQuickItem> resistance = findItem(dialog, QStringLiteral("alcResistance1"));
        ASSERT_TRUE(progress && resistance);
        // The label for a resistance of 0, built from the same translation the check assumes for
        // the dialog. A text that differs from it means the estimate has moved.
        const QString unloaded = qtTrId("gui.label.alc.calibrationUnit").arg(0);
        // A dialog that disappears ends the wait at once, and the "&& dialog" after it turns that
        // into a failure. Otherwise three things must hold together: the engine is in the tuning
        // task, progress has reached 10, and the resistance is no longer the one for 0. A progress
        // text that is not a number reads as 0 and keeps the wait going.
        EXPECT_TRUE(serveUntil([&] {
            return !dialog || (engine->currentTaskName() == QStringLiteral("startALCTuning") &&
                               progress->property("text").toString().toInt() >= 10 &&
                               resistance->property("text").toString() != unloaded);
        }, 30000) && dialog) << "task " << engine->currentTaskName().toStdString();
        // The first word of the turn names the picture: "first" for one round, "again" for the
        // other, so the second does not overwrite the first.
        saveScreenshot(window, QStringLiteral("menu-alcTuningEntry-") + QString::fromLatin1(turn).section(' ', 0, 0));
        QQuickItem* top = run.top();
        ASSERT_NE(dialog, nullptr) << "over it: " << (top ? top->property("message").toString().toStdString() : "");

        // The run shows in the dialog, nothing over it, its Close at hand.
        EXPECT_EQ(top, dialog) << (top ? top->property("text").toString().toStdString() : "");
        QQuickItem* close = findVisibleItem(dialog, QStringLiteral("alcCloseButton"));
        ASSERT_NE(close, nullptr);
        EXPECT_TRUE(close->isEnabled());
        expectNoRawIds(window);
        expectDialogButtonsFitTheirTexts(window);

        clickItem(window, close);
        // An empty task name means the engine has ended its task, which is what Close must bring
        // about. It says nothing of the chair, whose procedure may go on, and the second round
        // starts from just that state.
        EXPECT_TRUE(serveUntil([&] { return engine->currentTaskName().isEmpty(); }, 10000))
            << "the procedure still runs: " << engine->currentTaskName().toStdString();
        // With a wait of 0 the dialog is looked for just once, as its absence is what is expected.
        EXPECT_EQ(shown(QStringLiteral("alcTuningDialog"), 0), nullptr) << "Close closes the dialog";
        run.clearLightbox();
    }
}
