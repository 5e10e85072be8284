// The task queue: order, the duplicate rule, notify modes and busy reports.
#include "tests/engine/EngineRig.h"

#include "engine/core/EngineError.h"

#include "tests/support/LogCapture.h"

#include "KivoCommon/LogCategories.h"

#include "KivoCommon/ReadyFlag.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace {

// A task that runs until released, so that others can be queued meanwhile.
struct Blocker
{
    // Set by the task body itself, so a test that has waited for it knows the task is running, not
    // merely queued.
    ReadyFlag entered;
    ReadyFlag release;

    // The lambda holds a pointer to this Blocker, not copies of the flags. That is what lets the
    // test thread signal the task while it runs on the engine's thread.
    QueueItem item(int notify = QueueNotify::NOTIFY)
    {
        return QueueItem::function(
            [this](KivoEngine*) {
                entered.set();
                // The wait is bounded, so a test that leaves early through a failed ASSERT does
                // not hold the engine thread for ever.
                release.wait(std::chrono::seconds(10));
            },
            QueuePriority::DEFAULT, notify);
    }
};

// Items made by function() all carry the name "functor", so the queue cannot tell two recorders
// apart. The line written to the rig's log does that instead. The name is captured by value
// because the task runs after this call has returned; the rig is captured by reference and has to
// outlive the task.
QueueItem recorder(EngineRig& rig, const QString& name, int priority = QueuePriority::DEFAULT,
                   int notify = QueueNotify::NOTIFY)
{
    return QueueItem::function([&rig, name](KivoEngine*) { rig.record(QStringLiteral("ran ") + name); }, priority,
                               notify);
}

// Picks the recorders' lines out of the rig's log in the order they were written and cuts off the
// four characters of "ran ". For example "ran R1" yields "R1", while the rig's own start and
// finish lines are skipped.
std::vector<QString> ranLines(const std::vector<QString>& log)
{
    std::vector<QString> ran;
    for (const QString& line : log)
        if (line.startsWith(QLatin1String("ran ")))
            ran.push_back(line.mid(4));
    return ran;
}

} // namespace

TEST(EngineQueue, InsertKeepsDescendingPriorityAndArrivalOrder)
{
    // No rig is used, and nothing takes items from this engine's queue by itself, so the order can
    // be read back at leisure.
    KivoEngine engine;
    const std::vector<int> priorities = {0, 1, 0, 1};
    for (size_t i = 0; i < priorities.size(); ++i)
        engine.insertQueueItem(QueueItem::make(QStringLiteral("t%1").arg(i), priorities[i], QueueNotify::NOTIFY), false);
    // t1 and t3 have priority 1 and go ahead of t0 and t2, which have 0. Within each pair the
    // earlier insert stays in front.
    EXPECT_EQ(engine.pendingTaskNames(), (QStringList{"t1", "t3", "t0", "t2"}));
}

TEST(EngineQueue, UniqueMergesPendingNamesakesAndKeepsTheHighestNotify)
{
    struct Case
    {
        int newPriority;
        int newNotify;
        // The strongest mode among the two pending "read" items and the new one. The cases rank
        // MUTE below NOTIFY and NOTIFY below NOBUSY.
        int expectedNotify;
        QStringList expectedOrder;
    };
    const Case cases[] = {
        {QueuePriority::DEFAULT, QueueNotify::MUTE, QueueNotify::NOTIFY, {"other", "read"}},
        {QueuePriority::REFRESH, QueueNotify::MUTE, QueueNotify::NOTIFY, {"read", "other"}},
        {QueuePriority::DEFAULT, QueueNotify::NOBUSY, QueueNotify::NOBUSY, {"other", "read"}},
    };
    for (const Case& c : cases) {
        KivoEngine engine;
        engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), 0, QueueNotify::MUTE), false);
        engine.insertQueueItem(QueueItem::make(QStringLiteral("other"), 0, QueueNotify::MUTE), false);
        // Passing false switches the duplicate rule off, so two "read" items are now pending, one
        // MUTE and one NOTIFY.
        engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), 0, QueueNotify::NOTIFY), false);
        // Both pending "read" items are dropped and the new one is placed as a fresh arrival of
        // its own priority. With DEFAULT it lands behind "other"; with REFRESH it goes in front.
        // Position and priority come from the new item, and only the notify mode is inherited.
        engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), c.newPriority, c.newNotify), true);
        EXPECT_EQ(engine.pendingTaskNames(), c.expectedOrder);
        QueueItem first = engine.popQueueItem();
        // The cases differ in which item comes out first, so "read" is either the first or the
        // second pop. The name is compared before anything is moved out of first.
        QueueItem read = first.name() == QLatin1String("read") ? std::move(first) : engine.popQueueItem();
        EXPECT_EQ(read.notify(), c.expectedNotify);
        EXPECT_EQ(read.priority(), c.newPriority);
    }
}

