// The hand-driven clock the Bluetooth tests run on.
#include "bluetooth/ManualClock.h"
#include "bluetooth/SystemClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

using namespace KivoBluetooth;

namespace {

// A timer of the clock made on a thread of its own, and gone with that thread.
struct TimerOnItsThread
{
    // The context moves to the new thread first, and the timer is then created there, so creation,
    // starts and callbacks share one thread.
    TimerOnItsThread(ManualClock& clock, std::function<void()> callback)
    {
        thread.start();
        context->moveToThread(&thread);
        onItsThread([&] { timer = clock.createTimer(context, Clock::TimerKind::SingleShot, std::move(callback)); });
    }
    ~TimerOnItsThread()
    {
        // The timer goes first and on its own thread, while its context still exists. The context
        // is deleted by that thread as it finishes, and wait() keeps the QThread from being
        // destroyed while it runs.
        onItsThread([this] { timer.reset(); });
        context->deleteLater();
        thread.quit();
        thread.wait();
    }
    // Starts happen on the timer's thread.
    void startAt(qint64 dueMs)
    {
        onItsThread([this, dueMs] { timer->startAt(dueMs); });
    }
    // A standard promise rather than a blocking queued call: race checkers
    // see through it.
    void onItsThread(const std::function<void()>& work)
    {
        // The lambda captures these locals by reference, which holds because wait() blocks until
        // the work has run. Never call this from the timer's own thread: it would wait for a
        // queued call that it can't get to.
        std::promise<void> ran;
        std::future<void> done = ran.get_future();
        QMetaObject::invokeMethod(
            context,
            [&] {
                work();
                ran.set_value();
            },
            Qt::QueuedConnection);
        done.wait();
    }

    QThread thread;
    // Has no parent, because Qt does not move an object with a parent to another thread.
    QObject* context = new QObject;
    std::unique_ptr<ClockTimer> timer;
};

} // namespace

TEST(ManualClock, TimersFireInTimeOrderAsTimeIsAdvanced)
{
    ManualClock clock(100);
    QObject context;
    QStringList fired;
    auto late = clock.createTimer(&context, Clock::TimerKind::SingleShot, [&] { fired << QStringLiteral("late"); });
    auto early = clock.createTimer(&context, Clock::TimerKind::SingleShot, [&] { fired << QStringLiteral("early"); });
    auto tick = clock.createTimer(&context, Clock::TimerKind::Repeating, [&] {
        fired << QStringLiteral("tick@%1").arg(clock.nowMs());
    });
    // From a clock at 100, late is due at 400, early at 250, and tick at 200 and every 100 after
    // that.
    late->start(300);
    early->start(150);
    tick->start(100);

    clock.advance(299);
    // The clock stands at 399 now, yet the ticks recorded 200 and 300: during a callback the time
    // is the one the timer was due at, not the end of the move.
    EXPECT_EQ(fired, (QStringList{"tick@200", "early", "tick@300"}));
    // A single-shot timer is inactive once it has fired.
    EXPECT_FALSE(early->isActive());
    clock.advance(1);
    // Due together: the timer made first runs first.
    EXPECT_EQ(fired.mid(3), (QStringList{"late", "tick@400"}));
    tick->stop();
    clock.advance(1000);
    EXPECT_EQ(fired.size(), 5);
    EXPECT_EQ(clock.nowMs(), 1400);
}

