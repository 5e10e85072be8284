/*
 * Checks how the bridge turns the engine's progress and task signals into what the display
 * receives. During a multi-step run the bridge keeps a step index and a step count and reports an
 * overall percentage together with the step's own progress; outside such a run it passes the
 * engine's values on. The task tests follow the result and error that the bridge stores between
 * the start and the finish of a task.
 */
#include "tests/gui/FakeKivoEngine.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

struct Wired
{
    FakeKivoEngine engine;
    GuiIO io{&engine, nullptr, nullptr, nullptr};
    Wired() { EngineWiring::connectAll(&engine, &io); }
};

// The first two arguments of one recorded update, with the title left out. In a multi-step run
// they are the overall percentage and the progress of the current step.
QList<int> update(const QSignalSpy& spy, int index)
{
    return {spy.at(index).at(0).toInt(), spy.at(index).at(1).toInt()};
}

} // namespace

TEST(GuiIOProgress, OverallPercentageOfMultiStepProgress)
{
    struct Case
    {
        int stepIndex, stepCount, progress, expected;
    };
    // In the first row one finished step and half of the next make 1.5 of 4 steps, or 37.5
    // percent, and the fraction is cut off to 37. The row with index 5 would come to 145 percent
    // and is limited to 100.
    const Case cases[] = {
        {1, 4, 50, 37},  // second step half done
        {3, 4, -1, 100}, // a spinner in the last step shows it complete
        {0, 4, 0, 0},    {0, 1, 100, 100}, {-1, 1, 0, 0},
        {0, 0, 50, 0},   // no steps: not finite, shown as 0
        {5, 4, 80, 100}, // past the count: clamped
        {-1, 4, 0, 0},   // before the first step: clamped
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuiIO::overallProgress(c.stepIndex, c.stepCount, c.progress), c.expected)
            << c.stepIndex << "/" << c.stepCount << " at " << c.progress;
}

TEST(GuiIOProgress, MultiStepRunFromTheEngineSignals)
{
    Wired w;
    QSignalSpy updates(&w.io, &GuiIO::updatePB_qml);
    emit w.engine.multipleProgressStart();
    emit w.engine.multipleProgressStepCountChanged(4);
    // Each progressStart moves on by one step, and the first one leads to step 0, so the index has
    // to begin before the first step.
    emit w.engine.progressStart("one", Progress); // step 0
    emit w.engine.progressStart("two", Progress); // step 1
    emit w.engine.progressUpdate(50, -2, "two");
    // Each of the two starts sends an update too, which makes three with the explicit one.
    ASSERT_EQ(updates.count(), 3);
    EXPECT_EQ(update(updates, 2), (QList<int>{37, 50}));
    emit w.engine.progressStart("three", Progress);
    emit w.engine.progressStart("four", Progress); // step 3
    emit w.engine.progressUpdate(-1, -2, "four");
    // The spinner's -1 is passed on as the step's progress, while the overall value counts the
    // last of the four steps as complete.
    EXPECT_EQ(update(updates, updates.count() - 1), (QList<int>{100, -1}));
    emit w.engine.multipleProgressFinish();
    // After the finish the step index and count no longer play a part: 20 and 5 arrive as the
    // engine sent them.
    emit w.engine.progressUpdate(20, 5, "single");
    EXPECT_EQ(update(updates, updates.count() - 1), (QList<int>{20, 5}));
    emit w.engine.multipleProgressStart();
    // A step count of 0 must not lead to a division that reaches the display; the overall value is
    // 0.
    emit w.engine.multipleProgressStepCountChanged(0);
    emit w.engine.progressUpdate(50, -2, "none");
    EXPECT_EQ(update(updates, updates.count() - 1).first(), 0);
}

