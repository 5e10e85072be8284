/*
 * Checks that BlobQueryCache gives back kept rows only when both the statement text and the list
 * of blobs match what was kept. Rows go in through keep(), and find() reports a hit by its return
 * value while adding the rows to the caller's list. Small one-row answers carrying a single number
 * make it visible which entry was found.
 */
#include "KivoCommon/qdx/BlobQueryCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BlobQueryCache::Rows rowsOf(int value)
{
    QVariantHash row;
    row.insert(QStringLiteral("value"), value);
    return {row};
}

// Gives -1 unless there is exactly one row, so a miss that leaves the list empty compares equal to
// the -1 in the case table.
int valueOf(const BlobQueryCache::Rows& rows)
{
    return rows.size() == 1 ? rows.first().value(QStringLiteral("value")).toInt() : -1;
}

} // namespace

TEST(BlobQueryCache, AnAnswerIsFoundForTheSameTextAndBlobsOnly)
{
    BlobQueryCache cache;
    const char* const sql = "select 1 from rules(?) join user_navigation(?)";
    const QByteArray rules = QByteArray::fromHex("0102");
    const QByteArray navigation = QByteArray::fromHex("0304");
    cache.keep(sql, {rules, navigation}, rowsOf(7));
    // A null blob is a key of its own: it must neither hit the entry with navigation nor match the
    // zero-length blob asked for below.
    cache.keep(sql, {rules, QByteArray()}, rowsOf(8));

    // The same text from another buffer is the same statement.
    const std::string copy(sql);
    struct Case
    {
        const char* name;
        const char* sql;
        std::vector<QByteArray> blobs;
        int expected; // -1: not found
    };
    const Case cases[] = {
        {"same", sql, {rules, navigation}, 7},
        {"text copied", copy.c_str(), {QByteArray::fromHex("0102"), QByteArray::fromHex("0304")}, 7},
        {"null blob", sql, {rules, QByteArray()}, 8},
        {"empty blob is not null", sql, {rules, QByteArray("", 0)}, -1},
        {"other blob", sql, {rules, QByteArray::fromHex("0305")}, -1},
        {"blobs swapped", sql, {navigation, rules}, -1},
        {"fewer blobs", sql, {rules}, -1},
        {"other text", "select 2 from rules(?) join user_navigation(?)", {rules, navigation}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlobQueryCache::Rows rows;
        EXPECT_EQ(cache.find(c.sql, c.blobs, rows), c.expected >= 0);
        EXPECT_EQ(valueOf(rows), c.expected);
    }
}

TEST(BlobQueryCache, FoundRowsAreAppendedToTheCallersOnes)
{
    BlobQueryCache cache;
    cache.keep("select 1", {}, rowsOf(1));
    BlobQueryCache::Rows rows = rowsOf(0);
    ASSERT_TRUE(cache.find("select 1", {}, rows));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("value")).toInt(), 1);
}

TEST(BlobQueryCache, TheOldestAnswerGoesWhenItIsFull)
{
    BlobQueryCache cache;
    const auto blob = [](std::size_t i) { return QByteArray::number(qulonglong(i)); };
    // Runs Capacity + 1 times, one entry too many, so blob 0 must be gone while blob 1 and the
    // last one stay.
    for (std::size_t i = 0; i <= BlobQueryCache::Capacity; ++i)
        cache.keep("select ?", {blob(i)}, rowsOf(int(i)));
    BlobQueryCache::Rows rows;
    EXPECT_FALSE(cache.find("select ?", {blob(0)}, rows));
    EXPECT_TRUE(cache.find("select ?", {blob(1)}, rows));
    EXPECT_TRUE(cache.find("select ?", {blob(BlobQueryCache::Capacity)}, rows));
}
