/*
 * Checks decoding, SQL listing and in-place editing of the rule-metadata blob: a zero byte, a
 * two-byte record count, then records of kind, length and data. Only records of kind 0 become
 * entries; the others are stepped over by their length but still count and must survive edits byte
 * for byte. The edit functions take a blob and return a new one, so the tests compare whole blobs
 * before and after. An empty blob is treated differently by each user: the SQL function fails,
 * adding an entry creates the header, and removing one leaves it empty.
 */
#include "SqlTestConnection.h"

#include "sqlext/RuleMetadataCodec.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace KivoSql;

// The header counts 3 records but 2 entries come out, because the record of kind 5 is skipped.
TEST(RuleMetadataCodec, DecodesKindZeroRecordsAndSkipsOthers)
{
    // A kind 0 record has 9 data bytes: one of prefix and two big-endian signed 32-bit numbers.
    // The bytes fffe8000 are 0x18000 below 2^32, hence -98304.
    const QByteArray blob = hexBytes("00 0003 | 05 02 aaaa | 00 09 05 00000001 00000002 | 00 09 07 fffe8000 00010000");
    const CodecResult<std::vector<RuleMetadataEntry>> result = RuleMetadataCodec::decode(blob);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    ASSERT_EQ(result.value.size(), 2u);
    EXPECT_EQ(result.value[0].prefix, 5);
    EXPECT_EQ(result.value[0].inputType, 1);
    EXPECT_EQ(result.value[0].portMode, 2);
    EXPECT_EQ(result.value[1].inputType, -98304); // -1.5 in Q15.16
    EXPECT_EQ(result.value[1].portMode, 65536);
}

