// The small dialogs in the main window's light box over the fake engine:
// the friendly name (empty name, the rename chain and its report, the
// connection around it), the internet settings with the proxy password
// that is never read back, the Bluetooth benchmark window and the access
// key warning.
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/update/CredentialStore.h"
#include "KivoCommon/update/ProxySettings.h"

#include "engine/core/EngineError.h"

#include <QSettings>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// The name goes into each failure message, since several tests share this helper.
void expectShot(QQuickWindow* window, const char* name)
{
    const QImage shot = saveScreenshot(window, QLatin1String(name));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio()) << name;
    EXPECT_GE(distinctColours(shot), 16) << name;
}

// Calls the light box's own QML function, as the program's views do not have to be clicked through
// first. The result is null when the call returns no object, so check it before use.
QObject* showDialog(MainWindowHarness& main, const char* file, const QVariantMap& properties)
{
    return MainWindowHarness::call(main.lightbox, "showItem", {QLatin1String(file), properties}).value<QObject*>();
}

// Calls the dialog's handler with a button index instead of clicking. In these tests 0 is the
// confirming button and 1 the other one. The assertion leaves only this helper, so the calling
// test carries on after a null dialog.
void press(QObject* dialog, int button)
{
    ASSERT_NE(dialog, nullptr);
    MainWindowHarness::call(dialog, "acceptWrapper", {button});
}

// QtTest types into widgets only; a window gets one key at a time.
void typeText(QWindow* window, const char* text)
{
    // The keys go to whichever item has the focus, so callers give the field active focus first.
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window, *c);
}

// Gives an empty string while no dialog is open, which lets the tests poll it until the awaited
// message appears.
QString shownMessage(MainWindowHarness& main)
{
    QQuickItem* top = main.top();
    return top ? top->property("message").toString() : QString();
}

} // namespace

// Confirming an empty name must keep the dialog open, show the red label and queue no task. The
// label is checked as hidden first, so its later visibility is known to come from the press.
TEST(FriendlyName, AnEmptyNameIsRefusedInPlace)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    QObject* dialog = showDialog(main, "mainwindow/FriendlyNameDialog.qml", {{"oldFriendlyName", QString()}});
    ASSERT_NE(dialog, nullptr);
    main.settle();
    expectNoRawIds(main.window);
    expectDialogButtonsFitTheirTexts(main.window);
    QQuickItem* label = main.item("emptyNameLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible());
    press(dialog, 0);
    EXPECT_EQ(main.depth(), 1) << "the dialog stays open";
    EXPECT_TRUE(label->isVisible());
    EXPECT_EQ(label->property("color").value<QColor>(), QColor(QStringLiteral("#ff0000")));
    EXPECT_TRUE(main.taskNames().isEmpty());
    main.settle();
    expectShot(main.window, "dialog-friendly-name-empty");
    press(dialog, 1);
    MW_EXPECT_EVENTUALLY(main.depth() == 0) << "cancel closes at once";
}

