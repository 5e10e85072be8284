// The process-wide user-interface lock: taking, waiting for it, the owner
// name, and which objects may free it.
#include "engine/core/UILock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The steady clock is unaffected by changes to the system time. The cast drops fractions, so a
// wait of 49.9 ms counts as 49 and does not pass a check for at least 50.
std::chrono::milliseconds since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
}

} // namespace

TEST(UILock, OneHolderAtATimeWithItsName)
{
    // Each UILock object is a contender for the one lock of the process; the lock itself lives
    // outside them.
    UILock dialog;
    UILock update;
    ASSERT_TRUE(dialog.tryLock(QStringLiteral("showMessage Title A")));
    EXPECT_TRUE(dialog.held());
    EXPECT_EQ(uiLockOwner(), QStringLiteral("showMessage Title A"));

    EXPECT_FALSE(update.tryLock(QStringLiteral("checkForUpdates")));
    // Not recursive: the holder's second try fails too, but it still holds.
    EXPECT_FALSE(dialog.tryLock(QStringLiteral("again")));
    EXPECT_TRUE(dialog.held());
    EXPECT_EQ(uiLockOwner(), QStringLiteral("showMessage Title A"));

    dialog.release();
    EXPECT_FALSE(dialog.held());
    EXPECT_TRUE(uiLockOwner().isEmpty());
    EXPECT_TRUE(update.tryLock(QStringLiteral("checkForUpdates")));
    update.release();
}

TEST(UILock, OnlyTheHolderFreesIt)
{
    UILock holder;
    ASSERT_TRUE(holder.tryLock(QStringLiteral("ProgressDialog")));
    {
        UILock stranger;
        // Releasing without holding does nothing. The same goes for destroying an object whose
        // tryLock failed, as happens at the end of this block.
        stranger.release();
        EXPECT_EQ(uiLockOwner(), QStringLiteral("ProgressDialog"));
        EXPECT_FALSE(stranger.tryLock(QStringLiteral("opensocket")));
    } // destroyed without holding
    UILock other;
    EXPECT_FALSE(other.tryLock(QStringLiteral("opensocket")));
    EXPECT_EQ(uiLockOwner(), QStringLiteral("ProgressDialog"));

    {
        UILock scoped;
        // The holder has to let go first. After that the lock belongs to scoped, and its
        // destructor alone frees it at the end of the block.
        holder.release();
        ASSERT_TRUE(scoped.tryLock(QStringLiteral("scoped")));
    } // its holder is gone: free again
    EXPECT_TRUE(uiLockOwner().isEmpty());
    EXPECT_TRUE(other.tryLock(QStringLiteral("opensocket")));
}

TEST(UILock, TryLockForWaitsForAReleaseUpToItsTimeout)
{
    // Released by another thread once the waiter is blocked: taken.
    {
        auto holder = std::make_unique<UILock>();
        ASSERT_TRUE(holder->tryLock(QStringLiteral("showQuestion Title B")));
        std::atomic<bool> sawWaiter{false};
        std::thread releaser([&holder, &sawWaiter] {
            // The releaser gives up after 10 s, well inside the waiter's 20 s, so the lock is
            // released in any case before tryLockFor could time out.
            const auto giveUp = std::chrono::steady_clock::now() + 10s;
            while (uiLockWaiters() == 0 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            // Sampled before the release, because the waiter stops being counted once it has the
            // lock.
            sawWaiter = uiLockWaiters() == 1;
            // Freed from a different thread than the one that took it: ownership belongs to the
            // object, not to a thread.
            holder->release();
        });
        UILock waiter;
        const bool taken = waiter.tryLockFor(20s, QStringLiteral("opensocket"));
        // Joined before the checks, so a failing one cannot leave a running thread behind, and
        // sawWaiter is final.
        releaser.join();
        EXPECT_TRUE(sawWaiter);
        EXPECT_TRUE(taken);
        EXPECT_EQ(uiLockWaiters(), 0);
        EXPECT_EQ(uiLockOwner(), QStringLiteral("opensocket"));
    }
    EXPECT_TRUE(uiLockOwner().isEmpty());

    // Kept: the wait ends after about 50 ms and leaves the owner alone.
    UILock holder;
    ASSERT_TRUE(holder.tryLock(QStringLiteral("showItem file.kci")));
    UILock waiter;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(waiter.tryLockFor(50ms, QStringLiteral("file.kci")));
    const auto waited = since(start);
    EXPECT_GE(waited, 50ms);
    // The upper limit is generous so that a loaded machine does not fail the test, yet it still
    // catches a wait that ignores its timeout.
    EXPECT_LT(waited, 1000ms);
    EXPECT_FALSE(waiter.held());
    EXPECT_EQ(uiLockOwner(), QStringLiteral("showItem file.kci"));
}
