// The gyro calibration dialog in the light box: its pages and buttons by
// status as records arrive, the countdown, the results, recalibrate and
// cancel, and its task results.
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/TuningDialogHost.h"

#include "gui/tuning/GyroTuning.h"

#include "engine/core/EngineError.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace Chair = KivoComms::ChairTuning;

// Turns a number into signed 15.16 fixed point, the form the record's rate, gain and offset fields
// take. The value is scaled by 65536 and rounded, so 1.25 becomes 81920. Its magnitude has to stay
// below 32768 to fit the signed 32 bits.
uint32_t q1516(double value)
{
    // The signed step keeps negative values as two's complement: -2.5 gives -163840, stored as
    // 0xFFFD8000.
    return static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536.0)));
}

// Plays the chair's part by emitting the engine's signal directly, then lets the window catch up.
// The gain and both offsets are the same in every record, so the results page can be checked
// against fixed numbers whichever states came before. timeRemaining is in milliseconds: 2000 is
// expected to show as 2 seconds.
void sendRecord(TuningDialogHost& host, int32_t state, uint32_t timeRemaining = 0, double dps = 0.0)
{
    Chair::GyroTuningStatusData record;
    record.state = state;
    record.timeRemaining = timeRemaining;
    record.currentDps = q1516(dps);
    record.turnDemandPerDps = q1516(1.25);
    record.rotationalOffsetX = q1516(-2.5);
    record.rotationalOffsetY = q1516(2.5);
    emit host.engine.gyroTuningStatusDataChanged(record);
    host.settle(300);
}

