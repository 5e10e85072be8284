/*
 * Checks how a bulk-read payload becomes four lists of scalars, blobs, failed objects and failed
 * NAPI groups, and back. Fixed bytes and generated lists go through ReadResponseAdapter, either
 * directly or by way of decodeReply with a request that picks the reply kind. The results are
 * compared as whole BulkReadLists. Other cases cover damaged payloads and decodes running on
 * several threads at once.
 */
#include "comms/messages/PacketFunctions.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "comms/messages/ReadResponseAdapter.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace KivoComms;

namespace {

// One item of each kind: scalar 0x01000005 = 42, blob 0x01800001 = "AB",
// failed object (7, 0x01000009), failed NAPI group (5, 0x17, 2).
const char* const allFourItems = "00 01 00 00 05 00 00 00 2A  01 01 80 00 01 00 02 41 42  02 07 01 00 00 09  03 05 17 02";

// Must stay equal to what allFourItems spells out: there each item starts with a type byte 00 to
// 03, and a blob carries a two-byte length before its data, as in 00 02 41 42.
BulkReadLists allFourLists()
{
    BulkReadLists lists;
    lists.scalars = {{0x01000005, 42}};
    lists.blobs = {{0x01800001, {0x41, 0x42}}};
    lists.failedObjects = {{7, 0x01000009}};
    lists.failedNapiGroups = {{5, 0x17, 2}};
    return lists;
}

// Views either reply kind as plain BulkReadLists, so that == compares the lists alone; the tests
// check the status separately.
const BulkReadLists& listsOf(const BulkReadLists& lists)
{
    return lists;
}

// Many scalars and blobs whose values name their place, so that a decode
// that mixed up two payloads shows.
BulkReadLists numberedLists(uint32_t seed, std::size_t scalars, std::size_t blobs)
{
    BulkReadLists lists;
    // Seed 3 gives the values 300000, 300001 and so on, so lists of different seeds share no
    // scalar value while they stay under 100000 entries.
    for (std::size_t i = 0; i < scalars; ++i)
        lists.scalars.push_back({uint32_t(0x01000000 + i), seed * 100000 + uint32_t(i)});
    // Blob i has i + 1 bytes, so none is empty and a shifted length shows as well as a wrong byte.
    for (std::size_t i = 0; i < blobs; ++i)
        lists.blobs.push_back({uint32_t(0x01800000 + i), ByteVector(i + 1, uint8_t(seed))});
    return lists;
}

} // namespace

TEST(ReadResponseAdapter, BulkReadRepliesTakeTheFourListsInOrder)
{
    const auto v2 = decodeReply(hexBytes(allFourItems), ReadParamsV2());
    EXPECT_EQ(v2->status, 0);
    EXPECT_TRUE(listsOf(*v2) == allFourLists());
    const auto registers = decodeReply(hexBytes(allFourItems), QvkReadRegistersRequest());
    EXPECT_EQ(registers->status, 0);
    EXPECT_TRUE(listsOf(*registers) == allFourLists());
}

TEST(ReadResponseAdapter, EncodedListsDecodeBackThroughTheSqlEngine)
{
    const std::optional<ByteVector> payload = ReadResponseAdapter::encode(allFourLists());
    ASSERT_TRUE(payload);
    EXPECT_EQ(toHex(*payload), toHex(hexBytes(allFourItems)));

    const BulkReadLists many = numberedLists(3, 500, 20);
    const std::optional<ByteVector> manyPayload = ReadResponseAdapter::encode(many);
    ASSERT_TRUE(manyPayload);
    BulkReadLists decoded;
    ASSERT_TRUE(ReadResponseAdapter::decode(*manyPayload, decoded));
    EXPECT_TRUE(decoded == many);

    // One byte over the limit makes encode give no payload at all, not a shortened blob.
    BulkReadLists tooLong;
    tooLong.blobs = {{0x01800001, ByteVector(BlobParameter::MaxSize + 1)}};
    EXPECT_FALSE(ReadResponseAdapter::encode(tooLong));
}

TEST(ReadResponseAdapter, MalformedPayloadGivesStatus3AndEmptyLists)
{
    struct Case {
        const char* name;
        const char* payload;
        int32_t status;
    };
    // An empty payload is valid and means four empty lists. The cut blob announces 5 bytes but
    // only one follows.
    const Case cases[] = {
        {"empty", "", 0},
        {"cut scalar", "00 01 00 00 05 00 00", 3},
        {"good scalar, then a cut blob", "00 01 00 00 05 00 00 00 2A 01 01 80 00 01 00 05 41", 3},
        {"unknown item type", "00 01 00 00 05 00 00 00 2A 09", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = decodeReply(hexBytes(c.payload), ReadParamsV2());
        EXPECT_EQ(reply->status, c.status);
        // Decoding is all or nothing: the good scalar 42 ahead of a bad item must not reach the
        // caller.
        EXPECT_TRUE(listsOf(*reply) == BulkReadLists());
        EXPECT_EQ(isReplyOk(reply), c.status == 0);
    }
}

TEST(ReadResponseAdapter, ConcurrentDecodesEachGetTheirOwnPayload)
{
    constexpr int threadCount = 6;
    constexpr int rounds = 40;
    std::vector<ByteVector> payloads;
    std::vector<BulkReadLists> expected;
    for (int t = 0; t < threadCount; ++t) {
        // List sizes differ per thread too: the first has 50 scalars and 3 blobs, the last 100 and
        // 8.
        expected.push_back(numberedLists(uint32_t(t + 1), 50 + 10 * t, 3 + t));
        payloads.push_back(*ReadResponseAdapter::encode(expected.back()));
    }
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < threadCount; ++t) {
        // The loop variable is captured by value because it moves on while the thread runs; the
        // vectors are captured by reference and are no longer changed.
        threads.emplace_back([&, t] {
            for (int round = 0; round < rounds; ++round) {
                const auto reply = decodeReply(payloads[t], QvkReadRegistersRequest());
                if (reply->status != 0 || !(listsOf(*reply) == expected[t]))
                    ++mismatches;
            }
        });
    }
    // Joining comes before the count is read and before the captured vectors go away.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
}
