/*
 * Pins down how single NAPI entries, pairs of a name and a version, compare, sort and match, and
 * how whole vectors of them compare. Equality and name matching use the full name, while sorting
 * looks at its low byte first. PrintTo lets gtest show an entry as name and version in failure
 * messages and in the traces built here.
 */
#include "KivoCommon/NapiData.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace KivoComms::Blobs {
// Readable failures: "0x117/2".
void PrintTo(const NapiData& entry, std::ostream* os)
{
    *os << std::hex << "0x" << uint32_t(entry.name) << std::dec << "/" << int(entry.version);
}
} // namespace KivoComms::Blobs

using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using KivoTest::napi;

TEST(NapiData, EqualityNeedsNameAndVersion)
{
    EXPECT_EQ(napi(9, 1), napi(9, 1));
    EXPECT_NE(napi(9, 1), napi(9, 2));
    EXPECT_NE(napi(9, 1), napi(0x109, 1)); // same low byte, other name
}

TEST(NapiData, OrdersByLowByteThenVersionThenFullName)
{
    struct Case
    {
        NapiData a;
        NapiData b;
        bool less;
    };
    // 0x100 has the low byte 0x00 and so sorts before 0xFF, though it is the larger number. 0x17
    // and 0x117 share the low byte 0x17, so 0x117 with version 1 comes before 0x17 with version 5;
    // only at equal versions does the smaller full name go first.
    const Case cases[] = {
        {napi(9, 1), napi(9, 2), true},
        {napi(9, 2), napi(9, 1), false},
        {napi(9, 1), napi(9, 1), false},
        {napi(9, 200), napi(27, 1), true},       // the name decides before the version
        {napi(0xFF, 0), napi(0x100, 0), false},  // low bytes 0xFF and 0x00
        {napi(0x100, 0), napi(0xFF, 0), true},
        {napi(0x17, 1), napi(0x117, 5), true},   // same low byte: version decides
        {napi(0x117, 1), napi(0x17, 5), true},
        {napi(0x17, 3), napi(0x117, 3), true},   // then the full name
        {napi(0x117, 3), napi(0x17, 3), false},
        {napi(1, 255), napi(2, 0), true},        // versions compare unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.a) + " < " + ::testing::PrintToString(c.b));
        EXPECT_EQ(c.a < c.b, c.less);
    }
}

TEST(NapiData, SortOfMixedNamesIsStrictAndFollowsLowByteThenVersion)
{
    // With the low byte alone, 0x17 and 0x117 would tie across versions and
    // break the sort; the full name keeps them apart.
    std::vector<NapiData> entries = {napi(0x117, 2), napi(0x17, 2), napi(27, 1), napi(0x17, 1),
                                     napi(9, 3), napi(0x117, 1), napi(9, 1)};
    std::sort(entries.begin(), entries.end());
    // The low bytes are 9, 0x17 (23) and 27. Within 0x17 the version leads, so 0x17 and 0x117
    // alternate instead of standing in two blocks.
    const std::vector<NapiData> expected = {napi(9, 1), napi(9, 3), napi(0x17, 1), napi(0x117, 1),
                                            napi(0x17, 2), napi(0x117, 2), napi(27, 1)};
    EXPECT_EQ(entries, expected);
}

// 0x10D ends in the low byte 13, yet it must not pass for name 13: the low byte comes first in
// sorting but does not settle identity.
TEST(NapiData, HasNameIgnoresVersionButNotHighBits)
{
    EXPECT_TRUE(napiDataHasName(napi(13, 4), NapiName(13)));
    EXPECT_TRUE(napiDataHasName(napi(13, 0), NapiName(13)));
    EXPECT_FALSE(napiDataHasName(napi(13, 4), NapiName(14)));
    EXPECT_FALSE(napiDataHasName(napi(0x10D, 4), NapiName(13)));
}

TEST(NapiData, VectorsCompareAsMultisets)
{
    const NapiData a = napi(9, 1);
    const NapiData b = napi(27, 2);
    const NapiData a2 = napi(9, 2);
    struct Case
    {
        const char* what;
        std::vector<NapiData> x;
        std::vector<NapiData> y;
        bool equal;
    };
    // {a, a, b} and {a, b, b} have the same length and the same distinct entries, so only counting
    // each entry's repetitions tells them apart.
    const Case cases[] = {
        {"order does not matter", {a, b}, {b, a}, true},
        {"repetitions count", {a, a, b}, {a, b, b}, false},
        {"length counts", {a, b}, {a, b, b}, false},
        {"both empty", {}, {}, true},
        {"empty and not", {}, {a}, false},
        {"version counts", {a, b}, {a2, b}, false},
        {"same repetitions", {a, b, a}, {a, a, b}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(napiVectorsEqual(c.x, c.y), c.equal);
        // Swapped arguments must give the same answer; a check that only looked for the entries of
        // x in y could pass one way and fail the other.
        EXPECT_EQ(napiVectorsEqual(c.y, c.x), c.equal);
    }
}
