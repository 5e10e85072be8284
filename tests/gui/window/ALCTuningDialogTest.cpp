// The ALC tuning dialog in the light box: its introduction, the motor
// gauges and issue boxes as records arrive, its buttons, and its task
// results (the first failure closes it, later ones reset the view).
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/TuningDialogHost.h"

#include "gui/tuning/ALCTuning.h"

#include "engine/core/EngineError.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

using Chair = KivoComms::ChairTuning::ALCMotorStatus;

// Stands in for the engine by emitting its status signal directly, then settles the window, so the
// caller's checks see the dialog after the record. Resistances default to 0 for steps that do not
// look at them.
void sendRecord(TuningDialogHost& host, int32_t m1, int32_t m2, uint8_t p1, uint8_t p2, uint32_t r1 = 0,
                uint32_t r2 = 0)
{
    KivoComms::ChairTuning::ALCTuningStatusData record;
    record.m1Status = m1;
    record.m2Status = m2;
    record.m1Progress = p1;
    record.m2Progress = p2;
    record.m1EstimatedResistance = r1;
    record.m2EstimatedResistance = r2;
    emit host.engine.aLCTuningStatusDataChanged(record);
    host.settle(300);
}

// A missing item yields a marker text, so a wrong name fails the comparison readably instead of
// dereferencing null.
QString textOf(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// A missing item counts as not shown, as does one whose parent is hidden, since isVisible()
// reports effective visibility.
bool shown(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item && item->isVisible();
}

void expectScreenshot(TuningDialogHost& host, const char* name)
{
    const QImage shot = saveScreenshot(host.window(), QString::fromLatin1(name));
    // The grabbed image is in device pixels, the window size in logical ones: 800 x 600 at ratio 2
    // must give 1600 x 1200.
    EXPECT_EQ(shot.size(), host.window()->size() * host.window()->devicePixelRatio());
    // A blank or single-coloured window would have far fewer colours than this.
    EXPECT_GE(distinctColours(shot), 16);
}

} // namespace

