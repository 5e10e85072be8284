#include "SqlTestConnection.h"

#include "sqlext/RuleMetadataCodec.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace KivoSql;

TEST(RuleMetadataCodec, DecodesKindZeroRecordsAndSkipsOthers)
{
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
    db.execute(QStringLiteral("create table pending (x); begin; insert into pending values (1);"));
    EXPECT_NE(db.query(QStringLiteral("select * from rules_metadata(NULL)")).code, SQLITE_OK);
    EXPECT_EQ(db.query(QStringLiteral("select * from rules_metadata(x'01')")).code, 267);
    EXPECT_EQ(sqlite3_get_autocommit(db.handle()), 0);
    EXPECT_EQ(db.query(QStringLiteral("select count(*) from pending")).value(), QVariant(1ll));
}
