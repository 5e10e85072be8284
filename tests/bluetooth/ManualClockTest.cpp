// The hand-driven clock the Bluetooth tests run on.
#include "bluetooth/ManualClock.h"

#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace KivoBluetooth;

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
    late->start(300);
    early->start(150);
    tick->start(100);

    clock.advance(299);
    EXPECT_EQ(fired, (QStringList{"tick@200", "early", "tick@300"}));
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
    clock.advance(60);
    EXPECT_EQ(fired, 0);
    clock.advance(40);
    EXPECT_EQ(fired, 1);

    timer->start(10);
    timer.reset();
    clock.advance(100);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST(ManualClock, CallbacksRunOnTheContextsThreadAndAdvanceWaitsForThem)
{
    ManualClock clock;
    QThread thread;
    thread.start();
    QObject* context = new QObject;
    context->moveToThread(&thread);

    std::unique_ptr<ClockTimer> timer;
    std::atomic<QThread*> ranOn{nullptr};
    QMetaObject::invokeMethod(
        context,
        [&] {
            timer = clock.createTimer(context, Clock::TimerKind::SingleShot, [&] { ranOn = QThread::currentThread(); });
            timer->start(1000);
        },
        Qt::BlockingQueuedConnection);
    clock.advance(1000);
    EXPECT_EQ(ranOn.load(), &thread);

    QMetaObject::invokeMethod(context, [&] { timer.reset(); }, Qt::BlockingQueuedConnection);
    context->deleteLater();
    thread.quit();
    thread.wait();
}

TEST(ManualClock, SleepsAreRecordedAndMoveTime)
{
    ManualClock clock;
    clock.sleepMs(1000);
    clock.sleepMs(250);
    EXPECT_EQ(clock.sleeps(), (QVector<int>{1000, 250}));
    EXPECT_EQ(clock.nowMs(), 1250);
}
