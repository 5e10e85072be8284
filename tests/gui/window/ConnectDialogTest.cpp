// The connect action of the device list in a real window over the fake
// engine: the connection task it starts, and what each engine error shows
// (a message, or the system summary with the firmware upgrade offered).
#include "tests/gui/window/DialogScene.h"
#include "tests/gui/window/ShownTexts.h"

#include "engine/core/EngineError.h"

#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Pairs an engine error code with the translation id of the text its dialog must carry. Several
// codes share one id, so only the code tells the rows of the table apart.
struct ErrorCase
{
    int code;
    const char* messageId; // null: the system summary instead
};

// The dialog's message, as its rich text.
QString messageOf(QQuickItem* dialog)
{
    // A null dialog gives an empty string, so a comparison reports a mismatch instead of reading
    // through null.
    return dialog ? dialog->property("message").toString() : QString();
}

} // namespace

// All codes run through one scene. For each, the action is shown, its task is awaited in the fake
// engine, a failed result is emitted by hand and the dialog that follows is examined. Each round
// has to leave the light box empty for the next one.
TEST(ConnectDialog, EachEngineErrorShowsItsMessageOrTheSystemSummary)
{
    const ErrorCase cases[] = {
        {EngineError::FailedToPair, "gui.status.failed_to_connect_check_bluetooth"},
        {EngineError::ConnectFailedBluetoothInterface, "gui.status.failed_to_connect_check_bluetooth"},
        {EngineError::ProgrammingLock, "gui.status.another_programming_tool_connected"},
        {EngineError::ReadFailedNotConnected, "gui.status.failed_to_connect_KSK_not_plugged_in"},
        {EngineError::ConnectFailed, "gui.status.failed_to_connect_KSK_not_plugged_in"},
        {EngineError::ConnectedStoreIsIncompatible, "gui.status.corrupt_or_incompatible_program"},
        {EngineError::ReadFailedDecodeError, "gui.status.corrupt_or_incompatible_program"},
        {EngineError::ReadFailedEmptyStore, "gui.status.corrupt_or_incompatible_program"},
        {EngineError::ReadFailedParameterError, "gui.status.parameter_store_read_failed"},
        {EngineError::MissingFirmware, nullptr},
        {EngineError::ReadFailedKSKTooOld, nullptr},
        {EngineError::NoWriteVersion, nullptr},
        {EngineError::GenericOperationError, "gui.generic_error"},
        {EngineError::ConnectionLost, "gui.generic_error"},
    };
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    for (const ErrorCase& c : cases) {
        // Every row fails on the same lines below, so the trace adds the code to the failure text.
        SCOPED_TRACE(c.code);
        QQuickItem* action = scene.show(QStringLiteral("devices/ConnectDialog.qml"),
                                        {{QStringLiteral("macAddress"), QStringLiteral("02:4B:C1:DA:71:13")}});
        ASSERT_NE(action, nullptr);
        // qWaitFor runs the event loop while it polls, which is what lets the deferred enqueue
        // happen; it gives up after 2000 ms.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.fake.takeItems().empty(); }, 2000))
            << "the connection is enqueued on the next turn";
        // The test plays the engine's part here: false marks the failure, c.code is the error
        // under test, and the last argument is the task's name, the same one the next test finds
        // on the queued item.
        emit scene.fake.taskFinished(false, QVariant(), c.code, QString(), QVariant(), QStringLiteral("connect"));
        // A top item alone proves nothing, as the action itself may still be there until the
        // result is handled. Only a different item is the answer to the error.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scene.top() && scene.top() != action; }, 3000));
        QQuickItem* shown = scene.top();
        EXPECT_EQ(scene.depth(), 1) << "the action is gone";
        // For example, ConnectionLost has an id and must show the generic text under the error
        // title, while MissingFirmware has none and must bring up the summary dialog.
        if (c.messageId) {
            EXPECT_EQ(messageOf(shown), qtTrId(c.messageId));
            EXPECT_EQ(shown->property("title").toString(), qtTrId("gui.title.error"));
        } else {
            EXPECT_EQ(shown->objectName(), QStringLiteral("systemSummaryDialog"));
            EXPECT_TRUE(shown->property("allowFUG").toBool()) << "the upgrade is offered";
        }
        // A dialog left here would lie under the next round's action, and the depth check would
        // then find more than one item.
        QMetaObject::invokeMethod(scene.lightbox(), "clear");
        scene.settle(50);
    }
}

TEST(ConnectDialog, TheConnectionGoesToTheRowsAddressAndSuccessClosesIt)
{
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    QQuickItem* action = scene.show(QStringLiteral("devices/ConnectDialog.qml"),
                                    {{QStringLiteral("macAddress"), QStringLiteral("02:4B:C1:DA:71:13")}});
    ASSERT_NE(action, nullptr);
    // Declared outside the wait because the checks below read the items after the lambda has
    // returned. Two connections taken in the same poll would fail the size check.
    std::vector<QueueItem> items;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto taken = scene.fake.takeItems();
        for (QueueItem& item : taken)
            items.push_back(std::move(item));
        return !items.empty();
    }, 2000));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name(), QStringLiteral("connect"));
    const QueueItem::Argument& address = items.front().arguments().front();
    ASSERT_NE(address.typeName, nullptr);
    // The argument is a type name and a raw pointer to the value. Looking the name up among Qt's
    // meta types and building a QVariant from both gives its text without naming the C++ type
    // here.
    EXPECT_EQ(QVariant(QMetaType::type(address.typeName), address.data).toString(), QStringLiteral("02:4B:C1:DA:71:13"));
    emit scene.fake.taskFinished(true, QVariant(), 0, QString(), QVariant(), QStringLiteral("connect"));
    // Success leaves nothing in the light box, whereas each error above leaves one dialog.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scene.depth() == 0; }, 3000));
}

TEST(ConnectDialog, ModuleNamesInTheMissingFirmwareMessageAreText)
{
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    QQuickItem* action = scene.show(QStringLiteral("devices/ConnectDialog.qml"),
                                    {{QStringLiteral("macAddress"), QStringLiteral("02:4B:C1:DA:71:13")}});
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.fake.takeItems().empty(); }, 2000));
    // The fifth argument carries the module names, here with tags, an ampersand and single quotes
    // in them. Unlike MissingFirmware in the table above, this code is expected to give a message
    // with the names filled in.
    emit scene.fake.taskFinished(false, QVariant(), EngineError::MissingFirmwareNoRecovery, QString(),
                                 QStringLiteral("<b>Power module A</b> & <a href='file:///x'>x</a>"),
                                 QStringLiteral("connect"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scene.top() && scene.top() != action; }, 3000));
    const QString message = messageOf(scene.top());
    // The dialog shows rich text, so a name put in unescaped would be read as bold type and a
    // link. Only the inserted names are expected in escaped form; the translated sentence around
    // them stays as it is.
    EXPECT_EQ(message, qtTrId("gui.status.module_missing_firmware_not_found")
                           .arg(QStringLiteral("&lt;b&gt;Power module A&lt;/b&gt; &amp; &lt;a href=&#39;file:///x&#39;&gt;x&lt;/a&gt;")));
    scene.settle(200);
    expectNoRawIds(scene.window());
    expectDialogButtonsFitTheirTexts(scene.window());
}