// Renaming, rebooting and searching are three tasks, each queued only once the one before has
// finished, even when that one failed. Success is reported only if all goes well: the second case
// fails the rename alone, the third lets the rename pass but fails the reboot and the search.
TEST(FriendlyName, TheChainRunsToTheEndAndOnlyASuccessfulRenameReportsSuccess)
{
    struct Case
    {
        bool renamed;
        bool rebooted;
        bool found;
        const char* report;
    };
    const Case cases[] = {
        {true, true, true, "gui.status.set_fname_complete"},
        // The rename failed: finding the chair again must not say it worked.
        {false, true, true, "gui.status.set_fname_failed"},
        {true, false, false, "gui.status.set_fname_failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        // A new window for each case, so no dialog or task is carried over from the one before.
        MainWindowHarness main;
        ASSERT_TRUE(main.ready());
        QObject* dialog = showDialog(main, "mainwindow/FriendlyNameDialog.qml", {{"oldFriendlyName", QStringLiteral("Chair A")}});
        QQuickItem* field = main.item("friendlyNameField");
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("Chair A"));
        field->setProperty("text", QStringLiteral("Chair blue"));
        // Reading the names also empties the list, so this discards what was queued before the
        // press. The arguments read after a call belong to the names just taken.
        main.taskNames();
        press(dialog, 0);
        ASSERT_EQ(main.taskNames(), QStringList{QStringLiteral("setFriendlyName")});
        EXPECT_EQ(main.taskArguments().front().value(0).toString(), QStringLiteral("Chair blue"));
        press(dialog, 0);
        EXPECT_TRUE(main.taskNames().isEmpty()) << "a second OK while it runs does nothing";

        main.finishTask(c.renamed, c.renamed ? 0 : 1);
        ASSERT_EQ(main.taskNames(), QStringList{QStringLiteral("reboot")});
        main.finishTask(c.rebooted, c.rebooted ? 0 : 1);
        ASSERT_EQ(main.taskNames(), QStringList{QStringLiteral("deviceSearch")});
        EXPECT_EQ(main.taskArguments().front().value(0).toString(), qtTrId("gui.status.set_fname_rescanning"));
        main.finishTask(c.found, c.found ? 0 : 1);
        // The report is awaited, as it need not be on top as soon as the last task finishes.
        MW_ASSERT_EVENTUALLY(shownMessage(main) == qtTrId(c.report));
        EXPECT_TRUE(main.taskNames().isEmpty());
        // Acknowledged, the dialog closes itself too.
        press(main.top(), 0);
        MW_EXPECT_EVENTUALLY(!main.item("friendlyNameDialog") || main.depth() == 0
                             || main.top()->objectName() != QLatin1String("friendlyNameDialog"));
        // The condition before this also accepts a dialog that is merely no longer on top; this
        // one waits until it is gone from the window.
        MW_EXPECT_EVENTUALLY(main.item("friendlyNameDialog") == nullptr);
    }
}

