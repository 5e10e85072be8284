/*
 * Checks calls that go from the test's thread to an engine thread and wait there for their result,
 * with the engine idle, blocked, or waiting for the user. EngineStandIn runs an event loop that
 * ask() blocks until release(), and SetOnEngineThread puts a parameter set on that loop. Blocking
 * calls are refused or time out, while value edits are queued. An empty blocking call is used as a
 * barrier: it is served after what was posted before it.
 */
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"
#include "KivoCommon/kivoparams/set/BlockingInvoker.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/PendingEngineRequest.h"
#include "tests/common/kivoparams/set/NavigationSetSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace std::chrono_literals;
using Kivo::BlockingInvoker;

namespace {

// A worker thread standing in for the engine: ask() blocks its event loop on
// a question that only release() answers, optionally marked as pending.
class EngineStandIn
{
public:
    EngineStandIn()
    {
        thread.start();
        target.moveToThread(&thread);
    }
    ~EngineStandIn()
    {
        // A blocked event loop would never get to quit(), and wait() would then hang. Waiting here
        // also ends the thread before the members it uses are destroyed.
        release();
        thread.quit();
        thread.wait();
    }

    void ask(bool markPending)
    {
        QMetaObject::invokeMethod(
            &target,
            [this, markPending] {
                {
                    // Lives in the inner block so that it is gone before done is set. When
                    // release() returns, the request is no longer pending.
                    std::unique_ptr<Kivo::PendingEngineRequest> pending;
                    if (markPending)
                        pending = std::make_unique<Kivo::PendingEngineRequest>();
                    std::unique_lock<std::mutex> lock(mutex);
                    asking = true;
                    changed.notify_all();
                    changed.wait(lock, [this] { return answered; });
                }
                std::lock_guard<std::mutex> lock(mutex);
                done = true;
                changed.notify_all();
            },
            Qt::QueuedConnection);
        // Returns once the engine is blocked. The pending mark is set before asking, so the caller
        // can rely on it at once.
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this] { return asking; });
    }
    // Answers the question and waits until the engine has left it.
    void release()
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Stays set, so an instance can block for one question only; a second release(), as in the
        // destructor, returns at once.
        answered = true;
        changed.notify_all();
        // Without a question nobody would ever set done, and this wait would not end.
        if (asking)
            changed.wait(lock, [this] { return done; });
    }

    QThread thread;
    QObject target;
    std::mutex mutex;
    std::condition_variable changed;
    bool asking = false;
    bool answered = false;
    bool done = false;
};

template<typename F>
std::chrono::milliseconds timed(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace

TEST(BlockingInvoker, RunsOnTheTargetThreadAndWaitsForTheResult)
{
    EngineStandIn engine;
    QThread* ranOn = nullptr;
    EXPECT_TRUE(BlockingInvoker::invoke(&engine.target, [&ranOn] { ranOn = QThread::currentThread(); }));
    // A plain pointer will do, since invoke returns after the call has finished.
    EXPECT_EQ(ranOn, &engine.thread);
    // On its own thread the call runs at once.
    QObject local;
    bool ran = false;
    EXPECT_TRUE(BlockingInvoker::invoke(&local, [&ran] { ran = true; }));
    EXPECT_TRUE(ran);
}

TEST(BlockingInvoker, RefusedAtOnceWhileTheEngineWaitsForTheUser)
{
    EngineStandIn engine;
    engine.ask(true);
    ASSERT_TRUE(Kivo::PendingEngineRequest::isPending());
    std::atomic<bool> ran{false};
    // Starts as true, so the false below must come from invoke.
    bool result = true;
    // The limit lies far below the default time-out of 5000 ms, which tells a refusal from a wait
    // that ran out.
    EXPECT_LT(timed([&] { result = BlockingInvoker::invoke(&engine.target, [&ran] { ran = true; }); }), 1000ms);
    EXPECT_FALSE(result);
    engine.release();
    BlockingInvoker::invoke(&engine.target, [] {}); // the queue has drained
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Kivo::PendingEngineRequest::isPending());
}

TEST(BlockingInvoker, GivesUpAfterItsTimeOutAndTheCallNeverRuns)
{
    EngineStandIn engine;
    engine.ask(false); // blocked, but nobody said so
    std::atomic<bool> ran{false};
    bool result = true;
    const auto waited = timed([&] { result = BlockingInvoker::invoke(&engine.target, [&ran] { ran = true; }, 200ms); });
    EXPECT_FALSE(result);
    EXPECT_GE(waited, 200ms);
    // Shows that the 200 ms passed in were used and not the default.
    EXPECT_LT(waited, 3000ms);
    engine.release();
    EXPECT_TRUE(BlockingInvoker::invoke(&engine.target, [] {}));
    // The barrier above has been served, so a call left in the queue would have run by now.
    EXPECT_FALSE(ran);
}

