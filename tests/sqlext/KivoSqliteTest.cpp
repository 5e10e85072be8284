#include "SqlTestConnection.h"

#include "sqlext/KivoSqlite.h"
#include "sqlext/ReadResponseCodec.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace KivoSql;

namespace {

ReadResponse sample(uint32_t seed)
{
    ReadResponse response;
    for (uint32_t i = 0; i < 50; ++i)
        response.scalars.push_back({seed + i, i * 7});
    response.blobs = {{0x01800008 + seed, QByteArray(200, char(seed))}, {0x0180000A, QByteArray()}};
    response.failedObjects = {{0x31, 0x01800010}};
    response.failedNapiGroups = {{5, 0x17, 2}};
    return response;
}

} // namespace

TEST(KivoSqlite, SortsTheFourRowTypesIntoTheirLists)
{
    const ReadResponse expected = sample(3);
    const ReadResponse decoded = KivoSqlite::instance().decodeReadResponse(ReadResponseCodec::encode(expected).value);
    EXPECT_FALSE(decoded.error);
    EXPECT_EQ(decoded, expected);
}

TEST(KivoSqlite, EmptyPayloadHasNoValuesAndNoError)
{
    const ReadResponse decoded = KivoSqlite::instance().decodeReadResponse(QByteArray());
    EXPECT_EQ(decoded, ReadResponse{});
}

TEST(KivoSqlite, MalformedPayloadSetsErrorAndNeverThrows)
{
    for (const char* hex : {"00 00000001 00000002 | 00 0000", "09", "01 00000003 0004 aabb"}) {
        SCOPED_TRACE(hex);
        ReadResponse decoded;
        EXPECT_NO_THROW(decoded = KivoSqlite::instance().decodeReadResponse(hexBytes(hex)));
        EXPECT_TRUE(decoded.error);
    }
    // The shared statement is fine for the next reply.
    EXPECT_FALSE(KivoSqlite::instance().decodeReadResponse(hexBytes("00 00000001 00000002")).error);
}

TEST(KivoSqlite, RowsOfOtherTypesAreDropped)
{
    SqlTestConnection db(false);
    Statement rows(db.database(), QStringLiteral("select 9, 0, 1, 2, null, null union all select 1, null, 5, 6, null, "
                                                 "null union all select 0, 1, 1, 1, 1, 1"));
    const ReadResponse response = KivoSqlite::collectReadResponse(rows);
    EXPECT_FALSE(response.error);
    ASSERT_EQ(response.scalars.size(), 1u);
    EXPECT_EQ(response.scalars[0].key, 5u);
    EXPECT_TRUE(response.blobs.empty() && response.failedObjects.empty() && response.failedNapiGroups.empty());
}

TEST(KivoSqlite, ConcurrentDecodesEachGetTheirOwnReply)
{
    constexpr int kThreads = 8;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    std::vector<int> mismatches(kThreads, 0);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            const ReadResponse expected = sample(uint32_t(t) * 1000);
            const QByteArray payload = ReadResponseCodec::encode(expected).value;
            for (int round = 0; round < kRounds; ++round)
                if (!(KivoSqlite::instance().decodeReadResponse(payload) == expected))
                    ++mismatches[size_t(t)];
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}