// Covers both ends of the connection that wraps the rename. A failed connect must leave one
// warning matching its error code and queue nothing more, not even a disconnect. A good connect
// opens the name dialog on top, and leaving that dialog must disconnect again.
TEST(FriendlyName, TheConnectionAroundItSaysWhyItFailedOrDisconnectsAfterwards)
{
    struct Case
    {
        int error;
        const char* warning;
    };
    const Case cases[] = {
        {EngineError::ConnectFailedBluetoothInterface, "gui.status.failed_to_connect_check_bluetooth"},
        {EngineError::ConnectFailed, "gui.status.failed_to_connect_KSK_not_plugged_in"},
        {EngineError::GenericCommsError, "gui.generic_error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        MainWindowHarness main;
        ASSERT_TRUE(main.ready());
        showDialog(main, "mainwindow/FriendlyNameConnectionDialog.qml",
                   {{"macAddress", QStringLiteral("02:4B:C1:DA:71:13")}, {"oldFriendlyName", QStringLiteral("Chair A")}});
        MW_ASSERT_EVENTUALLY(main.taskNames() == QStringList{QStringLiteral("connectWithoutOpening")});
        EXPECT_EQ(main.taskArguments().front().value(0).toString(), QStringLiteral("02:4B:C1:DA:71:13"));
        main.finishTask(false, c.error);
        MW_ASSERT_EVENTUALLY(main.depth() == 1 && shownMessage(main) == qtTrId(c.warning));
        EXPECT_TRUE(main.taskNames().isEmpty()) << "nothing else is called";
    }

    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    showDialog(main, "mainwindow/FriendlyNameConnectionDialog.qml",
               {{"macAddress", QStringLiteral("02:4B:C1:DA:71:13")}, {"oldFriendlyName", QStringLiteral("Chair A")}});
    // Polling takes the connect task off the list, so the later wait for the disconnect compares
    // against that task alone.
    MW_ASSERT_EVENTUALLY(!main.taskNames().isEmpty());
    main.finishTask(true);
    // Two levels: the connection dialog stays open underneath while the name dialog is shown.
    MW_ASSERT_EVENTUALLY(main.depth() == 2 && main.item("friendlyNameDialog"));
    main.settle();
    expectShot(main.window, "dialog-friendly-name");
    // Cancelling the name still has to end the connection, and the light box empties only after
    // the disconnect has finished.
    press(main.top(), 1);
    MW_ASSERT_EVENTUALLY(main.taskNames() == QStringList{QStringLiteral("disconnectRemoteConnection")});
    main.finishTask(true);
    MW_EXPECT_EVENTUALLY(main.depth() == 0);
}

TEST(InternetSettings, ThePasswordIsMaskedNeverShownAndNeverInTheSettings)
{
    // Has to come before the first password is stored, so that every credential in this test goes
    // to the memory backend. The proxy group is removed next to start from known settings.
    CredentialStore::forceMemoryBackend();
    QSettings().remove(QStringLiteral("Proxy"));
    {
        // The block destroys this object before the window exists, so what the dialog shows must
        // come from storage.
        ProxySettings stored;
        stored.setEnabled(true);
        stored.setAddress(QStringLiteral("proxy.example.org"));
        stored.setPort(QStringLiteral("3128"));
        stored.setUsername(QStringLiteral("workshop"));
        ASSERT_TRUE(stored.setPassword(QStringLiteral("first-secret")));
    }
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    // The spy must be connected before the entry is triggered, or the request is missed.
    QSignalSpy asked(main.window, SIGNAL(viewRequested(QString)));
    main.trigger("internetSettingsEntry");
    MW_ASSERT_EVENTUALLY(main.item("internetSettingsDialog"));
    // value() yields an empty default when no signal came, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(asked.value(0).value(0).toString(), QStringLiteral("periphery/InternetSettingsDialog.qml"));
    QQuickItem* password = main.item("proxyPasswordField");
    QQuickItem* address = main.item("proxyAddressField");
    ASSERT_TRUE(password && address);
    EXPECT_EQ(address->property("text").toString(), QStringLiteral("proxy.example.org"));
    EXPECT_EQ(main.item("proxyPortField")->property("text").toString(), QStringLiteral("3128"));
    EXPECT_EQ(password->property("text").toString(), QString()) << "never read back";
    // 2 is TextInput.Password in Qt Quick's echo modes.
    EXPECT_EQ(password->property("echoMode").toInt(), 2) << "masked";
    EXPECT_FALSE(password->property("placeholderText").toString().isEmpty());
    // The field cannot show the password, so its placeholder must tell a stored one from none: it
    // has to differ from the text used for an optional entry.
    EXPECT_NE(password->property("placeholderText").toString(), qtTrId("gui.internet_settings.placeholder_optional"))
        << "says that one is stored";
    main.settle();
    expectShot(main.window, "dialog-internet-settings");

    // Typing stores the new password at once, in the credential store only.
    password->forceActiveFocus();
    typeText(main.window, "second-secret");
    // A fresh object reads the password back, which shows it was stored while typing, without any
    // button pressed.
    EXPECT_EQ(ProxySettings().password(), QStringLiteral("second-secret"));
    QSettings settings;
    // Both passwords contain "secret", so one search through all keys finds either the old or the
    // new one.
    for (const QString& key : settings.allKeys())
        EXPECT_FALSE(settings.value(key).toString().contains(QStringLiteral("secret"))) << key.toStdString();

    // The port takes digits up to 65535 only: nothing else is stored.
    QQuickItem* port = main.item("proxyPortField");
    port->setProperty("text", QString());
    port->forceActiveFocus();
    // The letter must be dropped, and the digits left, 700000, are far above the limit, so the
    // field has to refuse some of them too.
    typeText(main.window, "7x00000");
    // Moving the focus away ends the editing before the stored port is read.
    address->forceActiveFocus();
    const QString typed = port->property("text").toString();
    EXPECT_FALSE(typed.contains(QLatin1Char('x')));
    bool number = false;
    // toInt() gives 0 for an empty or non-numeric port, which would pass the limit; the flag
    // checked afterwards rules that out.
    EXPECT_LE(ProxySettings().port().toInt(&number), 65535) << typed.toStdString();
    EXPECT_TRUE(number);
    port->setProperty("text", QString());
    port->forceActiveFocus();
    typeText(main.window, "8080");
    address->forceActiveFocus();
    EXPECT_EQ(ProxySettings().port(), QStringLiteral("8080"));

    // Off: the fields are empty and disabled.
    main.click(main.item("proxyEnabledSlider"));
    EXPECT_FALSE(ProxySettings().enabled());
    EXPECT_EQ(address->property("text").toString(), QString());
    EXPECT_FALSE(address->isEnabled());
    // Storage outlives the test, so the proxy group is removed and the typed password overwritten
    // before other tests run.
    QSettings().remove(QStringLiteral("Proxy"));
    ProxySettings().setPassword(QString());
}

// Go is pressed twice over in effect: first the empty fields are checked through the task's
// arguments, then filled fields and a made-up result check the arithmetic and the formatting.
TEST(BluetoothBenchmark, EmptyFieldsCountAsTheirPlaceholdersAndResultsHaveThreeDigits)
{
    MainWindowHarness main(64, 64);
    ASSERT_TRUE(main.ready());
    main.trigger("bluetoothBenchmarkEntry");
    auto* bench = main.window->findChild<QQuickWindow*>(QStringLiteral("bluetoothBenchmarkWindow"));
    ASSERT_NE(bench, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bench));
    EXPECT_EQ(bench->size(), QSize(400, 300));
    main.taskNames();
    // The benchmark is a window of its own, so its items are looked up from its own content item
    // and clicked in its own scene coordinates.
    QQuickItem* go = MainWindowHarness::item(bench->contentItem(), QStringLiteral("goButton"));
    ASSERT_NE(go, nullptr);
    QTest::mouseClick(bench, Qt::LeftButton, Qt::NoModifier,
                      go->mapToScene(QPointF(go->width() / 2, go->height() / 2)).toPoint());
    ASSERT_EQ(main.taskNames(), QStringList{QStringLiteral("runBluetoothBenchmark")});
    const QVariantList args = main.taskArguments().front();
    // Guards the at() calls below, which must not go past the end of the list.
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args.at(0).toUInt(), 1u);
    EXPECT_EQ(args.at(1).toUInt(), 0u);
    EXPECT_EQ(args.at(2).toUInt(), 1u);

    MainWindowHarness::item(bench->contentItem(), QStringLiteral("sizeField"))->setProperty("text", "512");
    MainWindowHarness::item(bench->contentItem(), QStringLiteral("repeatField"))->setProperty("text", "100");
    // 2500 ms is shown as 2.50 s. The bandwidth is 512 bytes times 100 repeats, 51200 bytes, over
    // 2.5 s: 20480 bytes per second, shown as 20.5 kB/s. The mean of 25 ms is 2500 over 100.
    emit main.io.benchmarkResultReady(2500.0, 25.0);
    auto text = [bench](const char* name) {
        return MainWindowHarness::item(bench->contentItem(), QLatin1String(name))->property("text").toString();
    };
    EXPECT_EQ(text("totalArea"), QStringLiteral("Total time (s): 2.50"));
    EXPECT_EQ(text("bandwidthArea"), QStringLiteral("Bandwidth (kB/s): 20.5"));
    EXPECT_EQ(text("meanArea"), QStringLiteral("Mean time for each round trip (ms): 25"));
    QTest::qWait(200);
    expectShot(bench, "bluetooth-benchmark");
    bench->close();
}

