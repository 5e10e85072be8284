// The sip-and-puff dialog in the light box: live pressure, state and peaks
// as records arrive, thresholds dragged into the program, and every way it
// closes queuing the interrupt once.
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/TuningDialogHost.h"
#include "tests/gui/window/TuningDocuments.h"

#include "gui/tuning/SipAndPuff.h"

#include "engine/core/EngineError.h"
#include "engine/core/EngineErrorText.h"
#include "engine/core/QueueOptions.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/system/System.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

// The last number of a row is the starting value the test reads back, such as 25 for the soft sip,
// and the one before it is the upper limit. The 94.5 is deliberately not whole, because the
// graph's limit is checked after rounding.
std::shared_ptr<Kivo::System> thresholdsDocument()
{
    return tuningDocument({
        {SipAndPuff::SoftSipId, 9, 5.0, 60.0, 25.0, "Soft sip"},
        {SipAndPuff::SoftPuffId, 9, 5.0, 60.0, 30.0, "Soft puff"},
        {SipAndPuff::HardPuffId, 9, 40.0, 94.5, 70.0, "Hard puff"},
        {SipAndPuff::HardSipId, 9, 40.0, 95.0, 80.0, "Hard sip"},
    });
}

// Emits the engine's signal directly, so a record reaches the dialog without a chair. Positive
// pressure is a puff and negative a sip; the tests use state 2 for a soft puff and 1 for a soft
// sip.
void sendRecord(TuningDialogHost& host, int pressure, uint8_t state)
{
    emit host.engine.sipAndPuffStatusDataChanged(KivoComms::ChairTuning::SipAndPuffStatusData{pressure, state});
}

// An absent item gives a text no translation equals, so the comparison fails readably instead of
// dereferencing null.
QString textOf(TuningDialogHost& host, const char* name)
{
    QQuickItem* item = host.find(QString::fromLatin1(name));
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

// The dialog exposes its graphs as properties holding items. A wrong name or type gives null,
// which the caller has to check.
QQuickItem* graph(QQuickItem* dialog, const char* name)
{
    return dialog->property(name).value<QQuickItem*>();
}

// The image is in device pixels, so the window's size is scaled first: 800 wide at a ratio of 2
// must give 1600. The colour count catches a blank or nearly blank frame.
void expectScreenshot(TuningDialogHost& host, const char* name)
{
    const QImage shot = saveScreenshot(host.window(), QString::fromLatin1(name));
    EXPECT_EQ(shot.size(), host.window()->size() * host.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
}

// Counts by task name, so other queued tasks do not disturb the result, and checks that each
// interrupt is queued muted. Call it after the dialog has closed, or a later interrupt is not
// counted.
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

} // namespace

TEST(SipAndPuffDialog, ShowsPressureStateAndPeaksAndWritesDraggedThresholds)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    const std::shared_ptr<Kivo::System> document = thresholdsDocument();
    host.engine.addDocument(document);
    QQuickItem* dialog = host.open(QStringLiteral("tuning/SipAndPuffDialog.qml"), {{"documentHandle", document->handle()}});
    ASSERT_TRUE(dialog);
    // Opening must queue the start and nothing else, as the whole list is compared.
    EXPECT_EQ(host.takeTaskNames(), QStringList{"startSipAndPuffTuning"});
    QQuickItem* puff = graph(dialog, "puffGraph");
    QQuickItem* sip = graph(dialog, "sipGraph");
    ASSERT_TRUE(puff && sip);
    // The graphs took the program's thresholds, 94.5 rounded away from zero.
    EXPECT_EQ(puff->property("hardThresholdMaxPercent").toInt(), 95);
    EXPECT_EQ(puff->property("requestedHardThresholdPercent").toInt(), 70);
    EXPECT_EQ(sip->property("requestedSoftThresholdPercent").toInt(), 25);
    EXPECT_EQ(textOf(host, "snpStateText"), qtTrId("gui.dialog.snp.status.neutral"));

    // One breath's peaks: a pressure below 5 arms the reset for the next.
    const struct
    {
        int pressure;
        int peak;
    } breath[] = {{2, 0}, {40, 40}, {60, 60}, {3, 60}, {10, 10}};
    // The 2 is too low to count as a peak, so it stays 0. The 3 leaves 60 standing but arms the
    // reset, so the following 10 starts a new breath and the peak drops to 10 instead of keeping
    // 60.
    for (const auto& step : breath) {
        SCOPED_TRACE(step.pressure);
        sendRecord(host, step.pressure, 2);
        EXPECT_EQ(puff->property("peakPressurePercent").toInt(), step.peak);
    }
    EXPECT_EQ(textOf(host, "snpStateText"), qtTrId("gui.dialog.snp.status.soft_puff"));
    // Still the same breath as the 10 before it, with no pressure below 5 between, so the peak
    // climbs to 65.
    sendRecord(host, 65, 4);
    host.settle(300);
    EXPECT_EQ(textOf(host, "snpPeak"), QStringLiteral("65%"));
    expectNoRawIds(host.window());
    expectDialogButtonsFitTheirTexts(host.window());
    // One button only, with the index 0 that the bar gave it.
    EXPECT_EQ(dialogButtonsFromTheRight(host.window()), "dialogButton0#0");
    expectScreenshot(host, "sip-and-puff-hard-puff");

    // A sip: the sip graph shows its size, the puff graph's peak goes.
    sendRecord(host, -30, 1);
    EXPECT_EQ(sip->property("pressurePercent").toInt(), 30);
    // The puff graph must fall back to zero rather than show the negative pressure or keep its
    // last value.
    EXPECT_EQ(puff->property("pressurePercent").toInt(), 0);
    EXPECT_EQ(puff->property("peakPressurePercent").toInt(), 0);
    EXPECT_EQ(textOf(host, "snpStateText"), qtTrId("gui.dialog.snp.status.soft_sip"));
    // A state the chair does not define keeps the last text.
    sendRecord(host, -30, 7);
    EXPECT_EQ(textOf(host, "snpStateText"), qtTrId("gui.dialog.snp.status.soft_sip"));
    host.settle(300);
    expectScreenshot(host, "sip-and-puff-soft-sip");

    // Dragging past a limit stops at it; each whole percent is written.
    QMetaObject::invokeMethod(puff, "moveSoftHandle", Q_ARG(QVariant, 80));
    EXPECT_EQ(puff->property("requestedSoftThresholdPercent").toInt(), 60);
    // The hard puff's row would allow values down to 40, but the soft handle now stands at 60 and
    // stops it earlier.
    QMetaObject::invokeMethod(puff, "moveHardHandle", Q_ARG(QVariant, 20));
    EXPECT_EQ(puff->property("requestedHardThresholdPercent").toInt(), 60) << "the handles do not pass";
    // A fractional position is written as a whole percent: 85.4 becomes 85.
    QMetaObject::invokeMethod(sip, "moveHardHandle", Q_ARG(QVariant, 85.4));
    // Looks the parameter up in the document on each call and converts its stored word to display
    // units, so the checks see what was written to the program and not what the graph shows.
    const auto programValue = [&](uint32_t id) {
        const auto parameter = tuningParameter(*document, id, SipAndPuff::ThresholdPrefix);
        return Kivo::Parameter::toDisplayDouble(parameter.get(), parameter->wordValue());
    };
    EXPECT_DOUBLE_EQ(programValue(SipAndPuff::SoftPuffId), 60.0);
    EXPECT_DOUBLE_EQ(programValue(SipAndPuff::HardSipId), 85.0);
    EXPECT_DOUBLE_EQ(programValue(SipAndPuff::SoftSipId), 25.0) << "untouched";

    // Done closes, and the interrupt is queued once.
    host.click(host.find(QStringLiteral("dialogButton0")));
    host.settle();
    EXPECT_EQ(host.depth(), 0);
    // Exactly one: the button and the closing itself must not each queue an interrupt.
    EXPECT_EQ(interruptsQueued(host), 1);
}