TEST(EngineQueue, UniqueDropsNamesakesOfEveryPriority)
{
    KivoEngine engine;
    engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), 1, QueueNotify::NOTIFY), false);
    engine.insertQueueItem(QueueItem::make(QStringLiteral("a"), 0, QueueNotify::MUTE), false);
    engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), 0, QueueNotify::MUTE), false);
    engine.insertQueueItem(QueueItem::make(QStringLiteral("b"), 1, QueueNotify::MUTE), false);
    // The queue before this call is read(1), b(1), a(0), read(0). Both "read" entries go, whatever
    // their priority, and the new one is appended at priority 0, giving b, a, read.
    engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), 0, QueueNotify::MUTE), true);
    EXPECT_EQ(engine.pendingTaskNames(), (QStringList{"b", "a", "read"}));
    engine.popQueueItem();
    engine.popQueueItem();
    const QueueItem read = engine.popQueueItem();
    // NOTIFY comes from the dropped priority 1 entry: the mode survives even though that entry's
    // priority does not.
    EXPECT_EQ(read.notify(), QueueNotify::NOTIFY);
    EXPECT_TRUE(engine.pendingTaskNames().isEmpty());
    // Nothing of the name pending: the item goes in unchanged.
    engine.insertQueueItem(QueueItem::make(QStringLiteral("read"), 0, QueueNotify::MUTE), true);
    EXPECT_EQ(engine.popQueueItem().notify(), QueueNotify::MUTE);
}

TEST(EngineQueue, ItemsOwnTheirArgumentsAndPadToTenSlots)
{
    // After the name come priority 0 and notify mode 1; only what follows is an argument for the
    // slot. The size_t therefore fills slot 0 and the string slot 1.
    QueueItem item = QueueItem::make(QStringLiteral("close"), 0, 1, size_t(7), QStringLiteral("x"));
    ASSERT_EQ(item.arguments().size(), 10u);
    EXPECT_STREQ(item.arguments()[1].typeName, "QString");
    // The string literal was a temporary that ended with the make() call, so the slot has to point
    // at a copy owned by the item.
    EXPECT_EQ(*static_cast<QString*>(item.arguments()[1].data), QStringLiteral("x"));
    // Slots 2 to 9 are padding and have null data.
    EXPECT_EQ(item.arguments()[2].data, nullptr);
    QueueItem moved = std::move(item);
    // Reading a moved-from item is deliberate. The language does not promise that it is empty;
    // QueueItem does, so two items never refer to the same argument storage.
    EXPECT_TRUE(item.name().isEmpty());
    EXPECT_TRUE(item.arguments().empty());
    EXPECT_EQ(moved.name(), QStringLiteral("close"));
    const QueueItem functor = QueueItem::function([](KivoEngine*) {});
    // Since the duplicate rule goes by name, this shared name makes functors queued as unique
    // count as namesakes of each other.
    EXPECT_EQ(functor.name(), QStringLiteral("functor"));
    EXPECT_TRUE(functor.arguments().empty());
}

TEST(EngineQueue, RefreshItemsOvertakePendingDefaultOnesWhileATaskRuns)
{
    EngineRig rig;
    Blocker blocker;
    rig.engine().enqueue(blocker.item());
    // Without this wait the blocker could still be pending, and the REFRESH items below would then
    // overtake it as well.
    ASSERT_TRUE(blocker.entered.wait(std::chrono::seconds(10)));
    for (const char* name : {"A", "B", "C"})
        rig.engine().enqueue(recorder(rig, name));
    for (const char* name : {"R1", "R2"})
        rig.engine().enqueue(recorder(rig, name, QueuePriority::REFRESH));
    blocker.release.set();
    // C is expected to run last, so once its line is there the other four have been logged too.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("ran C")));
    EXPECT_EQ(ranLines(rig.log()), (std::vector<QString>{"R1", "R2", "A", "B", "C"}));
}

