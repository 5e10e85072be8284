/*
 * Tests the byte form of a NAPI table and the rules for comparing tables. The bytes are a version,
 * a count of vectors, and for each vector a count of entries followed by name and version pairs.
 * Decoding runs over a shared list of edge cases, encoding is checked against literal bytes, and
 * writableBytes() is held to giving bytes only for tables that can be read back.
 * decodeNapiVector() is tested apart, on the bytes of a single vector.
 */
#include "KivoCommon/NapiTableData.h"

#include "tests/sqlext/NapiTableEdgeCases.h"
#include "tests/common/qdx/QdxTestSupport.h"

#include <gtest/gtest.h>

using namespace KivoComms::Blobs;
using KivoTest::napi;

namespace {

// Turns the plain entries of the shared edge cases into the library's type, keeping their order,
// so that decoded vectors can be compared with them.
NapiVector vectorOf(const std::vector<KivoSql::NapiEntry>& entries)
{
    NapiVector vector;
    for (const KivoSql::NapiEntry& entry : entries)
        vector.push_back(napi(entry.name, entry.version));
    return vector;
}

NapiTableData table(uint8_t version, std::vector<NapiVector> vectors)
{
    NapiTableData result;
    result.version = version;
    result.vectors = std::move(vectors);
    return result;
}

} // namespace

TEST(NapiTableData, DecodesTheEdgeCasesOfTheOneCodec)
{
    for (const NapiTableEdgeCase& c : napiTableEdgeCases) {
        SCOPED_TRACE(c.name);
        const std::optional<NapiTableData> decoded = NapiTableData::decode(QByteArray::fromHex(c.hex));
        // Asserted, not expected: the lines below dereference the optional whenever c.ok is true,
        // and a wrong result here must end the test first.
        ASSERT_EQ(decoded.has_value(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(decoded->version, c.format);
        // The sizes must agree before the loop indexes both lists with the same i.
        ASSERT_EQ(decoded->vectors.size(), c.vectors.size());
        for (std::size_t i = 0; i < c.vectors.size(); ++i)
            EXPECT_EQ(decoded->vectors[i], vectorOf(c.vectors[i]));
    }
    EXPECT_FALSE(NapiTableData::decode(nullptr, 0));
}

TEST(NapiTableData, EncodesInStoredOrderAndRoundTrips)
{
    NapiTableData one = table(1, {{napi(0x10, 3), napi(0x11, 4)}});
    // Read as version 1, one vector, two entries, then 10 with version 3 and 11 with version 4.
    EXPECT_EQ(one.encode(), QByteArray::fromHex("01 01 02 10 03 11 04"));
    EXPECT_EQ(NapiTableData::decode(one.encode()), std::optional<NapiTableData>(one));
    // Names wider than a byte go out as their low byte.
    const NapiTableData two = table(1, {{napi(0x111, 4), napi(0x10, 3)}, {napi(0x12, 5)}});
    // 0x111 goes out as 11 and stays ahead of 10, so encoding does not sort. Its high bits are
    // lost in the bytes, which is why this table is not put through the round trip.
    EXPECT_EQ(two.encode(), QByteArray::fromHex("01 02 02 11 04 10 03 01 12 05"));
    EXPECT_EQ(table(1, {}).encode(), QByteArray::fromHex("01 00"));
}

TEST(NapiTableData, WritersRefuseTablesThatWouldNotDecodeBack)
{
    const NapiTableData good = table(1, {{napi(0x10, 3)}});
    ASSERT_TRUE(good.writableBytes());
    EXPECT_EQ(*good.writableBytes(), good.encode());
    // A table without vectors may be written, whereas a vector without entries, as below, may not.
    EXPECT_TRUE(table(1, {}).writableBytes());

    const NapiTableData emptyVector = table(1, {{napi(0x10, 3)}, {}});
    EXPECT_FALSE(emptyVector.writableBytes());
    EXPECT_FALSE(NapiTableData::decode(emptyVector.encode())); // the reason: it encodes, but does not decode

    // Each count is a single byte, so 255 is the limit for the entries of a vector and for the
    // vectors of a table. 256 is refused in either place, and 255 in both at once still passes.
    EXPECT_FALSE(table(1, {NapiVector(256, napi(1, 1))}).writableBytes());
    EXPECT_FALSE(table(1, std::vector<NapiVector>(256, {napi(1, 1)})).writableBytes());
    EXPECT_TRUE(table(1, std::vector<NapiVector>(255, NapiVector(255, napi(1, 1)))).writableBytes());
}

TEST(NapiTableData, EqualityComparesVectorsInOrderEachAsAMultiset)
{
    const NapiTableData base = table(1, {{napi(0x10, 3), napi(0x11, 4)}, {napi(0x12, 5)}});
    struct Case {
        const char* name;
        NapiTableData other;
        bool equal;
    };
    const Case cases[] = {
        {"same", base, true},
        {"entries reordered", table(1, {{napi(0x11, 4), napi(0x10, 3)}, {napi(0x12, 5)}}), true},
        {"vectors swapped", table(1, {{napi(0x12, 5)}, {napi(0x10, 3), napi(0x11, 4)}}), false},
        {"other version", table(0, base.vectors), false},
        {"a repetition", table(1, {{napi(0x10, 3), napi(0x11, 4), napi(0x11, 4)}, {napi(0x12, 5)}}), false},
        {"one vector fewer", table(1, {{napi(0x10, 3), napi(0x11, 4)}}), false},
        {"other NAPI version", table(1, {{napi(0x10, 3), napi(0x11, 5)}, {napi(0x12, 5)}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(base == c.other, c.equal);
        EXPECT_EQ(base != c.other, !c.equal);
    }
}

TEST(NapiTableData, OneVectorNeedsExactlyItsOwnBytes)
{
    struct Case {
        const char* hex;
        std::optional<NapiVector> vector;
    };
    // A count of n calls for exactly 1 + 2n bytes. A count of 2 needs five, so three are too few;
    // a count of 1 needs three, so four or five are too many. A count of 0 is refused even though
    // its length fits.
    const Case cases[] = {
        {"02 10 03 11 04", NapiVector{napi(0x10, 3), napi(0x11, 4)}},
        {"01 10 03", NapiVector{napi(0x10, 3)}},
        {"00", std::nullopt},
        {"", std::nullopt},
        {"02 10 03", std::nullopt},
        {"01 10 03 11", std::nullopt},
        {"01 10 03 11 04", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const QByteArray raw = QByteArray::fromHex(c.hex);
        EXPECT_EQ(decodeNapiVector(reinterpret_cast<const uint8_t*>(raw.constData()), std::size_t(raw.size())),
                  c.vector);
    }
}
