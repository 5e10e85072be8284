/*
 * Checks the read response codec in both directions against one hand-written payload, then feeds
 * payloads to the read_response SQL function. The constant kAllFour and allFour() are the byte
 * form and the struct form of the same response, so a layout change must be made in both. Payloads
 * are hex text in which spaces and bars only mark the fields. The codec keeps the items decoded
 * before an error, while the SQL function returns no rows once it fails.
 */
#include "SqlTestConnection.h"

#include "sqlext/ReadResponseCodec.h"

#include <gtest/gtest.h>

using namespace KivoSql;

namespace {

// One item of each type, in the order the encoder writes them.
const char* const kAllFour = "00 0180002f 00010000"
                             "| 01 01800008 0003 aabbcc"
                             "| 02 31 01800010"
                             "| 03 05 17 02";

// Must match kAllFour field for field. The struct has one list per item type, so it holds no order
// between types; the encoder alone fixes that order.
ReadResponse allFour()
{
    ReadResponse response;
    response.scalars = {{0x0180002F, 0x00010000}};
    response.blobs = {{0x01800008, hexBytes("aabbcc")}};
    response.failedObjects = {{0x31, 0x01800010}};
    response.failedNapiGroups = {{5, 0x17, 2}};
    return response;
}

} // namespace

TEST(ReadResponseCodec, EncodesTheFourItemTypes)
{
    const CodecResult<QByteArray> encoded = ReadResponseCodec::encode(allFour());
    ASSERT_TRUE(encoded.ok());
    EXPECT_EQ(encoded.value, hexBytes(kAllFour));
}

TEST(ReadResponseCodec, DecodesTheFourItemTypes)
{
    const CodecResult<ReadResponse> decoded = ReadResponseCodec::decode(hexBytes(kAllFour));
    ASSERT_TRUE(decoded.ok()) << decoded.error.toStdString();
    EXPECT_EQ(decoded.value, allFour());
}

TEST(ReadResponseCodec, EmptyPayloadHasNoItems)
{
    const CodecResult<std::vector<ReadResponseItem>> decoded = ReadResponseCodec::decodeItems(QByteArray());
    EXPECT_TRUE(decoded.ok());
    EXPECT_TRUE(decoded.value.empty());
}

// An error carries both the item's index and its byte offset, and the whole items before it stay
// in the result.
TEST(ReadResponseCodec, CutOrUnknownItemsFailAndKeepTheItemsBefore)
{
    struct Case
    {
        const char* hex;
        size_t kept;
        const char* error;
    };
    // Offsets count from the start of the payload. A scalar takes 1 + 4 + 4 = 9 bytes, so the item
    // after it starts at 9; a failed NAPI group takes 4 bytes, so the next starts at 4.
    const Case cases[] = {
        {"00 00000001 000000", 0, "read response item 0 at offset 0: scalar cut short"},
        {"00 00000001 00000002 | 01 00000003 00", 1, "read response item 1 at offset 9: blob header cut short"},
        {"01 00000003 0004 aabbcc", 0, "read response item 0 at offset 0: blob of 4 bytes, 3 remain"},
        {"02 31 000000", 0, "read response item 0 at offset 0: failed object cut short"},
        {"03 05 17", 0, "read response item 0 at offset 0: failed NAPI group cut short"},
        {"03 05 17 02 | 07 00", 1, "read response item 1 at offset 4: unknown type 0x07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const CodecResult<std::vector<ReadResponseItem>> decoded = ReadResponseCodec::decodeItems(hexBytes(c.hex));
        EXPECT_EQ(decoded.error, QLatin1String(c.error));
        EXPECT_EQ(decoded.value.size(), c.kept);
    }
}

// The blob length is two bytes on the wire, so 0xFFFF bytes still fit and 0x10000 do not.
TEST(ReadResponseCodec, BlobTooLongForTheWireIsRefused)
{
    ReadResponse response;
    response.blobs = {{1, QByteArray(0x10000, 'x')}};
    EXPECT_FALSE(ReadResponseCodec::encode(response).ok());
    response.blobs = {{1, QByteArray(0xFFFF, 'x')}};
    EXPECT_TRUE(ReadResponseCodec::encode(response).ok());
}

// The type column is the wire's type byte plus one: 00 gives 1 and 03 gives 4. Columns an item has
// no value for are NULL.
TEST(ReadResponseTable, OneRowPerItemWithItsColumns)
{
    SqlTestConnection db(false);
    const QueryResult result =
        db.query(QStringLiteral("select type, status, key, value, napi, prefix from read_response(?)"),
                 {hexBytes(kAllFour)});
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const QVariant null;
    const std::vector<std::vector<QVariant>> expected = {
        {1ll, null, qlonglong(0x0180002F), qlonglong(0x00010000), null, null},
        {2ll, null, qlonglong(0x01800008), hexBytes("aabbcc"), null, null},
        {3ll, 0x31ll, qlonglong(0x01800010), null, null, null},
        {4ll, 5ll, null, null, 0x17ll, 2ll},
    };
    EXPECT_EQ(result.rows, expected);
}

// Sign extension would turn ffffffff into -1; the row must hold 4294967295, and 80000000 must give
// 2147483648.
TEST(ReadResponseTable, KeysAndValuesAreUnsigned)
{
    SqlTestConnection db(false);
    const QueryResult result =
        db.query(QStringLiteral("select key, value from read_response(?)"), {hexBytes("00 ffffffff 80000000")});
    EXPECT_EQ(result.rows, (std::vector<std::vector<QVariant>>{{qlonglong(0xFFFFFFFFu), qlonglong(0x80000000u)}}));
}

// The first scalar is complete, yet it must not appear as a row.
TEST(ReadResponseTable, TruncatedPayloadFailsWith267AndNoRows)
{
    SqlTestConnection db(false);
    const QueryResult result =
        db.query(QStringLiteral("select * from read_response(?)"), {hexBytes("00 00000001 00000002 | 00 0000")});
    EXPECT_EQ(result.code, 267);
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(result.message, QStringLiteral("read_response: read response item 1 at offset 9: scalar cut short"));
}

// An empty response is valid here, unlike in rules_metadata, where a NULL or empty blob fails the
// statement.
TEST(ReadResponseTable, EmptyOrNullPayloadHasNoRows)
{
    SqlTestConnection db(false);
    for (const QVariant& payload : {QVariant(QByteArray("")), QVariant()}) {
        const QueryResult result = db.query(QStringLiteral("select * from read_response(?)"), {payload});
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_TRUE(result.rows.empty());
    }
}