// The dialog has to leave live update, so the state first enters it and then moves on to bulk
// edit. The depth of 1 afterwards is the warning alone, with the dialog gone from beneath it.
TEST(SipAndPuffDialog, LeavingLiveUpdateClosesItWithAWarningAndOneInterrupt)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/SipAndPuffDialog.qml"), {{"documentHandle", 0}}));
    host.takeTasks();
    host.state.setState(CommonDefs::ConnectionState_LiveUpdate);
    host.state.setState(CommonDefs::ConnectionState_BulkEdit);
    host.settle();
    ASSERT_EQ(host.depth(), 1);
    EXPECT_EQ(host.top()->property("title").toString(), qtTrId("gui.title.warning"));
    EXPECT_EQ(host.top()->property("message").toString(), qtTrId("gui.error.snp.live_update_exit"));
    EXPECT_EQ(host.find(QStringLiteral("sipAndPuffDialog")), nullptr);
    EXPECT_EQ(interruptsQueued(host), 1);
}

// The start task itself fails here. Only the presence of a message is checked, not its wording,
// and the interrupt is still expected although tuning never started.
TEST(SipAndPuffDialog, AFailedStartClosesItWithTheErrorText)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/SipAndPuffDialog.qml"), {}));
    host.takeTasks();
    host.finishTask(false, EngineError::ChairTuningCannotStart, QVariant(2));
    ASSERT_EQ(host.depth(), 1);
    EXPECT_EQ(host.top()->property("title").toString(), qtTrId("gui.title.error"));
    EXPECT_FALSE(host.top()->property("message").toString().isEmpty());
    EXPECT_EQ(host.find(QStringLiteral("sipAndPuffDialog")), nullptr);
    EXPECT_EQ(interruptsQueued(host), 1);
}

// Here the start succeeds, and the failure comes later as a signal from the io object instead of a
// task result. The dialog must handle this second path with the same outcome: closed, one error
// message, one interrupt.
TEST(SipAndPuffDialog, AFailedStatusRequestAfterAGoodStartClosesItSayingWhy)
{
    TuningDialogHost host;
    ASSERT_TRUE(host.ready());
    ASSERT_TRUE(host.open(QStringLiteral("tuning/SipAndPuffDialog.qml"), {}));
    host.takeTasks();
    host.finishTask(true);
    emit host.io.sipAndPuffError();
    host.settle();
    EXPECT_EQ(host.find(QStringLiteral("sipAndPuffDialog")), nullptr);
    ASSERT_EQ(host.depth(), 1);
    EXPECT_EQ(host.top()->property("title").toString(), qtTrId("gui.title.error"));
    // The expected text comes from the engine's own error table, so a reworded translation does
    // not break the test.
    EXPECT_EQ(host.top()->property("message").toString(), engineErrorText(EngineError::GenericCommsError, {}));
    EXPECT_EQ(interruptsQueued(host), 1);
}