TEST(RuleMetadataCodec, MalformedBlobsNameTheFault)
{
    struct Case
    {
        const char* hex;
        const char* error;
    };
    // Offsets include the 3-byte header. The record 05 02 aaaa takes 4 bytes, so a missing second
    // record is reported at offset 3 + 4 = 7.
    const Case cases[] = {
        {"00", "rule metadata needs a 3-byte header, 1 bytes present"},
        {"00 00", "rule metadata needs a 3-byte header, 2 bytes present"},
        {"01 0000", "rule metadata starts with 1, not 0"},
        {"00 0001 | 00 08 0000000000000000", "record 0 at offset 3: kind 0 needs length 9, not 8"},
        {"00 0001 | 00 09 05 00000001 000000", "record 0 at offset 3: 9 data bytes, 8 remain"},
        {"00 0002 | 05 02 aaaa", "record 1 at offset 7: header past the end"},
        {"00 0001 | 00 09 05 00000001 00000002 | ff", "1 bytes after the last of 1 records"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        EXPECT_EQ(RuleMetadataCodec::decode(hexBytes(c.hex)).error, QLatin1String(c.error));
    }
}

TEST(RulesMetadataTable, ListsPrefixInputTypeAndPortMode)
{
    SqlTestConnection db(false);
    struct Case
    {
        const char* hex;
        std::vector<std::vector<QVariant>> rows;
    };
    // A blob with a bare header, or with only other kinds, is valid and gives no rows. The last
    // case checks that 80000000 arrives as the negative INT32_MIN, since these columns are signed,
    // unlike the keys of read_response.
    const Case cases[] = {
        {"00 0001 | 00 09 05 00000001 00000002", {{5ll, 1ll, 2ll}}},
        {"00 0001 | 05 02 aaaa", {}},
        {"00 0000", {}},
        {"00 0001 | 00 09 07 fffe8000 80000000", {{7ll, -98304ll, qlonglong(INT32_MIN)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const QueryResult result =
            db.query(QStringLiteral("select prefix, input_type, input_mode from rules_metadata(?)"), {hexBytes(c.hex)});
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(result.rows, c.rows);
    }
}

// The last blob announces no records but has one byte left over, which is an error too.
TEST(RulesMetadataTable, MalformedBlobFailsWith267)
{
    SqlTestConnection db(false);
    for (const char* hex : {"01 0000", "00", "00 00", "00 0001 | 00 08 0000000000000000", "00 0000 | 00"}) {
        SCOPED_TRACE(hex);
        const QueryResult result = db.query(QStringLiteral("select * from rules_metadata(?)"), {hexBytes(hex)});
        EXPECT_EQ(result.code, 267);
        EXPECT_TRUE(result.rows.empty());
    }
}

// A missing blob gets the plain SQLITE_ERROR, so a caller can tell it from a malformed one, which
// gives 267.
TEST(RulesMetadataTable, NullOrEmptyBlobFailsTheStatement)
{
    SqlTestConnection db(false);
    for (const QVariant& blob : {QVariant(), QVariant(QByteArray(""))}) {
        const QueryResult result = db.query(QStringLiteral("select * from rules_metadata(?)"), {blob});
        EXPECT_EQ(result.code, SQLITE_ERROR);
        EXPECT_EQ(result.message, QStringLiteral("rules_metadata: the rule-metadata blob is NULL or empty"));
    }
}

TEST(RulesMetadataTable, FailingKeepsTheConnectionsOpenTransaction)
{
    // An out-of-memory code here would roll the whole transaction back.
    SqlTestConnection db(false);
    // The open transaction with one uncommitted row is what the two failing statements below must
    // not disturb.
    db.execute(QStringLiteral("create table pending (x); begin; insert into pending values (1);"));
    EXPECT_NE(db.query(QStringLiteral("select * from rules_metadata(NULL)")).code, SQLITE_OK);
    EXPECT_EQ(db.query(QStringLiteral("select * from rules_metadata(x'01')")).code, 267);
    // Autocommit is 0 while a transaction is open; a rollback would have set it back to 1 and
    // removed the row counted next.
    EXPECT_EQ(sqlite3_get_autocommit(db.handle()), 0);
    EXPECT_EQ(db.query(QStringLiteral("select count(*) from pending")).value(), QVariant(1ll));
}

// Eleven bytes are kind, length, prefix and two numbers of four bytes. The prefix 255 must come
// out as ff, so it is unsigned, while the numbers keep their sign.
TEST(RuleMetadataCodec, EncodesAnEntryAsItsElevenByteRecord)
{
    EXPECT_EQ(RuleMetadataCodec::encodeEntry({7, 9, 3}), hexBytes("00 09 07 00000009 00000003"));
    EXPECT_EQ(RuleMetadataCodec::encodeEntry({255, -98304, INT32_MIN}), hexBytes("00 09 ff fffe8000 80000000"));
}

TEST(RuleMetadataCodec, WithEntryOverwritesTheFirstRecordOfThePrefixOrAppends)
{
    struct Case
    {
        const char* name;
        const char* before;
        RuleMetadataEntry entry;
        const char* after;
    };
    // Overwriting leaves the count and the position of the record alone; appending puts the record
    // at the end and raises the count by one. With two records of prefix 5, the second keeps its
    // old numbers.
    const Case cases[] = {
        {"empty blob gets the header", "", {5, 9, 3}, "00 0001 | 00 09 05 00000009 00000003"},
        {"bare header", "00 0000", {5, 9, 3}, "00 0001 | 00 09 05 00000009 00000003"},
        {"another prefix is appended", "00 0001 | 00 09 02 00000001 00000002", {5, 9, 3},
         "00 0002 | 00 09 02 00000001 00000002 | 00 09 05 00000009 00000003"},
        {"the same prefix is overwritten", "00 0002 | 00 09 05 00000001 00000002 | 00 09 06 00000001 00000002",
         {5, 9, 3}, "00 0002 | 00 09 05 00000009 00000003 | 00 09 06 00000001 00000002"},
        {"only the first of two records is overwritten",
         "00 0002 | 00 09 05 00000001 00000002 | 00 09 05 00000007 00000008", {5, 9, 3},
         "00 0002 | 00 09 05 00000009 00000003 | 00 09 05 00000007 00000008"},
        {"records of other kinds stay", "00 0001 | 05 02 aaaa", {5, 9, 3},
         "00 0002 | 05 02 aaaa | 00 09 05 00000009 00000003"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CodecResult<QByteArray> edited = RuleMetadataCodec::withEntry(hexBytes(c.before), c.entry);
        ASSERT_TRUE(edited.ok()) << edited.error.toStdString();
        // Compared as hex text so that a failing case prints readable bytes.
        EXPECT_EQ(edited.value.toHex(), hexBytes(c.after).toHex());
    }
}

// The count goes from 00ff to 0100, which catches an edit that raises only the low byte.
TEST(RuleMetadataCodec, AppendingCarriesTheCountIntoItsHighByte)
{
    // Records of kind 7 with length 0 are the shortest possible, two bytes each. Decoding skips
    // all 255, so just the added entry is left.
    const QByteArray records = hexBytes("07 00").repeated(255);
    const CodecResult<QByteArray> edited = RuleMetadataCodec::withEntry(hexBytes("00 00ff") + records, {1, 0, 0});
    ASSERT_TRUE(edited.ok()) << edited.error.toStdString();
    EXPECT_EQ(edited.value, hexBytes("00 0100") + records + hexBytes("00 09 01 00000000 00000000"));
    EXPECT_EQ(RuleMetadataCodec::decode(edited.value).value.size(), 1u);
}

TEST(RuleMetadataCodec, WithoutEntryRemovesTheFirstRecordOfThePrefix)
{
    struct Case
    {
        const char* name;
        const char* before;
        uint8_t prefix;
        const char* after;
    };
    // The search has to go record by record: in 05 02 0505 the value 5 appears as kind and as
    // data, but no kind 0 record has that prefix. If nothing matches, the blob comes back
    // unchanged and the call still succeeds.
    const Case cases[] = {
        {"the only record leaves the header", "00 0001 | 00 09 05 00000009 00000003", 5, "00 0000"},
        {"the bytes after move up", "00 0003 | 00 09 02 00000001 00000002 | 00 09 05 00000009 00000003 | 05 02 aaaa",
         5, "00 0002 | 00 09 02 00000001 00000002 | 05 02 aaaa"},
        {"only the first of two", "00 0002 | 00 09 05 00000001 00000002 | 00 09 05 00000007 00000008", 5,
         "00 0001 | 00 09 05 00000007 00000008"},
        {"no record of the prefix", "00 0001 | 00 09 02 00000001 00000002", 5, "00 0001 | 00 09 02 00000001 00000002"},
        {"a prefix byte inside another kind's data is no record", "00 0001 | 05 02 0505", 5, "00 0001 | 05 02 0505"},
        {"empty blob", "", 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CodecResult<QByteArray> edited = RuleMetadataCodec::withoutEntry(hexBytes(c.before), c.prefix);
        ASSERT_TRUE(edited.ok()) << edited.error.toStdString();
        EXPECT_EQ(edited.value.toHex(), hexBytes(c.after).toHex());
    }
}

// On failure the value is the input blob, not an empty one, and adding reports the same error text
// as decode.
TEST(RuleMetadataCodec, EditsRefuseMalformedBlobsAndLeaveThemAsTheyAre)
{
    for (const char* hex : {"00", "01 0000", "00 0001 | 00 08 0000000000000000", "00 0000 | 00"}) {
        SCOPED_TRACE(hex);
        const QByteArray blob = hexBytes(hex);
        const CodecResult<QByteArray> added = RuleMetadataCodec::withEntry(blob, {5, 1, 2});
        EXPECT_FALSE(added.ok());
        EXPECT_EQ(added.error, RuleMetadataCodec::decode(blob).error);
        EXPECT_EQ(added.value, blob);
        const CodecResult<QByteArray> removed = RuleMetadataCodec::withoutEntry(blob, 5);
        EXPECT_FALSE(removed.ok());
        EXPECT_EQ(removed.value, blob);
    }
}

TEST(RuleMetadataCodec, AFullCountIsNotWrappedToZero)
{
    // 65535 empty records of another kind: one more would wrap the count and
    // leave a blob that no longer decodes.
    const QByteArray full = hexBytes("00 ffff") + hexBytes("07 00").repeated(0xFFFF);
    // The full blob must be valid to begin with; otherwise the refusal below could come from
    // malformed data instead of the count.
    ASSERT_TRUE(RuleMetadataCodec::decode(full).ok());
    const CodecResult<QByteArray> added = RuleMetadataCodec::withEntry(full, {5, 1, 2});
    EXPECT_EQ(added.error, QStringLiteral("rule metadata already holds 65535 records"));
    EXPECT_EQ(added.value, full);
}