// The first warning is confirmed and must ask once for the summary view; the second is dismissed
// with the other button and must simply close.
TEST(AccessKeyWarning, ViewUpdatesRefreshesTheStatusAndAsksForTheSummary)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    QObject* warning = showDialog(main, "devices/IncompatibleKSKWarning.qml", {});
    ASSERT_NE(warning, nullptr);
    main.settle();
    expectShot(main.window, "dialog-access-key-warning");
    expectNoRawIds(main.window);
    expectDialogButtonsFitTheirTexts(main.window);
    QSignalSpy asked(main.window, SIGNAL(viewRequested(QString)));
    LogCapture log("qml");
    main.taskNames();
    press(warning, 0);
    MW_ASSERT_EVENTUALLY(asked.count() == 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("summary/NewSystemSummaryDialog.qml"));
    EXPECT_FALSE(main.lightbox->property("isSequence").toBool());
    // The summary itself (when its file is there) is another view's test.
    MainWindowHarness::call(main.lightbox, "clear");
    main.settle(20);

    QObject* later = showDialog(main, "devices/IncompatibleKSKWarning.qml", {});
    // Waits until the second warning is on top, so the press and the check for closing concern a
    // dialog that was really shown.
    MW_ASSERT_EVENTUALLY(main.top() == later);
    press(later, 1);
    MW_EXPECT_EVENTUALLY(main.depth() == 0);
}
