/*
 * Checks two things by tables of cases: whether two sorted prefix lists share an element, and
 * whether a prefix list meets the control-I/O channels of a chair variant or of a single key of
 * it. The last two lookups are judged against the sample channel data, so their expected values
 * hold for that data only.
 */
#include "KivoCommon/kivoparams/items/ChannelVariantPrefixes.h"

#include <gtest/gtest.h>

using Prefixes = std::vector<uint8_t>;

TEST(ChannelVariantPrefixes, SortedListsIntersectOnACommonElement)
{
    const struct
    {
        // Both lists are in ascending order, and repeats are allowed: {1, 1, 3} and {2, 3, 3}
        // still meet at 3.
        Prefixes a;
        Prefixes b;
        bool expected;
    } cases[] = {
        {{1, 5, 9}, {2, 5}, true}, {{1, 5, 9}, {9}, true},     {{1, 1, 3}, {2, 3, 3}, true},
        {{1, 5, 9}, {2, 6}, false}, {{}, {1}, false},          {{1}, {}, false},
        {{255}, {0, 255}, true},   {{0}, {255}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kivo::sortedListsIntersect(c.a, c.b), c.expected);
        // The swapped call puts the empty or shorter list on the other side too.
        EXPECT_EQ(Kivo::sortedListsIntersect(c.b, c.a), c.expected);
    }
}

TEST(ChannelVariantPrefixes, ControlIoChannelsOfAVariantMeetTheList)
{
    // Sample control-I/O channels: variant 60 key 0 prefixes 1 and 2, key 1
    // prefixes 3 and 4; 61: 5 and 6; 65: 121. Variant 62 has seating
    // channels only, 999 is unknown.
    const struct
    {
        const char* what;
        Prefixes prefixes;
        uint16_t variant;
        bool expected;
    } variants[] = {
        {"one of key 0", {1}, 60, true},         {"one of key 1", {4, 200}, 60, true},
        {"none of 60", {5, 6}, 60, false},       {"an empty list", {}, 60, false},
        {"121 on 65", {2, 121}, 65, true},       {"neighbours of 121", {120, 122}, 65, false},
        {"no control I/O on 62", {1, 2}, 62, false}, {"unknown variant", {1}, 999, false},
    };
    for (const auto& c : variants) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Kivo::intersectsVariantPrefixes(c.prefixes, c.variant), c.expected);
    }
    const struct
    {
        Prefixes prefixes;
        uint8_t key;
        // Prefix 3 lies on key 1 of variant 60, so key 0 gives false for it; key 2 is not in the
        // sample and meets nothing.
        bool expected;
    } keys[] = {{{3}, 0, false}, {{3}, 1, true}, {{1, 2}, 1, false}, {{2}, 0, true}, {{1}, 2, false}};
    for (const auto& c : keys) {
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(Kivo::intersectsVariantModulePrefixes(c.prefixes, 60, c.key), c.expected);
    }
}