TEST(BlockingInvoker, TheDefaultTimeOutIsFiveSeconds)
{
    EXPECT_EQ(BlockingInvoker::defaultTimeout, 5000ms);
}

// The parameter set on an engine thread: a blocking call from the GUI thread
// while the engine waits for an answer returns, and so do the queued edits.
class SetOnEngineThread : public ::testing::Test
{
protected:
    SetOnEngineThread()
    {
        // An object can be moved only from the thread it lives on, so this happens here and the
        // way back runs on the engine thread.
        nav.set->moveToThread(&engine.thread);
    }
    ~SetOnEngineThread() override
    {
        // The engine must be free first, or the blocking call that brings the set back would be
        // refused.
        engine.release();
        // Back to this thread before the set dies.
        BlockingInvoker::invoke(nav.set.get(), [this] { nav.set->moveToThread(QCoreApplication::instance()->thread()); });
    }

    // Declared before nav, so the thread outlives the set.
    EngineStandIn engine;
    KivoTest::NavigationSet nav{{{1, 0x01, {KivoTest::functionOf(1, Enums::Purpose_Drive, 1)}}}};
};

TEST_F(SetOnEngineThread, SequencesArePreparedOnTheSetsThread)
{
    std::unique_ptr<QObject> made(nav.set->createAddProfileSequence(nav.profileUid(1)));
    auto* sequence = qobject_cast<Kivo::NavTransactionSequence*>(made.get());
    ASSERT_TRUE(sequence);
    // Prepared on the set's thread but handed over to the caller's, where it is used and deleted.
    EXPECT_EQ(sequence->thread(), QThread::currentThread());
    EXPECT_TRUE(nav.set->areTransactionsSupported({}));
    ASSERT_TRUE(sequence->isSupported());

    // Executed there later; this thread goes on at once.
    std::atomic<int> executed{0};
    // Without a context object the lambda runs on the emitting thread, hence the atomic counter.
    QObject::connect(nav.set.get(), &Kivo::ParameterSet::transactionsExecuted, [&executed] { ++executed; });
    sequence->execute();
    // Waits for the queued execution; before this the counter and the table may still be
    // unchanged.
    BlockingInvoker::invoke(nav.set.get(), [] {});
    EXPECT_EQ(executed.load(), 1);
    EXPECT_EQ(nav.table().profiles().size(), 2u);
    EXPECT_EQ(nav.profilesFromBlob().size(), 2u);
}

TEST_F(SetOnEngineThread, BlockingCallsReturnWhileTheEngineWaitsForAnAnswer)
{
    engine.ask(true);
    // A marker that is never dereferenced: the null expected below must have been returned by the
    // call.
    QObject* sequence = reinterpret_cast<QObject*>(1);
    bool supported = true;
    const auto waited = timed([&] {
        sequence = nav.set->createAddProfileSequence(nav.profileUid(1));
        supported = nav.set->areTransactionsSupported({});
    });
    EXPECT_EQ(sequence, nullptr);
    EXPECT_FALSE(supported);
    EXPECT_LT(waited, 1000ms);
}

TEST_F(SetOnEngineThread, AValueEditFromAnotherThreadIsQueuedAndReturnsAtOnce)
{
    const Kivo::PId id(2008, 1, false);
    const std::shared_ptr<Kivo::Parameter> parameter = nav.set->findParameter(id);
    ASSERT_TRUE(parameter);
    const Kivo::ScalarValue before = parameter->wordValue();
    // Picks a value that differs from the present one, so that the edit can be seen: 1 becomes 2,
    // anything else becomes 1.
    const uint32_t other = before.toUInt() == 1 ? 2 : 1;
    engine.ask(true);
    EXPECT_LT(timed([&] { nav.set->setParameterValue(id, QVariant(int(other))); }), 1000ms);
    // The engine is still blocked, so the edit waits in its queue; unlike a blocking call it is
    // not refused.
    EXPECT_EQ(parameter->wordValue(), before);
    engine.release();
    BlockingInvoker::invoke(nav.set.get(), [] {});
    EXPECT_EQ(parameter->wordValue().toUInt(), other);
}