// One dialog runs through all the steps, so their order matters: each record and click starts from
// the state the previous one left.
TEST(ALCTuningDialog, IntroductionThenMotorsIssuesAndResistancesAsRecordsArrive)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/ALCTuningDialog.qml"), {{"hasSimulationActivated", false}}));
    // Opening the dialog queues this task by itself. It is left unfinished until the first
    // finishTask below, which is what makes the first Start wait.
    EXPECT_EQ(host.takeTaskNames(), QStringList{"configureALCTuning"});
    EXPECT_TRUE(shown(host, "alcIntroduction"));
    EXPECT_EQ(textOf(host, "alcOkButton"), qtTrId("gui.button.ok"));
    EXPECT_EQ(dialogButtonsFromTheRight(host.window()), "alcOkButton#0");
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    expectScreenshot(host, "alc-tuning-introduction");

    host.click(host.find(QStringLiteral("alcOkButton")));
    host.settle();
    EXPECT_FALSE(shown(host, "alcIntroduction"));
    EXPECT_TRUE(shown(host, "alcVeil")) << "no record yet";
    EXPECT_EQ(dialogButtonsFromTheRight(host.window()), "alcStartButton#0 alcCloseButton#1");
    // OK only uncovers the gauges; the same dialog stays as the single light box entry.
    EXPECT_EQ(host.depth(), 1);

    // Both too slow: one box across both motors.
    sendRecord(host, Chair::NotEnoughSpeed, Chair::NotEnoughSpeed, 128, 77, 0x00010000u, 0x0020C49Cu);
    EXPECT_FALSE(shown(host, "alcVeil"));
    EXPECT_TRUE(shown(host, "alcIssue1"));
    EXPECT_FALSE(shown(host, "alcIssue2"));
    EXPECT_EQ(textOf(host, "alcIssue1Text"), qtTrId("gui.label.alc.speedTooLowBoth"));
    // The progress byte is shown as a percentage of its range: 128 is about half, so 50, and 77 is
    // about 30 percent.
    EXPECT_EQ(textOf(host, "alcProgress1"), QStringLiteral("50"));
    EXPECT_EQ(textOf(host, "alcProgress2"), QStringLiteral("30"));
    // The raw resistance counts in steps of 1/65536: 0x0020C49C is 2147484, divided by 65536 about
    // 32.768, and times 1000 the 32768 shown.
    EXPECT_EQ(textOf(host, "alcResistance2"), qtTrId("gui.label.alc.calibrationUnit").arg(32768));
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    expectScreenshot(host, "alc-tuning-common-issue");

    // A problem of each motor: two boxes.
    sendRecord(host, Chair::TooMuchMotor, Chair::NotEnoughMotor, 200, 255);
    EXPECT_EQ(textOf(host, "alcIssue1Text"), qtTrId("gui.label.alc.currentTooHighM1"));
    EXPECT_TRUE(shown(host, "alcIssue2"));
    EXPECT_EQ(textOf(host, "alcIssue2Text"), qtTrId("gui.label.alc.currentTooLowM2"));
    EXPECT_TRUE(shown(host, "alcBadge1"));
    expectScreenshot(host, "alc-tuning-distinct-issues");

    // Only the right motor held back; the left one finished.
    sendRecord(host, Chair::Finished, Chair::TooMuchMotor, 90, 90);
    // The boxes fill in order, not by motor: the only problem goes into box 1 even though it
    // belongs to motor 2.
    EXPECT_EQ(textOf(host, "alcIssue1Text"), qtTrId("gui.label.alc.currentTooHighM2"));
    // A finished motor reads 100 whatever its byte says; 90 would otherwise show as about 35.
    EXPECT_EQ(textOf(host, "alcProgress1"), QStringLiteral("100"));
    EXPECT_FALSE(shown(host, "alcIssue2"));

    // Motor 2 sends 128, which would read 50 while in progress, so the 100 expected below can only
    // come from its status.
    sendRecord(host, Chair::InProgress, 7, 128, 128);
    EXPECT_FALSE(shown(host, "alcIssue1"));
    EXPECT_EQ(textOf(host, "alcProgress2"), QStringLiteral("100")) << "an unknown status counts as finished";
    expectScreenshot(host, "alc-tuning-running");

    // Start restarts the procedure: the direct interrupt, then, once the
    // interrupted configure poll has ended, the task (queued behind the
    // poll it would bring the busy indicator over the dialog); pressed, it
    // waits for the task's end.
    QQuickItem* start = host.find(QStringLiteral("alcStartButton"));
    host.click(start);
    host.settle();
    EXPECT_EQ(host.fake.interruptCalls, 1);
    EXPECT_TRUE(host.takeTaskNames().isEmpty()) << "the poll still holds the engine";
    // Ends the configure task queued at opening; only then does the start task appear.
    host.finishTask(true);
    EXPECT_EQ(host.takeTaskNames(), QStringList{"startALCTuning"});
    EXPECT_EQ(host.depth(), 1);
    EXPECT_FALSE(start->isEnabled());
    // A click on the disabled button must neither queue a task nor interrupt again, hence the
    // unchanged count of 1.
    host.click(start);
    host.settle();
    EXPECT_TRUE(host.takeTaskNames().isEmpty()) << "no second start";
    EXPECT_EQ(host.fake.interruptCalls, 1);
    host.finishTask(true);
    EXPECT_TRUE(start->isEnabled()) << "the procedure ended";
    // No poll running: Start queues its task at once.
    host.click(start);
    host.settle();
    EXPECT_EQ(host.fake.interruptCalls, 2);
    EXPECT_EQ(host.takeTaskNames(), QStringList{"startALCTuning"});
    host.finishTask(true);

    host.click(host.find(QStringLiteral("alcCloseButton")));
    host.settle();
    // Two interrupts came from the two accepted Start clicks, the third from Close.
    EXPECT_EQ(host.fake.interruptCalls, 3);
    EXPECT_EQ(host.depth(), 0);
    EXPECT_TRUE(host.takeTaskNames().isEmpty()) << "the interrupt is the direct call, nothing is queued";
}

TEST(ALCTuningDialog, AFailedFirstResultClosesItWithTheError)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/ALCTuningDialog.qml"), {}));
    // Fails the configure task queued at opening, before any other result has arrived.
    host.finishTask(false, EngineError::ChairTuningCannotStart, QVariant(0));
    // Still one entry, but now it is the error message: it took the dialog's place rather than
    // lying over it.
    ASSERT_EQ(host.depth(), 1);
    EXPECT_EQ(host.top()->property("title").toString(), qtTrId("gui.title.error"));
    EXPECT_EQ(host.fake.interruptCalls, 1) << "every close interrupts";
    EXPECT_EQ(host.find(QStringLiteral("alcTuningDialog")), nullptr) << "the dialog closed";
}

TEST(ALCTuningDialog, AFailureAfterAResultResetsTheViewAndKeepsItOpen)
{
    TuningDialogHost again;
    ASSERT_TRUE(again.ready());
    QQuickItem* dialog = again.open(QStringLiteral("tuning/ALCTuningDialog.qml"), {});
    ASSERT_TRUE(dialog);
    // A success comes first so that the failure below is a later result; as the first one it would
    // close the dialog.
    again.finishTask(true);
    // Non-zero progress, about 39 percent, so that the 0 read at the end proves a reset and not an
    // untouched gauge.
    sendRecord(again, Chair::InProgress, Chair::InProgress, 100, 100);
    again.finishTask(false, EngineError::ChairTuningCannotStart, QVariant(0));
    ASSERT_EQ(again.depth(), 2) << "the warning over the open dialog";
    EXPECT_EQ(again.top()->property("title").toString(), qtTrId("gui.title.error"));
    // Under the warning: back to not in tuning mode.
    const QObject* tuning = dialog->property("tuning").value<QObject*>();
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->property("tuningStatus").toInt(), int(ALCTuning::NotInTuningMode));
    EXPECT_EQ(textOf(again, "alcProgress1"), QStringLiteral("0"));
}