TEST(ManualClock, ARestartedOrDestroyedTimerDoesNotFireForItsOldStart)
{
    ManualClock clock;
    QObject context;
    int fired = 0;
    auto timer = clock.createTimer(&context, Clock::TimerKind::SingleShot, [&] { ++fired; });
    timer->start(100);
    clock.advance(50);
    timer->start(100); // now due at 150
    // The clock is at 110, past the old due time of 100 and before the new one of 150.
    clock.advance(60);
    EXPECT_EQ(fired, 0);
    clock.advance(40);
    EXPECT_EQ(fired, 1);

    timer->start(10);
    // Destroying a running timer also takes it off the clock, so it neither fires nor counts as
    // active.
    timer.reset();
    clock.advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(ManualClock, CallbacksRunOnTheContextsThreadAndAdvanceWaitsForThem)
{
    ManualClock clock;
    std::atomic<QThread*> ranOn{nullptr};
    TimerOnItsThread timer(clock, [&] { ranOn = QThread::currentThread(); });
    timer.startAt(1000);
    clock.advance(1000);
    // Read right after advance() with no other wait, so the value is there only because advance()
    // returns after the callback has run on the other thread.
    EXPECT_EQ(ranOn.load(), &timer.thread);
}

TEST(ManualClock, AStartAtFallsDueAtItsTimeWhateverTheClockDidMeanwhile)
{
    ManualClock clock;
    QObject context;
    QVector<qint64> firedAt;
    auto timer = clock.createTimer(&context, Clock::TimerKind::SingleShot, [&] { firedAt << clock.nowMs(); });
    timer->startAt(100);
    clock.advance(40);
    timer->startAt(100); // a second start at the same time: not 40 later
    // Brings the clock to 99, one millisecond before the timer is due.
    clock.advance(59);
    EXPECT_TRUE(firedAt.isEmpty());
    clock.advance(1);
    EXPECT_EQ(firedAt, (QVector<qint64>{100}));

    // Already past: it falls due at the next move, without moving time.
    clock.advance(100);
    timer->startAt(150);
    EXPECT_TRUE(timer->isActive());
    clock.advance(0);
    // The late timer sees the current 200 and not its missed 150, as the clock never goes back.
    EXPECT_EQ(firedAt, (QVector<qint64>{100, 200}));
    EXPECT_EQ(clock.nowMs(), 200);
}

// A callback another thread's move fired runs at its timer's time: a second
// mover waits for it, while the callback's own waits still move time.
TEST(ManualClock, TimeStandsStillForOtherMoversWhileACallbackRuns)
{
    ManualClock clock;
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<qint64> seenAtStart{-1};
    std::atomic<qint64> seenAfterOwnSleep{-1};
    // The callback holds the first move open until the test releases it, and gives up after 5 s so
    // that a failure can't hang the run.
    TimerOnItsThread timer(clock, [&] {
        seenAtStart = clock.nowMs();
        entered.set_value();
        released.wait_for(std::chrono::seconds(5));
        // A sleep inside the callback must go through, or the thread that everything waits for
        // would itself be blocked.
        clock.sleepMs(5);
        seenAfterOwnSleep = clock.nowMs();
    });
    timer.startAt(100);

    std::thread firing([&] { clock.advance(100); });
    // Makes sure the callback has begun before the second mover starts; otherwise that one could
    // move time first.
    const bool running = entered.get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    std::atomic<bool> otherMoved{false};
    std::thread other([&] {
        clock.advance(1000);
        otherMoved = true;
    });
    // Real time, so that the second mover gets a chance to move the clock wrongly before it is
    // checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(running);
    EXPECT_FALSE(otherMoved.load());
    EXPECT_EQ(clock.nowMs(), 100);
    // Comes after the checks but before both joins, since neither thread can end while the
    // callback waits.
    release.set_value();
    firing.join();
    other.join();
    EXPECT_EQ(seenAtStart.load(), 100);
    EXPECT_EQ(seenAfterOwnSleep.load(), 105);
    // Ends at 1100 and not 1105: the second move counts its 1000 ms from 100, where the clock
    // stood during the callback, and the callback's own 5 ms fall within them.
    EXPECT_EQ(clock.nowMs(), 1100);
}

TEST(SystemClock, AStartAtRunsAtItsTimeOrAtOnceWhenThatHasPassed)
{
    const std::shared_ptr<Clock> clock = systemClock();
    QObject context;
    struct Case
    {
        qint64 inMs; // from now; negative: already past
        qint64 atLeastMs;
    };
    // The future case allows 5 ms of earliness. The past one has no lower bound and only has to
    // fire soon.
    for (const Case c : {Case{40, 35}, Case{-20, 0}}) {
        bool fired = false;
        auto timer = clock->createTimer(&context, Clock::TimerKind::SingleShot, [&] { fired = true; });
        QElapsedTimer elapsed;
        elapsed.start();
        timer->startAt(clock->nowMs() + c.inMs);
        while (!fired && elapsed.elapsed() < 5000) {
            // The timer fires through this thread's event loop, so events must be handled here;
            // the 5 s limit ends the loop if it never does.
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        EXPECT_TRUE(fired) << c.inMs;
        EXPECT_GE(elapsed.elapsed(), c.atLeastMs) << c.inMs;
        EXPECT_LT(elapsed.elapsed(), c.atLeastMs + 2000) << c.inMs;
    }
}

// Sleeping moves the manual clock by the same amount and keeps the lengths in call order, which is
// what the service tests compare their polls with.
TEST(ManualClock, SleepsAreRecordedAndMoveTime)
{
    ManualClock clock;
    clock.sleepMs(1000);
    clock.sleepMs(250);
    EXPECT_EQ(clock.sleeps(), (QVector<int>{1000, 250}));
    EXPECT_EQ(clock.nowMs(), 1250);
}