TEST(GuiIOProgress, SetupAnnouncesTheDisplayThenItsStartValue)
{
    struct Case
    {
        int pbtype;
        int firstProgress;
    };
    for (const Case c : {Case{Progress, 0}, Case{Spinner, -1}}) {
        SCOPED_TRACE(c.pbtype);
        Wired w;
        // Both handlers write to one list, because two separate spies could not show which signal
        // came first.
        QStringList order;
        QObject::connect(&w.io, &GuiIO::setupPB_qml, [&](TaskType type, QString title, PBType pbtype) {
            order << QStringLiteral("setup %1 %2 %3").arg(type).arg(title).arg(pbtype);
        });
        QObject::connect(&w.io, &GuiIO::updatePB_qml, [&](int p, int s, QString title) {
            order << QStringLiteral("update %1 %2 '%3'").arg(p).arg(s).arg(title);
        });
        // The setup signal is expected to carry the type of the task last started, seen as the 1
        // in the expected text.
        emit w.engine.taskStarted(TaskType_Auto);
        w.io.setupPB("x", c.pbtype);
        // A progress bar starts at 0 and a spinner at -1. The -2 and the empty title are the same
        // for both.
        EXPECT_EQ(order, (QStringList{QStringLiteral("setup 1 x %1").arg(c.pbtype),
                                      QStringLiteral("update %1 -2 ''").arg(c.firstProgress)}));
    }
}

TEST(GuiIOTasks, FailedTaskLeavesItsErrorForTheGettersAndClearsTheDisplayBeforeSuccess)
{
    Wired w;
    QStringList order;
    QObject::connect(&w.io, &GuiIO::clearPB, [&] { order << "clearPB"; });
    QObject::connect(&w.io, &GuiIO::success, [&](bool rc) { order << QStringLiteral("success %1").arg(rc); });
    // Arguments in order: the outcome, the result data, the error code, the error text, the data
    // belonging to the error, and the task name.
    emit w.engine.taskFinished(false, QVariant(5), 17, "x", QVariant("/tmp/p.kci"), "save");
    EXPECT_EQ(w.io.getErrorCode(), 17);
    EXPECT_EQ(w.io.getErrorStr(), QStringLiteral("x"));
    EXPECT_EQ(w.io.getErrorSpecificData().toString(), QStringLiteral("/tmp/p.kci"));
    EXPECT_EQ(w.io.data().toInt(), 5);
    // The display is cleared first, so a handler of success can put up something new without
    // having it wiped.
    EXPECT_EQ(order, (QStringList{"clearPB", "success 0"}));
}

TEST(GuiIOTasks, StartClearsTheErrorButKeepsThePreviousResult)
{
    Wired w;
    emit w.engine.taskFinished(false, QVariant("previous"), 17, "x", QVariant("p"), "save");
    emit w.engine.taskStarted(TaskType_Manual);
    // A start resets the code, the text and the error data, but data() keeps the last result until
    // the next task finishes.
    EXPECT_EQ(w.io.getErrorCode(), 0);
    EXPECT_TRUE(w.io.getErrorStr().isEmpty());
    EXPECT_FALSE(w.io.getErrorSpecificData().isValid());
    EXPECT_EQ(w.io.data().toString(), QStringLiteral("previous"));
    // A success stores its data and code, and leaves the cleared error alone.
    emit w.engine.taskFinished(true, QVariant("new"), 0, "ignored", QVariant("ignored"), "read");
    EXPECT_EQ(w.io.data().toString(), QStringLiteral("new"));
    EXPECT_TRUE(w.io.getErrorStr().isEmpty());
}

TEST(GuiIOTasks, ProgressFinishAndSequencesAndBusyAreRelayed)
{
    Wired w;
    QSignalSpy clear(&w.io, &GuiIO::clearPB);
    QSignalSpy start(&w.io, &GuiIO::startSequence);
    QSignalSpy stop(&w.io, &GuiIO::stopSequence);
    QSignalSpy busy(&w.io, &GuiIO::busy);
    emit w.engine.progressFinish();
    emit w.engine.startSequence();
    emit w.engine.stopSequence();
    emit w.engine.enqueuedButBusy();
    EXPECT_EQ(clear.count() + start.count() + stop.count() + busy.count(), 4);
}
