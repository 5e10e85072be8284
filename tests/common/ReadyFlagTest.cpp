#include "KivoCommon/ReadyFlag.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace std::chrono_literals;

TEST(ReadyFlag, SetReleasesEveryWaiterAndStaysSet)
{
    ReadyFlag flag;
    std::atomic<int> released{0};
    std::thread a([&] { flag.wait(); ++released; });
    std::thread b([&] { flag.wait(); ++released; });
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(released.load(), 0);
    flag.set();
    a.join();
    b.join();
    EXPECT_EQ(released.load(), 2);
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
