#include "KivoCommon/ReadyFlag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

TEST(ReadyFlag, SetReleasesEveryWaiterAndStaysSet)
{
    ReadyFlag flag;
    // A waiter that returns before the flag is set finds it unset.
    std::atomic<int> released{0};
    std::atomic<int> early{0};
    const auto waiter = [&] {
        flag.wait();
        if (!flag.isSet())
            ++early;
        ++released;
    };
    std::thread a(waiter);
    std::thread b(waiter);
    EXPECT_FALSE(flag.wait(50ms)); // the waiters wait meanwhile
    flag.set();
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 2);
    EXPECT_EQ(early.load(), 0);
    EXPECT_TRUE(flag.isSet());
    flag.wait(); // sticky: returns at once
}

TEST(ReadyFlag, TimedWaitAndClear)
{
    ReadyFlag flag;
    EXPECT_FALSE(flag.wait(10ms));
    flag.set();
    EXPECT_TRUE(flag.wait(0ms));
    flag.clear();
    EXPECT_FALSE(flag.isSet());
    EXPECT_FALSE(flag.wait(10ms));
}
