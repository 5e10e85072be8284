// The task loop: what a task's end reports, start-up and quit.
#include "tests/engine/EngineRig.h"

#include "engine/core/EngineError.h"
#include "engine/core/EngineException.h"

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/set/MetaDataNotFoundException.h"
#include "sqlext/Database.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

// Each case throws from inside a task and compares the code and text that taskFinished carries.
// The last task shows that the loop still takes work after all of them.
TEST(EngineLoop, ExceptionsLeavingATaskEndItAsFailedAndTheLoopLivesOn)
{
    struct Case
    {
        const char* name;
        std::function<void()> thrower;
        int code;
        QString text;
    };
    // Code 0 would read as success, so an EngineException carrying 0 must be reported as Unknown,
    // while 22 is passed on unchanged. Exceptions of other types become Unknown with their own
    // message, and a thrown int, which has none, gives "unknown exception".
    const Case cases[] = {
        {"engine exception 0", [] { throw EngineException(0, QStringLiteral("zero")); }, EngineError::Unknown, "zero"},
        {"engine exception 22", [] { throw EngineException(22, QStringLiteral("store"), 3); }, 22, "store"},
        {"std::exception", [] { throw std::runtime_error("plain failure"); }, EngineError::Unknown, "plain failure"},
        {"bad_alloc", [] { throw std::bad_alloc(); }, EngineError::Unknown, "std::bad_alloc"},
        {"metadata", [] { throw Kivo::Store::MetaDataNotFoundException(17, false); }, EngineError::Unknown,
         "Parameter metadata not found."},
        {"database", [] { throw Database::Exception(1, QStringLiteral("db failed")); }, EngineError::Unknown, "db failed"},
        {"anything", [] { throw 42; }, EngineError::Unknown, "unknown exception"},
    };
    // What the last taskFinished carried, written on the engine thread; the
    // test waits until the finish it caused has been seen.
    struct Seen
    {
        std::mutex mutex;
        std::condition_variable changed;
        int finishes = 0;
        int code = 0;
        QString text;
    };
    EngineRig rig;
    // Shared with the connected lambda because the rig is declared earlier and so destroyed later
    // than this local. The lambda's copy keeps the data alive if a finish arrives during the rig's
    // teardown.
    auto seen = std::make_shared<Seen>();
    QObject::connect(&rig.engine(), &KivoEngine::taskFinished, &rig.engine(),
                     [seen](bool, QVariant, int code, QString text, QVariant, QString) {
                         {
                             std::lock_guard<std::mutex> lock(seen->mutex);
                             ++seen->finishes;
                             seen->code = code;
                             seen->text = text;
                         }
                         seen->changed.notify_all();
                     },
                     Qt::DirectConnection);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = 0;
        {
            // The count is taken before the task is queued. Waiting for more than this number
            // keeps the finish of the previous case from being mistaken for this one.
            std::lock_guard<std::mutex> lock(seen->mutex);
            before = seen->finishes;
        }
        rig.runTask([&c](KivoEngine*) { c.thrower(); });
        std::unique_lock<std::mutex> lock(seen->mutex);
        // taskFinished may come after runTask has returned, hence the wait. The lock is held again
        // when it ends, so code and text can be read without racing the engine thread.
        ASSERT_TRUE(seen->changed.wait_for(lock, std::chrono::seconds(10), [&] { return seen->finishes > before; }));
        EXPECT_EQ(seen->code, c.code);
        EXPECT_TRUE(seen->text.contains(c.text)) << seen->text.toStdString();
    }
    rig.runTask([&rig](KivoEngine*) { rig.record(QStringLiteral("alive")); });
    EXPECT_EQ(rig.count(QStringLiteral("alive")), 1);
}

// Slots are found by name and must also match the argument type: close runs with a size_t, but the
// string "7" is not converted and fails with code 1, just like an unknown name.
TEST(EngineLoop, NamedSlotsRunWithTheirArgumentsAndUnknownOnesFail)
{
    EngineRig rig;
    rig.engine().enqueue(QueueItem::make(QStringLiteral("close"), 0, QueueNotify::DEFAULT, size_t(77)));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished close ok 0")));
    EXPECT_EQ(rig.count(QStringLiteral("closed 77")), 1);

    rig.engine().enqueue(QueueItem::make(QStringLiteral("noSuchSlot"), 0, QueueNotify::DEFAULT));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished noSuchSlot failed 1")));
    rig.engine().enqueue(QueueItem::make(QStringLiteral("close"), 0, QueueNotify::DEFAULT, QStringLiteral("7")));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished close failed 1")));
}

// The second task sets no result, yet "result 5" must appear twice: the value stays until another
// task replaces it.
TEST(EngineLoop, TheResultValueCarriesOverToTasksThatSetNone)
{
    EngineRig rig;
    rig.runTask([](KivoEngine* engine) { engine->setTaskResult(5); });
    rig.runTask([](KivoEngine*) {});
    EXPECT_TRUE(rig.waitForCount(QStringLiteral("result 5"), 2));
}