TEST(EngineQueue, ATaskThatQueuesItselfUniqueRunsAgain)
{
    EngineRig rig;
    auto runs = std::make_shared<int>(0);
    // The outer task and the one it queues are both named "functor". The running task is no longer
    // pending, so the unique insert neither merges with it nor is swallowed by it, and the second
    // functor gets its own run.
    rig.runTask([&rig, runs](KivoEngine* engine) {
        ++*runs;
        engine->enqueue(QueueItem::function(
                            [&rig, runs](KivoEngine*) {
                                // Counted before the line is recorded, so a test thread that has
                                // seen "second run" also finds the count at 2.
                                ++*runs;
                                rig.record(QStringLiteral("second run"));
                            },
                            0, QueueNotify::NOTIFY),
                        true);
    });
    EXPECT_TRUE(rig.waitFor(QStringLiteral("second run")));
    EXPECT_EQ(*runs, 2);
}

TEST(EngineQueue, DefaultNotifyFromTheEngineThreadRunsMuted)
{
    EngineRig rig;
    // DEFAULT is resolved by the thread that calls enqueue. Queued from inside a task, the item
    // runs muted; queued from the test thread further down, it is announced like NOTIFY.
    rig.runTask([&rig](KivoEngine* engine) {
        engine->enqueue(QueueItem::function([&rig](KivoEngine* e) {
            rig.record(QStringLiteral("inner muted %1").arg(e->muted()));
        }));
    });
    ASSERT_TRUE(rig.waitFor(QStringLiteral("inner muted 1")));
    rig.engine().enqueue(QueueItem::function([&rig](KivoEngine* e) {
        rig.record(QStringLiteral("outer muted %1").arg(e->muted()));
    }));
    // The two finishes are those of runTask's functor and of the outer item. The muted inner item
    // writes none, so waiting for a third would time out.
    ASSERT_TRUE(rig.waitForCount(QStringLiteral("finished functor ok 0"), 2));
    EXPECT_EQ(rig.count(QStringLiteral("outer muted 0")), 1);
    // The outer runTask and the GUI-queued item announce; the inner one does not.
    EXPECT_EQ(rig.count(QStringLiteral("started 0")), 2);
}

TEST(EngineQueue, BusyIsReportedOnlyForAnnouncedItemsWhileATaskRuns)
{
    EngineRig rig;
    Blocker blocker;
    rig.engine().enqueue(blocker.item());
    // Busy is reported only while a task runs, so the blocker must have started before the first
    // enqueue is judged.
    ASSERT_TRUE(blocker.entered.wait(std::chrono::seconds(10)));
    // The second number is the running total, not the count for that case. MUTE leaves it at 0,
    // DEFAULT from this thread raises it to 1, NOTIFY to 2, and NOBUSY adds nothing.
    const std::pair<int, int> cases[] = {{QueueNotify::MUTE, 0},   {QueueNotify::DEFAULT, 1},
                                         {QueueNotify::NOTIFY, 2}, {QueueNotify::NOBUSY, 2}};
    for (const auto& [notify, busyAfter] : cases) {
        rig.engine().enqueue(QueueItem::make(QStringLiteral("nothing"), 0, notify));
        // Read without waiting: the report has to be in the log by the time enqueue returns.
        EXPECT_EQ(rig.count(QStringLiteral("busy")), busyAfter) << notify;
    }
    // A unique MUTE merged into a pending NOTIFY item reports by its own mode.
    rig.engine().enqueue(QueueItem::make(QStringLiteral("nothing"), 0, QueueNotify::MUTE), true);
    EXPECT_EQ(rig.count(QStringLiteral("busy")), 2);
    blocker.release.set();
}

