#include "SqlTestConnection.h"

#include "sqlext/StoreSizeCounter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace KivoSql;

namespace {

// Parameters 0x100 (not profiled) and 0x200, 0x201 (profiled) on NAPI 0x10 at
// versions 1 and 2; 0x200 also on NAPI 0x11 version 1; 0x300 on no NAPI.
void addMetadata(SqlTestConnection& db)
{
    db.execute(QStringLiteral(
        "create temp table param (id integer, value);"
        "insert into napi values (1, 16, 1), (2, 16, 2), (3, 17, 1);"
        "insert into metaparameter (parameter_id, data_type, profiled) values "
        "  (256, 'Integer', 0), (512, 'Q15.16', 1), (513, 'Q15.16', 1), (768, 'Integer', 0), (8388616, 'Blob', 0);"
        "insert into param_napi values (256, 1), (256, 2), (512, 2), (512, 3), (513, 2);"));
}

QJsonObject storeSize(SqlTestConnection& db)
{
    const QVariant text = db.query(QStringLiteral("select store_size(id, value) as size from param;")).value();
    return QJsonDocument::fromJson(text.toString().toUtf8()).object();
}

QString detailOf(const QJsonObject& report)
{
    QStringList lines;
    for (const QJsonValue& entry : report.value(QStringLiteral("storeDetail")).toArray()) {
        const QJsonObject o = entry.toObject();
        lines << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(o.value(QStringLiteral("recordType")).toString())
                     .arg(qint64(o.value(QStringLiteral("blobKey")).toDouble()), 8, 16, QLatin1Char('0'))
                     .arg(o.value(QStringLiteral("entryCount")).toInt())
                     .arg(o.value(QStringLiteral("size")).toInt())
                     .arg(o.value(QStringLiteral("blocks")).toInt());
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TEST(StoreSize, NoRowsGiveZerosAndAnEmptyDetail)
{
    SqlTestConnection bare(false);
    bare.execute(QStringLiteral("create temp table param (id integer, value);"));
    const QVariant text = bare.query(QStringLiteral("select store_size(id, value) as size from param;")).value();
    EXPECT_EQ(text, QVariant(QStringLiteral("{\"centralDirectoryCount\":0,\"storeBlockCount\":0,\"storeDetail\":[]}")));
}

TEST(StoreSize, CountsObjectsAndBlocksOfTheModel)
{
    SqlTestConnection db;
    addMetadata(db);
    // NAPI table: 0x10 v2 and 0x11 v1. Scalars: 0x100 (prefix 1), 0x200 at prefixes 1
    // and 2, 0x201 at prefix 1, 0x300 (no NAPI). Blobs: one of 300 bytes and the table.
    ASSERT_TRUE(db.query(QStringLiteral("insert into param values (16777472, 5), (16777728, 1), (33554944, 2), "
                                        "(16777729, 3), (16777984, 4), (25165832, ?), (25165830, ?);"),
                         {QByteArray(300, 'r'), hexBytes("01 01 02 10 02 11 01")})
                    .ok());
    const QJsonObject report = storeSize(db);
    EXPECT_EQ(detailOf(report), QStringLiteral("version 01100000 1 0 0\n"
                                               "blob 01800006 1 15 1\n"
                                               "blob 01800008 1 308 3\n"
                                               "idObject 01011002 1 12 1\n"
                                               "idObject 01021002 2 16 1\n"
                                               "idObject 01021101 1 12 1\n"
                                               "valueObject 01031000 1 12 1\n"
                                               "valueObject 01031001 2 16 1\n"
                                               "valueObject 01031002 1 12 1\n"
                                               "valueObject 01031101 1 12 1\n"
                                               "valueObject 01031102 1 12 1"));
    EXPECT_EQ(report.value(QStringLiteral("centralDirectoryCount")).toInt(), 11);
    EXPECT_EQ(report.value(QStringLiteral("storeBlockCount")).toInt(), 12);
}

TEST(StoreSize, WithoutATableRowEveryNapiCountsAtItsHighestVersion)
{
    SqlTestConnection db;
    addMetadata(db);
    ASSERT_TRUE(db.query(QStringLiteral("insert into param values (16777472, 5), (16777729, 3);")).ok());
    EXPECT_EQ(detailOf(storeSize(db)), QStringLiteral("version 01100000 1 0 0\n"
                                                      "idObject 01011002 1 12 1\n"
                                                      "idObject 01021002 1 12 1\n"
                                                      "valueObject 01031000 1 12 1\n"
                                                      "valueObject 01031001 1 12 1"));
}

TEST(StoreSize, MalformedNapiTableFailsTheStatement)
{
    SqlTestConnection db;
    addMetadata(db);
    ASSERT_TRUE(db.query(QStringLiteral("insert into param values (16777472, 5), (25165830, ?);"), {hexBytes("01 01 00")})
                    .ok());
    const QueryResult result = db.query(QStringLiteral("select store_size(id, value) from param;"));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.message,
              QStringLiteral("store_size: the NAPI table row 0x01800006: NAPI vector 0 at offset 2 is empty"));
}

TEST(StoreSizeCounter, BlocksRoundUp)
{
    EXPECT_EQ(StoreSizeCounter::blocksFor(0), 0u);
    EXPECT_EQ(StoreSizeCounter::blocksFor(1), 1u);
    EXPECT_EQ(StoreSizeCounter::blocksFor(StoreSizeCounter::kBlockBytes), 1u);
    EXPECT_EQ(StoreSizeCounter::blocksFor(StoreSizeCounter::kBlockBytes + 1), 2u);
}

TEST(StoreSizeCounter, BlobIdsByTheirBaseId)
{
    EXPECT_TRUE(StoreSizeCounter::isBlobId(0x01800006));
    EXPECT_TRUE(StoreSizeCounter::isBlobId(0x013FF082));
    EXPECT_TRUE(StoreSizeCounter::isBlobId(0x023FF4FF));
    EXPECT_FALSE(StoreSizeCounter::isBlobId(0x013FF07F));
    EXPECT_FALSE(StoreSizeCounter::isBlobId(0x01000123));
}
