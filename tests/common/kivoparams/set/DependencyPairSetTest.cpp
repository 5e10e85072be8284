#include "KivoCommon/kivoparams/set/DependencyPairSet.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>

namespace {

// Runs of adds and removes over a small key range (so pairs come back after
// being erased, and probes cross erased slots), checked step by step against
// a std::set.
TEST(DependencyPairSet, FollowsAnOrderedSetThroughAddsRemovesAndGrowth)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<uint64_t> key(0, 90);
    std::uniform_int_distribution<int> action(0, 9);
    Kivo::DependencyPairSet pairs;
    std::set<std::pair<uint64_t, uint64_t>> expected;
    for (int step = 0; step < 40000; ++step) {
        // Keys as a list makes them: full ids with the virtual flag above.
        const uint64_t source = key(random) | (key(random) % 2) << 32;
        const uint64_t dependent = key(random);
        const int what = action(random);
        if (what < 5) {
            ASSERT_EQ(pairs.insert(source, dependent), expected.emplace(source, dependent).second) << step;
        } else if (what < 9) {
            ASSERT_EQ(pairs.erase(source, dependent), expected.erase({source, dependent}) == 1) << step;
        } else {
            ASSERT_EQ(pairs.contains(source, dependent), expected.count({source, dependent}) == 1) << step;
        }
        ASSERT_EQ(pairs.size(), expected.size()) << step;
    }
    for (const auto& [source, dependent] : expected)
        EXPECT_TRUE(pairs.contains(source, dependent));
}

TEST(DependencyPairSet, AnEmptySetHoldsNothingAndErasesNothing)
{
    Kivo::DependencyPairSet pairs;
    EXPECT_FALSE(pairs.contains(1, 2));
    EXPECT_FALSE(pairs.erase(1, 2));
    EXPECT_TRUE(pairs.insert(0, 0));
    EXPECT_FALSE(pairs.insert(0, 0));
    EXPECT_TRUE(pairs.contains(0, 0));
    EXPECT_FALSE(pairs.contains(0, 1));
}

} // namespace
