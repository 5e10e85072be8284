/*
 * Checks an id made of a base id, a prefix and a flag that separates virtual from stored ids. The
 * tests cover packing into one 32-bit number, recognising blob ids, matching against a pattern,
 * sorting and transport in a QVariant. The flag takes part in equality, matching and order, but is
 * not in the packed number.
 */
#include "KivoCommon/kivoparams/values/PId.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using Kivo::PId;

TEST(PId, FullIdCarriesPrefixInTheTopByteButNotTheVirtualFlag)
{
    const PId id(0x800006, 1, false);
    // Prefix 1 moves up 24 bits to 0x01000000, and adding the base id 0x800006 gives 0x01800006.
    // The virtual flag is lost on the way, so fromFullId takes it as an argument.
    EXPECT_EQ(id.fullId(), 0x01800006u);
    EXPECT_EQ(PId::fullId(0x123, 2), 0x02000123u);
    EXPECT_EQ(PId::fromFullId(0x01800006u, true), PId(0x800006, 1, true));
    EXPECT_EQ(PId::fromFullId(0xFF000001u, false).prefix(), 0xFF);
    EXPECT_TRUE(id.isStored());
    EXPECT_FALSE(id.isVirtual());
    // A stored and a virtual id with the same numbers are different ids.
    EXPECT_NE(PId(5, 3, false), PId(5, 3, true));
}

TEST(PId, BlobIdsAreBit23AndTwoFixedRanges)
{
    struct Case
    {
        uint32_t baseId;
        bool blob;
    };
    // The values stand on both sides of each range end: 0x3FF080 to 0x3FF0FF and 0x3FF480 to
    // 0x3FF4FF are blobs, their neighbours are not. 0x7FFFFF has every bit below bit 23 set and
    // still is none.
    const Case cases[] = {
        {0x3FF07F, false}, {0x3FF080, true}, {0x3FF0FF, true},  {0x3FF100, false}, {0x3FF47F, false},
        {0x3FF480, true},  {0x3FF4FF, true}, {0x3FF500, false}, {0x800000, true},  {0xC00001, true},
        {0x7FFFFF, false}, {10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseId);
        EXPECT_EQ(PId(c.baseId, 1, false).isBlob(), c.blob);
    }
    // Bit 23 is set in both ids; the first also has bit 22, which makes the difference.
    EXPECT_TRUE(PId(0xC00000, 1, false).isCloneCopied());
    EXPECT_FALSE(PId(0x800008, 1, false).isCloneCopied());
}

TEST(PId, PatternWithPrefixZeroMatchesAnyPrefixOfTheSameKind)
{
    const PId stored(5, 3, false);
    EXPECT_TRUE(stored.matches(PId(5, 0, false)));
    EXPECT_FALSE(stored.matches(PId(5, 0, true)));
    EXPECT_TRUE(stored.matches(PId(5, 3, false)));
    EXPECT_FALSE(stored.matches(PId(5, 4, false)));
    EXPECT_FALSE(stored.matches(PId(6, 0, false)));
    // Zero is a wildcard only in the pattern passed in, not in the id that is asked.
    EXPECT_FALSE(PId(5, 0, false).matches(PId(5, 3, false)));
}

TEST(PId, StoredIdsSortBeforeVirtualOnesThenByBaseIdThenPrefix)
{
    // The largest stored base id must still sort before virtual id 1, and the two ids with base
    // 900 differ in prefix alone.
    std::vector<PId> ids = {PId(1, 1, true), PId(900, 2, false), PId(900, 1, false), PId(0xFFFFFF, 0, false),
                            PId(2, 0, false)};
    std::sort(ids.begin(), ids.end());
    const std::vector<PId> expected = {PId(2, 0, false), PId(900, 1, false), PId(900, 2, false),
                                       PId(0xFFFFFF, 0, false), PId(1, 1, true)};
    EXPECT_EQ(ids, expected);
    // std::sort needs a strict order, in which an id is not less than its equal.
    EXPECT_FALSE(PId(7, 1, false) < PId(7, 1, false));
}

TEST(PId, TravelsInQVariantUnderItsName)
{
    EXPECT_EQ(QMetaType::type("Kivo::PId"), PId::metaTypeId());
    const QVariant v = QVariant::fromValue(PId(42, 7, true));
    EXPECT_EQ(v.value<PId>(), PId(42, 7, true));
}
