#include "KivoCommon/LockedAccess.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>

namespace {
template <typename Mutex>
bool otherThreadCanLock(Mutex& mutex)
{
    return std::async(std::launch::async, [&] {
               if (!mutex.try_lock())
                   return false;
               mutex.unlock();
               return true;
           }).get();
}
} // namespace

TEST(LockedAccess, HoldsTheLockUntilDestroyed)
{
    std::recursive_mutex mutex;
    int value = 5;
    {
        LockedAccess<int> guard(mutex, &value);
        EXPECT_FALSE(otherThreadCanLock(mutex));
        EXPECT_EQ(*guard, 5);
        *guard = 6;
    }
    EXPECT_TRUE(otherThreadCanLock(mutex));
    EXPECT_EQ(value, 6);
}

TEST(LockedAccess, MoveKeepsTheLockAndUnlocksOnce)
{
    std::mutex mutex;
    int value = 1;
    {
        LockedAccess<int, std::mutex> first(mutex, &value);
        LockedAccess<int, std::mutex> second(std::move(first));
        EXPECT_FALSE(otherThreadCanLock(mutex));
        EXPECT_EQ(second.get(), &value);
    } // a plain mutex unlocked twice would be undefined; the sanitizer build catches it
    EXPECT_TRUE(otherThreadCanLock(mutex));
}

TEST(LockedAccess, NullPointerStillHoldsTheLock)
{
    std::recursive_mutex mutex;
    LockedAccess<int> guard(mutex, nullptr);
    EXPECT_FALSE(guard);
    EXPECT_FALSE(otherThreadCanLock(mutex));
}

TEST(LockedAccess, RecursiveMutexAllowsASecondGuardOnTheSameThread)
{
    std::recursive_mutex mutex;
    int value = 0;
    LockedAccess<int> outer(mutex, &value);
    LockedAccess<int> inner(mutex, &value);
    EXPECT_TRUE(inner);
}