// The muted task's progress calls leave no trace, nor do its start and finish: "task done 1"
// stands alone before the second task's "started 0". The single finished line therefore belongs to
// the second task, which makes it a sound one to wait for.
TEST(EngineLoop, AMutedTaskEmitsNothingAndMutedIsClearAfterwards)
{
    EngineRig rig;
    rig.runTask(
        [](KivoEngine* engine) {
            engine->startProgress(QStringLiteral("title"), Progress);
            engine->updateProgress(50, 0, QString());
            engine->beginMultipleProgress();
        },
        QueueNotify::MUTE);
    rig.runTask([&rig](KivoEngine* engine) { rig.record(QStringLiteral("muted %1").arg(engine->muted())); });
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
    const std::vector<QString> expected = {"task done 1", "started 0", "muted 0", "task done 2",
                                           "finished functor ok 0"};
    EXPECT_EQ(rig.log(), expected);
}

// The open is queued before the gate is set, yet the disclaimer has to finish first. That the open
// then fails with 14 does not matter here; its finished line proves that it ran.
TEST(EngineLoop, StartRunsTheDisclaimerFirstAndTheCommandLineOpenAfterIt)
{
    EngineRig rig(false);
    rig.engine().setShowDisclaimerOnStart(true);
    rig.engine().unsetCliMode();
    rig.answerDialogs({{0}});
    rig.start(false);
    rig.engine().enqueue(QueueItem::make(QStringLiteral("open"), 0, QueueNotify::NOBUSY, QStringLiteral("a.kci")));
    rig.engine().startGate().set();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished open failed 14")));
    const auto log = rig.log();
    const auto disclaimer = std::find(log.begin(), log.end(), QStringLiteral("finished showDisclaimer ok 0"));
    const auto open = std::find(log.begin(), log.end(), QStringLiteral("finished open failed 14"));
    // If the disclaimer had never finished, its iterator would be end() and this comparison would
    // fail too.
    EXPECT_LT(disclaimer, open);
    EXPECT_EQ(log.front(), QStringLiteral("started 0"));
    EXPECT_EQ(rig.count(QStringLiteral("question gui.title.disclaimer")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("ready 0")), 0);
}

// Refusing with answer 1 and running in command line mode, where nothing can be asked, end the
// same way: the engine reports "ready 0" and the disclaimer task itself still finishes ok.
TEST(EngineLoop, TheDisclaimerRefusedOrInCommandLineModeStopsTheEngine)
{
    for (bool cli : {false, true}) {
        SCOPED_TRACE(cli ? "command line" : "refused");
        EngineRig rig(false);
        rig.engine().setShowDisclaimerOnStart(true);
        if (!cli) {
            rig.engine().unsetCliMode();
            rig.answerDialogs({{1}});
        }
        rig.start(false);
        rig.engine().enqueue(QueueItem::make(QStringLiteral("open"), 0, QueueNotify::NOBUSY, QStringLiteral("a.kci")));
        rig.engine().startGate().set();
        ASSERT_TRUE(rig.waitFor(QStringLiteral("ready 0")));
        ASSERT_TRUE(rig.waitFor(QStringLiteral("finished showDisclaimer ok 0")));
        EXPECT_TRUE(rig.stop()); // run returned
        // Checked after stop, when the loop has ended and the open queued before the gate was set
        // can no longer run.
        EXPECT_EQ(rig.count(QStringLiteral("finished open failed 14")), 0);
        EXPECT_EQ(rig.count(QStringLiteral("question gui.title.disclaimer")), cli ? 0 : 1);
    }
}

// The two flags hold the first task in the middle of its run, so the quit meets one running and
// one waiting task.
TEST(EngineLoop, QuitReportsTheRunningTaskAndDropsTheRest)
{
    EngineRig rig;
    ReadyFlag entered;
    ReadyFlag release;
    rig.engine().enqueue(QueueItem::function([&](KivoEngine*) {
        entered.set();
        release.wait(std::chrono::seconds(10));
    }));
    // Without this wait the quit could come before the first task starts and drop it too, and its
    // finished line would never appear.
    ASSERT_TRUE(entered.wait(std::chrono::seconds(10)));
    rig.engine().enqueue(QueueItem::function([&rig](KivoEngine*) { rig.record(QStringLiteral("dropped ran")); }));
    rig.engine().quit();
    // The queue is already empty when quit returns, while the first task is still held. That task
    // is not cut off: once released it reports its normal end.
    EXPECT_TRUE(rig.engine().pendingTaskNames().isEmpty());
    release.set();
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
    EXPECT_TRUE(rig.stop());
    EXPECT_EQ(rig.count(QStringLiteral("dropped ran")), 0);
}

// The start gate is never set here, so stop succeeds only if a quit also wakes a loop that is
// still waiting at it.
TEST(EngineLoop, QuitBeforeTheStartGateOpensEndsTheLoop)
{
    EngineRig rig(false);
    rig.start(false);
    EXPECT_TRUE(rig.stop());
}
