// The joystick shaping dialog in the light box: waiting for the first
// record, recording and nudging the four directions, Restart, Done and the
// commit's completion, errors, and one queued interrupt on every closing.
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/TuningDialogHost.h"
#include "tests/gui/window/TuningDocuments.h"

#include "gui/tuning/JoystickShaping.h"

#include "engine/core/EngineError.h"
#include "engine/core/EngineErrorText.h"
#include "engine/core/QueueOptions.h"

#include "KivoCommon/system/System.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// A document with the four throw values the dialog loads: 80, 60, 70 and 99.6. They differ from
// one another, so a value shown in the wrong row is noticed, and 99.6 tests the rounding near the
// top of the range.
std::shared_ptr<Kivo::System> shapingDocument()
{
    return tuningDocument({
        {JoystickShaping::ForwardId, 1, 20.0, 100.0, 80.0, "Forward throw"},
        {JoystickShaping::ReverseId, 1, 20.0, 100.0, 60.0, "Reverse throw"},
        {JoystickShaping::LeftId, 1, 20.0, 100.0, 70.0, "Left throw"},
        {JoystickShaping::RightId, 1, 20.0, 100.0, 99.6, "Right throw"},
    });
}

// Emits one joystick position as if the chair had reported it. Positive y is forward and negative
// x is left, as the tests' expected rows show.
void sendRecord(TuningDialogHost& host, double x, double y)
{
    KivoComms::ChairTuning::JoystickShapingStatusData record;
    record.joystickX = x;
    record.joystickY = y;
    record.prefix = 1;
    emit host.engine.joystickShapingStatusDataChanged(record);
    host.settle(200);
}

QString textOf(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// isEnabled is false when any parent is disabled, so asking the container of the rows covers its
// buttons as well. An absent item counts as disabled.
bool enabled(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item && item->isEnabled();
}

void expectScreenshot(TuningDialogHost& host, const char* name)
{
    const QImage shot = saveScreenshot(host.window(), QString::fromLatin1(name));
    EXPECT_EQ(shot.size(), host.window()->size() * host.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
}

// Counts the queued interrupts and checks that each is muted. Taking the tasks empties the queue,
// so a second call would count only newer ones; tasks of other names are dropped without a check.
int interruptsQueued(TuningDialogHost& host)
{
    int count = 0;
    for (const auto& task : host.takeTasks()) {
        if (task.first == QLatin1String("interruptChairTuning")) {
            EXPECT_EQ(task.second, QueueNotify::MUTE);
            ++count;
        }
    }
    return count;
}

// Opens the dialog over a document already added to the engine, since the dialog gets only its
// handle. ASSERT cannot be used in a constructor, so a failed set-up leaves dialog null and each
// test has to check it first.
struct OpenShaping
{
    OpenShaping()
    {
        if (!host.ready())
            return;
        host.engine.addDocument(document);
        dialog = host.open(QStringLiteral("tuning/JoystickShapingDialog.qml"),
                           {{"documentHandle", document->handle()}, {"nodeId", 2}, {"inputName", "Remote <A>"}});
    }
    TuningDialogHost host;
    // Built before the constructor's body runs, so it is ready for addDocument. Holding a share
    // here keeps the document alive for the whole test.
    std::shared_ptr<Kivo::System> document = shapingDocument();
    QQuickItem* dialog = nullptr;
};

} // namespace

TEST(JoystickShapingDialog, WaitsThenRecordsNudgesAndCommitsTheFourDirections)
{
    OpenShaping open;
    TuningDialogHost& host = open.host;
    ASSERT_TRUE(open.dialog);
    // The list is kept in a variable because the argument below is read through a raw pointer into
    // the task. The value 2 is the nodeId given on opening.
    const auto tasks = host.fake.takeItems();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].name(), QStringLiteral("startJoystickShaping"));
    EXPECT_EQ(*static_cast<const uint8_t*>(tasks[0].arguments()[0].data), 2);
    EXPECT_EQ(open.dialog->property("title").toString(),
              qtTrId("gui.dialog.joystickshaping.title").arg(QStringLiteral("Remote <A>")));
    EXPECT_FALSE(enabled(host, "joystickRows")) << "waiting for the first record";
    EXPECT_TRUE(host.find("joystickDoneButton")->property("isDisabled").toBool());
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    // Reads from the right edge: Done outermost, then Restart, then Cancel.
    EXPECT_EQ(dialogButtonsFromTheRight(host.window()),
              "joystickDoneButton#0 joystickRestartButton#1 joystickCancelButton#2");
    expectScreenshot(host, "joystick-shaping-waiting");

    // This position would change the forward and left rows if it were recorded. They keep the
    // document's values, since the first record only ends the waiting.
    sendRecord(host, -50.0, 90.0);
    EXPECT_TRUE(enabled(host, "joystickRows"));
    EXPECT_EQ(textOf(host, "joystickValue0"), QStringLiteral("80%")) << "the first record only loads";
    EXPECT_EQ(textOf(host, "joystickValue3"), QStringLiteral("100%"));
    EXPECT_FALSE(enabled(host, "joystickIncrease3")) << "99.6 shows as 100";
    EXPECT_TRUE(host.find("joystickDoneButton")->property("isDisabled").toBool());
    EXPECT_EQ(textOf(host, "joystickHelp"),
              qtTrId("gui.dialog.joystickshaping.help") + "\n\n" + qtTrId("gui.dialog.joystickshaping.start_help"));

    // Each direction keeps the furthest position reached. Forward goes from 50 to 70, and left
    // stays at 40 although x returns to 0. Forward ends below the loaded 80, so the first movement
    // replaces the old value and does not compete with it.
    sendRecord(host, -40.0, 50.0);
    sendRecord(host, 0.0, 70.0);
    EXPECT_EQ(textOf(host, "joystickValue0"), QStringLiteral("70%"));
    EXPECT_EQ(textOf(host, "joystickValue2"), QStringLiteral("40%"));
    EXPECT_FALSE(host.find("joystickDoneButton")->property("isDisabled").toBool());
    EXPECT_EQ(textOf(host, "joystickHelp"),
              qtTrId("gui.dialog.joystickshaping.help") + "\n\n" + qtTrId("gui.dialog.joystickshaping.done_help"));
    // Reverse was not moved by any record, so one step takes the loaded 60 to 61.
    host.click(host.find(QStringLiteral("joystickIncrease1")));
    host.settle();
    EXPECT_EQ(textOf(host, "joystickValue1"), QStringLiteral("61%"));
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    expectScreenshot(host, "joystick-shaping-recorded");

    host.click(host.find(QStringLiteral("joystickDoneButton")));
    host.settle();
    // pendingTaskNames looks at the queue without emptying it. The commit task is therefore still
    // there when interruptsQueued runs, which passes over it.
    EXPECT_EQ(host.engine.pendingTaskNames(), QStringList{"commitJoystickShapingResults"});
    EXPECT_EQ(host.depth(), 1) << "open until the commit completes";
    // Completion arrives as a signal and not as the task's result; it is this signal that closes
    // the dialog.
    emit host.io.joystickShapingCommitComplete();
    host.settle();
    EXPECT_EQ(host.depth(), 0);
    EXPECT_EQ(interruptsQueued(host), 1);
}