TEST(EngineQueue, AfterASilentAbortTheEngineIsIdleAndReportsNoBusy)
{
    EngineRig rig;
    rig.runTask([](KivoEngine* engine) { engine->setTaskErrorCode(EngineError::SilentAbort); });
    QElapsedTimer idle;
    idle.start();
    // runTask may return before the engine has cleared the name of its current task, so the idle
    // state is polled for up to five seconds instead of being expected at once.
    while (!rig.engine().currentTaskName().isEmpty() && idle.elapsed() < 5000)
        QThread::msleep(1);
    EXPECT_TRUE(rig.engine().currentTaskName().isEmpty());
    rig.engine().enqueue(QueueItem::function([&rig](KivoEngine*) { rig.record(QStringLiteral("next")); }));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("next")));
    // The item queued above has the DEFAULT mode and comes from the test thread, so an engine that
    // still counted the aborted task as running would have reported busy for it.
    EXPECT_EQ(rig.count(QStringLiteral("busy")), 0);
    // The silent task announced its start but no finish.
    EXPECT_EQ(rig.count(QStringLiteral("started 0")), 2);
    // "next" is recorded inside the task, before its finish is announced, so the finish needs a
    // wait of its own. The single ok line belongs to that second task; the aborted one is reported
    // neither as ok nor as failed.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
    EXPECT_EQ(rig.count(QStringLiteral("finished functor ok 0")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("finished functor failed 2")), 0);
}

TEST(EngineQueue, EnqueuesAreLoggedAsWrittenWithTheChangedOptions)
{
    LogCapture log("log.engine");
    // The accessor hands out a const category, but setEnabled is not const. The category is shared
    // by the whole process, so its former debug state is saved here and put back at the end.
    auto& category = const_cast<QLoggingCategory&>(logEngine());
    const bool debugWasOn = category.isDebugEnabled();
    category.setEnabled(QtDebugMsg, true);
    KivoEngine engine;
    // The parentheses around the options are needed: the preprocessor does not treat braces as
    // grouping, so the commas between them would split the value into several macro arguments.
    ENQUEUE_IN_ENGINE(&engine, "KivoEngine::powerStateChanged", 1201,
                      (QueueOptions{QueuePriority::REFRESH, QueueNotify::NOTIFY, QueueFlags::UNIQUE}),
                      resetAndResumeConnection);
    ENQUEUE_IN_ENGINE(&engine, "KivoEngine::readDiagnostics", 1302, (QueueOptions{QueuePriority::REFRESH}), readLog,
                      true, 5u);
    ENQUEUE_IN_ENGINE(&engine, "GuiIO::close", 88, QueueOptions{}, close, size_t(3));
    ENQUEUE_IN_ENGINE(&engine, "GuiIO::interrupt", 90, (QueueOptions{0, QueueNotify::MUTE}), interruptChairTuning);
    // The call appears as it is spelled in the source, not as evaluated values, which is why "5u"
    // and "size_t(3)" are expected below. When all three options are changed, they are printed in
    // the full QueueOptions form.
    EXPECT_EQ(log.count(QStringLiteral("KivoEngine::powerStateChanged@1201 ENQUEUE_IN_ENGINE macro: "
                                       "this->resetAndResumeConnection() [QueueOptions(QueuePriority::REFRESH, "
                                       "QueueNotify::NOTIFY, QueueFlags::UNIQUE)]")),
              1);
    // Only the priority differs from the defaults, so it is printed alone, without the
    // QueueOptions wrapper.
    EXPECT_EQ(log.count(QStringLiteral("KivoEngine::readDiagnostics@1302 ENQUEUE_IN_ENGINE_X macro: "
                                       "this->readLog(true, 5u) [QueuePriority::REFRESH]")),
              1);
    // With default options the bracketed part is left out altogether.
    EXPECT_EQ(log.count(QStringLiteral("GuiIO::close@88 ENQUEUE_IN_ENGINE macro: this->close(size_t(3))")), 1);
    EXPECT_EQ(log.count(QStringLiteral("ENQUEUE_IN_ENGINE macro: this->interruptChairTuning() [QueueNotify::MUTE]")), 1);
    // The two REFRESH items stand in front in the order they were queued, followed by the two of
    // default priority.
    EXPECT_EQ(engine.pendingTaskNames(),
              (QStringList{"resetAndResumeConnection", "readLog", "close", "interruptChairTuning"}));
    category.setEnabled(QtDebugMsg, debugWasOn);
}