// The placeholder for an absent item makes a text comparison fail with a telling message, where an
// empty string could pass for an item that is merely blank.
QString textOf(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// isVisible also takes the item's parents into account, so a button on a hidden page counts as not
// shown. An item that does not exist gives false too, so a false result does not tell hidden from
// absent.
bool shown(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item && item->isVisible();
}

// The image is measured in device pixels, hence the window's size times its pixel ratio. At least
// 16 colours rules out a blank or single-coloured window.
void expectScreenshot(TuningDialogHost& host, const char* name)
{
    const QImage shot = saveScreenshot(host.window(), QString::fromLatin1(name));
    EXPECT_EQ(shot.size(), host.window()->size() * host.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
}

// Right, then left, halves of the bar; the left one alone fills it.
void expectButtonsShareTheBar(TuningDialogHost& host)
{
    QQuickItem* bar = host.find(QStringLiteral("dialogButtonBar"));
    // A failed ASSERT in a helper leaves only the helper; the calling test goes on.
    ASSERT_NE(bar, nullptr);
    const bool both = shown(host, "gyroRightButton");
    // The number after each name stays with the button: the left one is expected as #1 even when
    // it stands alone.
    EXPECT_EQ(dialogButtonsFromTheRight(host.window()),
              both ? "gyroRightButton#0 gyroLeftButton#1" : "gyroLeftButton#1");
    for (const char* name : {"gyroRightButton", "gyroLeftButton"}) {
        if (shown(host, name)) {
            // One pixel of the bar is left out before halving: a bar 401 wide gives two buttons of
            // 200. The tolerance of one pixel absorbs rounding in the layout.
            EXPECT_NEAR(host.find(QString::fromLatin1(name))->width(), both ? (bar->width() - 1) / 2 : bar->width(),
                        1.0)
                << name;
        }
    }
}

} // namespace

// Walks one dialog through a whole calibration. The clicks only queue tasks; the pages move on
// because of the records sent in between, so the order of the records matters and each block
// builds on the state the last one left.
TEST(GyroTuningDialog, GuidesThroughTheCalibrationToItsResultsAndRecalibrates)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/GyroTuningDialog.qml"), {{"hasSimulationActivated", false}}));
    // Opening the dialog queues the configure task by itself. Taking the names also empties the
    // queue, which is why the check after the Start click sees startGyroTuning alone.
    EXPECT_EQ(host.takeTaskNames(), QStringList{"configureGyroTuning"});
    EXPECT_EQ(textOf(host, "gyroHeading"), qtTrId("gui.label.gyro.instruction"));
    EXPECT_TRUE(shown(host, "gyroActionsDisabled"));
    EXPECT_EQ(textOf(host, "gyroRightButton"), qtTrId("gui.button.tuning.start"));
    EXPECT_EQ(textOf(host, "gyroLeftButton"), qtTrId("gui.button.tuning.cancel"));
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    expectButtonsShareTheBar(host);
    expectScreenshot(host, "gyro-tuning-start");

    host.click(host.find(QStringLiteral("gyroRightButton")));
    host.settle();
    EXPECT_EQ(host.takeTaskNames(), QStringList{"startGyroTuning"});
    EXPECT_EQ(host.depth(), 1);

    // The record gives degrees per second and the dialog shows turns per minute: 45 * 60 / 360 =
    // 7.5, which rounds up to 8.
    sendRecord(host, Chair::Accelerating, 0, 45.0);
    EXPECT_EQ(textOf(host, "gyroHeading"), qtTrId("gui.label.gyro.hold_joystick"));
    EXPECT_EQ(textOf(host, "gyroRpm"), QStringLiteral("8")) << "7.5 rpm to the nearest integer";
    EXPECT_FALSE(shown(host, "gyroRightButton"));
    EXPECT_TRUE(shown(host, "gyroStep1"));
    EXPECT_FALSE(shown(host, "gyroStep2"));
    QQuickItem* steps = host.find(QStringLiteral("gyroSteps"));
    QQuickItem* firstBar = host.find(QStringLiteral("gyroBar1"));
    ASSERT_TRUE(steps && firstBar);
    // The bar follows the unrounded speed: 7.5 of 15 rpm fills half the gap between two steps,
    // whereas the shown 8 would fill more.
    EXPECT_NEAR(firstBar->width(), steps->property("gap").toReal() * 0.5, 1.0) << "half way to 15 rpm";
    expectScreenshot(host, "gyro-tuning-accelerating");

    // Two records of the same state let the countdown move from 8 to 2 seconds. The second bar is
    // then expected at (8000 - 2000) / 8000 = 0.75 of the gap. 90 degrees per second is the full
    // 15 rpm.
    sendRecord(host, Chair::CollectingData, 8000, 90.0);
    sendRecord(host, Chair::CollectingData, 2000, 90.0);
    EXPECT_EQ(textOf(host, "gyroSecondsLeft"), QStringLiteral("2"));
    EXPECT_TRUE(shown(host, "gyroStep2"));
    QQuickItem* secondBar = host.find(QStringLiteral("gyroBar2"));
    ASSERT_TRUE(secondBar);
    EXPECT_NEAR(secondBar->width(), steps->property("gap").toReal() * 0.75, 1.0);
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    expectButtonsShareTheBar(host);
    expectScreenshot(host, "gyro-tuning-collecting");

    sendRecord(host, Chair::Decelerating);
    EXPECT_EQ(textOf(host, "gyroHeading"), qtTrId("gui.label.gyro.calibration_completed"));
    EXPECT_TRUE(shown(host, "gyroStep3"));

    sendRecord(host, Chair::CalibrationFinished);
    EXPECT_TRUE(shown(host, "gyroResultPage"));
    EXPECT_FALSE(shown(host, "gyroGuidancePage"));
    // Halves round towards the larger number: -2.5 shows as -2 and 2.5 as 3. Rounding away from
    // zero, as std::lround does, would give -3 for the first.
    EXPECT_EQ(textOf(host, "gyroOffsetX"), qtTrId("gui.label.gyro.axis_offset_unit").arg(-2));
    EXPECT_EQ(textOf(host, "gyroOffsetY"), qtTrId("gui.label.gyro.axis_offset_unit").arg(3));
    // The gain is formatted with the default locale, so the expected text follows its decimal
    // separator, with four decimals: 1.2500 where that is a point.
    EXPECT_EQ(textOf(host, "gyroGain"), QLocale().toString(1.25, 'f', 4));
    EXPECT_EQ(textOf(host, "gyroRightButton"), qtTrId("gui.button.tuning.done"));
    EXPECT_EQ(textOf(host, "gyroLeftButton"), qtTrId("gui.button.tuning.recalibrate"));
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    expectButtonsShareTheBar(host);
    expectScreenshot(host, "gyro-tuning-result");

    // Recalibrate resets the view only; the dialog stays on the first page.
    host.click(host.find(QStringLiteral("gyroLeftButton")));
    host.settle();
    EXPECT_EQ(host.depth(), 1);
    EXPECT_TRUE(shown(host, "gyroGuidancePage"));
    EXPECT_EQ(textOf(host, "gyroRightButton"), qtTrId("gui.button.tuning.start"));
    // Recalibrate neither queues a task nor interrupts the chair. An empty list is conclusive here
    // because startGyroTuning was taken right after the Start click.
    EXPECT_TRUE(host.takeTaskNames().isEmpty());
    EXPECT_EQ(host.fake.interruptCalls, 0);

    // An error state of the chair is the first page too.
    sendRecord(host, 9);
    EXPECT_EQ(textOf(host, "gyroHeading"), qtTrId("gui.label.gyro.instruction"));
}