TEST(JoystickShapingDialog, RestartReloadsTheProgramsValues)
{
    OpenShaping open;
    TuningDialogHost& host = open.host;
    ASSERT_TRUE(open.dialog);
    // The first record is used up by loading, so a second one is needed before there is anything
    // to restart from.
    sendRecord(host, 0.0, 0.0);
    sendRecord(host, 0.0, 30.0);
    ASSERT_EQ(textOf(host, "joystickValue0"), QStringLiteral("30%"));
    host.click(host.find(QStringLiteral("joystickRestartButton")));
    host.settle();
    // The value comes back from the document, which shows that recording 30 had left the document
    // unchanged.
    EXPECT_EQ(textOf(host, "joystickValue0"), QStringLiteral("80%"));
    // With nothing recorded there is nothing to restart, so the button is disabled again.
    EXPECT_TRUE(host.find("joystickRestartButton")->property("isDisabled").toBool());
    EXPECT_EQ(host.depth(), 1);
}

// Each ending gets a new host and dialog, because the dialog is gone after every round and the
// interrupts must be counted from zero.
TEST(JoystickShapingDialog, CancelAnErrorAndAFailedStartEachCloseWithOneInterrupt)
{
    enum class Ending { Cancel, Error, FailedStart };
    for (const Ending ending : {Ending::Cancel, Ending::Error, Ending::FailedStart}) {
        SCOPED_TRACE(int(ending));
        OpenShaping open;
        TuningDialogHost& host = open.host;
        ASSERT_TRUE(open.dialog);
        host.takeTasks();
        if (ending == Ending::Cancel) {
            host.click(host.find(QStringLiteral("joystickCancelButton")));
            host.settle();
            EXPECT_EQ(host.depth(), 0);
        } else if (ending == Ending::Error) {
            // The repeating status request fails after a good start.
            host.finishTask(true);
            emit host.io.joystickShapingError();
            host.settle();
            // One level is the error message alone: it has taken the dialog's place and does not
            // lie over it. The lookup after the branches confirms that the dialog itself is gone.
            ASSERT_EQ(host.depth(), 1);
            EXPECT_EQ(host.top()->property("message").toString(),
                      engineErrorText(EngineError::GenericCommsError, {}));
        } else {
            host.finishTask(false, EngineError::ChairTuningCannotStart, QVariant(3));
            ASSERT_EQ(host.depth(), 1);
            EXPECT_EQ(host.top()->property("title").toString(), qtTrId("gui.title.error"));
        }
        EXPECT_EQ(host.find(QStringLiteral("joystickShapingDialog")), nullptr);
        // Unlike the gyro dialog, which calls the engine directly, this one interrupts through the
        // queue, so the count is taken from the tasks.
        EXPECT_EQ(interruptsQueued(host), 1);
    }
}
