// The per-client connect attempt and its safety time-out.
#include "bluetooth/ManualClock.h"
#include "bluetooth/stack/ConnectAttempt.h"

#include <QObject>

#include <gtest/gtest.h>

using namespace KivoBluetooth;
using Completion = ConnectAttempt::Completion;

namespace {
// Time moves only through the shared manual clock, so a test can stand one millisecond short of
// the limit without waiting.
class ConnectAttemptTest : public ::testing::Test
{
protected:
    ManualClock clock;
    QObject context; // on the test thread, so the clock runs timers directly
};
} // namespace

TEST_F(ConnectAttemptTest, ACompletionInTimeIsCurrentAndNoTimeOutFollows)
{
    ConnectAttempt attempt(clock, &context);
    int timeouts = 0;
    attempt.begin([&] { ++timeouts; });
    // One millisecond before the limit the attempt is still open, so its completion is Current.
    clock.advance(ConnectAttempt::SafetyTimeoutMs - 1);
    EXPECT_EQ(attempt.complete(), Completion::Current);
    // Another full time-out passes after the completion, which shows that the timer was stopped
    // and not just late.
    clock.advance(ConnectAttempt::SafetyTimeoutMs);
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(attempt.isPending());
}

// Giving up leaves room for exactly one late completion. The first complete() after it reads Late
// and uses that up, so the next one is Unexpected.
TEST_F(ConnectAttemptTest, SilenceTimesOutOnceAndALaterCompletionIsLate)
{
    ConnectAttempt attempt(clock, &context);
    int timeouts = 0;
    attempt.begin([&] { ++timeouts; });
    clock.advance(ConnectAttempt::SafetyTimeoutMs);
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(attempt.wasGivenUp());
    clock.advance(60000);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(attempt.complete(), Completion::Late);
    EXPECT_EQ(attempt.complete(), Completion::Unexpected);
}

// After cancel() no completion is awaited at all, so one that arrives is Unexpected. abandon()
// differs in this: it still reads the next completion as Late.
TEST_F(ConnectAttemptTest, ARefusedConnectIsCancelledAndNeverTimesOut)
{
    ConnectAttempt attempt(clock, &context);
    int timeouts = 0;
    attempt.begin([&] { ++timeouts; });
    attempt.cancel();
    clock.advance(2 * ConnectAttempt::SafetyTimeoutMs);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(attempt.complete(), Completion::Unexpected);
}

TEST_F(ConnectAttemptTest, EachClientKeepsItsOwnTimeOut)
{
    ConnectAttempt first(clock, &context);
    ConnectAttempt second(clock, &context);
    QStringList timedOut;
    first.begin([&] { timedOut << QStringLiteral("first"); });
    clock.advance(20000);
    second.begin([&] { timedOut << QStringLiteral("second"); });
    // The first attempt has now waited 30000 ms and the second only 10000, so just the first runs
    // out.
    clock.advance(10000);
    EXPECT_EQ(timedOut, QStringList{QStringLiteral("first")});
    EXPECT_TRUE(second.isPending());
    EXPECT_EQ(second.complete(), Completion::Current);
    // Without the completion the second attempt would now have waited 40000 ms, long enough to
    // time out.
    clock.advance(30000);
    EXPECT_EQ(timedOut, QStringList{QStringLiteral("first")});
}

TEST_F(ConnectAttemptTest, ANewAttemptAfterATimeOutIsTimedAfresh)
{
    ConnectAttempt attempt(clock, &context);
    int timeouts = 0;
    attempt.begin([&] { ++timeouts; });
    clock.advance(ConnectAttempt::SafetyTimeoutMs);
    EXPECT_EQ(attempt.complete(), Completion::Late);
    // The late completion is taken before the second begin(), so the next complete() can only
    // belong to the new attempt.
    attempt.begin([&] { ++timeouts; });
    clock.advance(ConnectAttempt::SafetyTimeoutMs - 1);
    // Still the one from the first attempt: the second is timed from its own begin() and is 1 ms
    // short of its limit.
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(attempt.complete(), Completion::Current);
}

TEST_F(ConnectAttemptTest, AnAbandonedAttemptNeverTimesOutAndItsCompletionIsLate)
{
    ConnectAttempt attempt(clock, &context);
    int timeouts = 0;
    attempt.begin([&] { ++timeouts; });
    attempt.abandon();
    clock.advance(2 * ConnectAttempt::SafetyTimeoutMs);
    EXPECT_EQ(timeouts, 0);
    EXPECT_TRUE(attempt.wasGivenUp());
    EXPECT_EQ(attempt.complete(), Completion::Late);
    // Abandoning when nothing runs changes nothing.
    attempt.abandon();
    // The Late result above used up the abandoned attempt, and the extra abandon() must not create
    // a new one to be late.
    EXPECT_EQ(attempt.complete(), Completion::Unexpected);
}