// Once the chair reports a calibrating state, Cancel calls the engine's interrupt at once instead
// of queuing a task behind others. The fake counts such calls, so the test expects one call and an
// empty queue.
TEST(GyroTuningDialog, CancelDuringACalibrationInterruptsDirectlyAndCloses)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/GyroTuningDialog.qml"), {}));
    // Drops the configure task queued on opening, so that the last check sees only what Cancel
    // adds.
    host.takeTaskNames();
    sendRecord(host, Chair::WaitingForUserInput);
    host.click(host.find(QStringLiteral("gyroLeftButton")));
    host.settle();
    EXPECT_EQ(host.fake.interruptCalls, 1);
    EXPECT_EQ(host.depth(), 0);
    EXPECT_TRUE(host.takeTaskNames().isEmpty());
}

TEST(GyroTuningDialog, EveryCloseInterruptsTheProcedure)
{
    // Cancel before the chair reports a calibrating status (the start task's
    // loop runs meanwhile), Done on the results, the warning of a failed
    // first result, and the light box emptied under it.
    enum class Close { Cancel, Done, Failure, Emptied };
    for (const Close close : {Close::Cancel, Close::Done, Close::Failure, Close::Emptied}) {
        // A failure names the way of closing by its number: 0 Cancel, 1 Done, 2 Failure, 3
        // Emptied. Each round has a host of its own, so the interrupt count starts afresh.
        SCOPED_TRACE(int(close));
        TuningDialogHost host;
        ASSERT_TRUE(host.ready());
        ASSERT_TRUE(host.open(QStringLiteral("tuning/GyroTuningDialog.qml"), {}));
        host.click(host.find(QStringLiteral("gyroRightButton")));
        host.settle();
        EXPECT_EQ(host.takeTaskNames(), (QStringList{"configureGyroTuning", "startGyroTuning"}));
        // The right button is Done only on the results page, so that page has to be reached before
        // the click.
        if (close == Close::Done)
            sendRecord(host, Chair::CalibrationFinished);
        if (close == Close::Cancel || close == Close::Done)
            host.click(host.find(close == Close::Done ? QStringLiteral("gyroRightButton")
                                                      : QStringLiteral("gyroLeftButton")));
        else if (close == Close::Failure)
            host.finishTask(false, EngineError::ChairTuningCannotStart, QVariant(1));
        else
            QMetaObject::invokeMethod(host.lightbox(), "clear");
        host.settle();
        // The dialog is looked up by name and not by the light box's depth, because a failed start
        // brings up a warning of its own.
        EXPECT_EQ(host.find(QStringLiteral("gyroTuningDialog")), nullptr);
        // Exactly one: a closing path that interrupts both on the button and on the dialog's
        // removal would count two.
        EXPECT_EQ(host.fake.interruptCalls, 1);
    }
}

// A failure after a good first result is handled differently from a failed first one: the dialog
// stays open beneath the warning and goes back to its initial status.
TEST(GyroTuningDialog, ALaterFailureWithoutAChairInterruptsAndResets)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    QQuickItem* dialog = host.open(QStringLiteral("tuning/GyroTuningDialog.qml"), {});
    ASSERT_TRUE(dialog);
    // This success has to come first; without it the failure below would be the first result and
    // would close the dialog.
    host.finishTask(true);
    sendRecord(host, Chair::CollectingData, 5000);
    host.state.setConnected(false);
    host.finishTask(false, EngineError::ChairTuningCannotStart, QVariant(1));
    // Two levels mean the dialog is still there, so its pointer may still be used below.
    ASSERT_EQ(host.depth(), 2) << "a warning over the open dialog";
    EXPECT_EQ(host.top()->property("title").toString(), qtTrId("gui.title.error"));
    EXPECT_EQ(host.fake.interruptCalls, 1);
    const QObject* tuning = dialog->property("tuning").value<QObject*>();
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->property("gyroTuningStatus").toInt(), int(GyroTuning::ProcessNotInCalibrationMode));
}
