#include "NapiTableEdgeCases.h"
#include "SqlTestConnection.h"

#include "sqlext/NapiTableCodec.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace KivoSql;

TEST(NapiTableCodec, DecodesTheEdgeVectors)
{
    for (const NapiTableEdgeCase& c : napiTableEdgeCases) {
        SCOPED_TRACE(c.name);
        const CodecResult<NapiTable> result = NapiTableCodec::decode(hexBytes(c.hex));
        EXPECT_EQ(result.ok(), c.ok) << result.error.toStdString();
        EXPECT_EQ(result.value.format, c.format);
        EXPECT_EQ(result.value.vectors, c.vectors);
    }
}

TEST(NapiTableCodec, ErrorNamesTheFaultAndItsOffset)
{
    EXPECT_EQ(NapiTableCodec::decode(hexBytes("01 01 02 10 03")).error,
              QStringLiteral("NAPI vector 0 at offset 2 announces 5 bytes, 3 remain"));
    EXPECT_EQ(NapiTableCodec::decode(hexBytes("01 02 01 10 03 00")).error,
              QStringLiteral("NAPI vector 1 at offset 5 is empty"));
}

TEST(NapiTableCodec, EncodesToTheSameBytes)
{
    NapiTable table;
    table.format = 1;
    table.vectors = {{{0x10, 3}, {0x11, 4}}};
    EXPECT_EQ(NapiTableCodec::encode(table), hexBytes("01 01 02 10 03 11 04"));
    EXPECT_EQ(NapiTableCodec::encode(NapiTable{1, {}}), hexBytes("01 00"));
}

TEST(NapiTableCodec, ContainsMatchesNameAndVersion)
{
    const NapiTable table = NapiTableCodec::decode(hexBytes("01 02 01 10 03 01 11 04")).value;
    EXPECT_TRUE(table.contains(0x11, 4));
    EXPECT_FALSE(table.contains(0x11, 3));
    EXPECT_FALSE(table.contains(0x12, 4));
}

TEST(NapiVersionsTable, ListsTheEdgeVectorsOrFailsWith267AndNoRows)
{
    SqlTestConnection db(false);
    for (const NapiTableEdgeCase& c : napiTableEdgeCases) {
        SCOPED_TRACE(c.name);
        const QueryResult result =
            db.query(QStringLiteral("select vector, napi, version from napi_versions(?)"), {hexBytes(c.hex)});
        if (!c.ok || QByteArray(c.hex).isEmpty()) {
            EXPECT_EQ(result.code, 267);
            EXPECT_TRUE(result.rows.empty());
            EXPECT_TRUE(result.message.startsWith(QStringLiteral("napi_versions: "))) << result.message.toStdString();
            continue;
        }
        std::vector<std::vector<QVariant>> expected;
        for (size_t v = 0; v < c.vectors.size(); ++v)
            for (const NapiEntry& e : c.vectors[v])
                expected.push_back({qlonglong(v), qlonglong(e.name), qlonglong(e.version)});
        EXPECT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(result.rows, expected);
    }
}

TEST(NapiVersionsTable, NullBlobIsMalformed)
{
    SqlTestConnection db(false);
    EXPECT_EQ(db.query(QStringLiteral("select * from napi_versions(NULL)")).code, 267);
}

TEST(NapiVersionsTable, WithoutItsArgumentHasNoPlan)
{
    SqlTestConnection db(false);
    const QueryResult result = db.query(QStringLiteral("select * from napi_versions"));
    EXPECT_EQ(result.code, SQLITE_ERROR);
    EXPECT_TRUE(result.message.contains(QStringLiteral("no query solution"))) << result.message.toStdString();
}

TEST(NapiVersionsTable, JoinsOnTheNapiTableOfTheConnection)
{
    SqlTestConnection db;
    db.execute(QStringLiteral("insert into napi values (1, 16, 3), (2, 17, 4), (3, 17, 5);"));
    const QueryResult result =
        db.query(QStringLiteral("select napi.id from napi join napi_versions(?) on napi.type == napi_versions.napi "
                                "and napi.version == napi_versions.version order by napi.id"),
                 {hexBytes("01 01 02 10 03 11 04")});
    EXPECT_EQ(result.rows, (std::vector<std::vector<QVariant>>{{qlonglong(1)}, {qlonglong(2)}}));
}
