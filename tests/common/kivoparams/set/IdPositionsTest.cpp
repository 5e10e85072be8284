#include "KivoCommon/kivoparams/set/IdPositions.h"

#include <gtest/gtest.h>

#include <map>
#include <random>

using Kivo::Store::IdPositions;

// Against a reference map over id patterns a store and a set's index meet:
// neighbours, ids that differ only in high bits (one slot for a weak hash),
// 0 and the top id, repeats, full ids with the virtual flag above them;
// through growth and after a clear.
TEST(IdPositions, AnswersTheFirstPositionOfEveryIdThroughGrowthAndClear)
{
    struct Case
    {
        const char* name;
        std::vector<uint64_t> ids;
    };
    std::vector<uint64_t> neighbours, highBits, topBits, virtualFlag, random;
    for (uint64_t i = 0; i < 3000; ++i) {
        neighbours.push_back(100 + i);
        highBits.push_back(i << 20 | 7);
        topBits.push_back(i << 52 | 7);
        virtualFlag.push_back((i % 2) << 32 | (i / 2 % 40) << 24 | (100000 + i / 80));
    }
    std::mt19937 generator(5);
    for (int i = 0; i < 5000; ++i)
        random.push_back(generator() % 4000); // many repeats
    const Case cases[] = {
        {"neighbours", neighbours},
        {"high bits", highBits},
        {"top bits", topBits},
        {"full ids, virtual or not", virtualFlag},
        {"random with repeats", random},
        {"edges", {0, 0xFFFFFFFFu, 0, 1, 0xFFFFFFFFu, 0x800005, 0x1FFFFFFFFull, ~0ull}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool reserved : {false, true}) {
            IdPositions index;
            if (reserved)
                index.reserve(c.ids.size());
            std::map<uint64_t, std::size_t> first;
            for (std::size_t position = 0; position < c.ids.size(); ++position) {
                const bool fresh = first.emplace(c.ids[position], position).second;
                EXPECT_EQ(index.insertFirst(c.ids[position], position), fresh);
            }
            EXPECT_EQ(index.size(), first.size());
            for (const auto& [id, position] : first)
                ASSERT_EQ(index.find(id), position) << id;
            EXPECT_EQ(index.find(4001), first.count(4001) ? first[4001] : IdPositions::none);

            index.clear();
            EXPECT_EQ(index.size(), 0u);
            EXPECT_EQ(index.find(c.ids.front()), IdPositions::none);
            EXPECT_TRUE(index.insertFirst(c.ids.back(), 9));
            EXPECT_EQ(index.find(c.ids.back()), 9u);
        }
    }
    EXPECT_EQ(IdPositions().find(0), IdPositions::none);
}
