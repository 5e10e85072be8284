// The compressed firmware upgrade: the chunk rule on its own, then whole
// upgrades against the simulated chair, which decompresses every block and
// checks block and image CRCs.
#include "ChairRig.h"

#include "comms/generators/CompressedFUGGenerator.h"
#include "comms/messages/ChairSideCodecs.h"
#include "comms/messages/Crc32.h"

#include <gtest/gtest.h>

#include <random>

using namespace KivoComms;
using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t Node = 1; // block size 4096 (hardware parameter 116)
constexpr uint32_t Address = 0x00020000;
constexpr int32_t UpgradeType = 10;

// Half repeating text, half noise: compresses, but not to nothing.
ByteVector image(std::size_t size)
{
    std::mt19937 random(7);
    ByteVector bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = (i / 64) % 2 ? static_cast<uint8_t>(random()) : static_cast<uint8_t>("firmware"[i % 8]);
    return bytes;
}

template <typename Kind>
std::vector<Kind> requestsOf(const KivoChairSim::SimulatedChair& chair)
{
    std::vector<Kind> found;
    for (const auto& request : chair.requests()) {
        Kind kind;
        if (request.type == Kind::Type && decodeRequest(request.payload, kind))
            found.push_back(kind);
    }
    return found;
}

class CompressedFUGGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.chair->setMode(0);
        ASSERT_TRUE(rig.connect());
    }

    int upgrade(const ByteVector& bytes)
    {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setReplyHandler([this](const Packet& packet, int value) {
            allProgress.push_back(value);
            if (packet.request && packet.request->type == FUGWriteComplete::Type)
                completeProgress.push_back(value);
            return false;
        });
        auto generator = std::make_unique<CompressedFUGGenerator>(bytes, Node, Address, UpgradeType, 4096);
        blocks = generator->blocks();
        EXPECT_TRUE(transaction->setGenerator(std::move(generator)));
        EXPECT_TRUE(rig.runToEnd(transaction));
        return transaction->error();
    }

    ChairRig rig;
    std::vector<CompressedFUGGenerator::Block> blocks;
    std::vector<int> completeProgress;
    std::vector<int> allProgress;
};

} // namespace

TEST(CompressedFUGChunks, ChunksFill1720WireBytesInWholeGranules)
{
    const ByteVector plain(5000, 0x41);
    const ByteVector flags(5000, 0xF0);
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(plain, 0, 1), 1719u);
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(flags, 0, 1), 860u);
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(plain, 0, 64), 1600u);
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(flags, 0, 64), 832u);
    // The last chunk takes what is left, whole granules or not.
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(plain, 4900, 64), 100u);
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(plain, 5000, 64), 0u);
    // No chunk at all where none could carry data.
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(plain, 0, 861), 0u);
    EXPECT_EQ(CompressedFUGGenerator::chunkLength(plain, 0, 0), 0u);
    std::mt19937 random(3);
    ByteVector mixed(20000);
    for (uint8_t& byte : mixed)
        byte = random() % 3 == 0 ? 0xF1 : static_cast<uint8_t>(random());
    for (uint32_t granularity : {1u, 3u, 64u, 860u}) {
        SCOPED_TRACE(granularity);
        for (uint32_t offset = 0; offset < mixed.size();) {
            const uint32_t length = CompressedFUGGenerator::chunkLength(mixed, offset, granularity);
            ASSERT_GT(length, 0u);
            const ByteVector chunk(mixed.begin() + offset, mixed.begin() + offset + length);
            EXPECT_LE(KivoChairSim::FirmwareWindow::wireSize(chunk), 1720u);
            if (offset + length < mixed.size()) {
                EXPECT_EQ(length % granularity, 0u);
            }
            offset += length;
        }
    }
}

TEST_F(CompressedFUGGeneratorTest, BlocksGoAtTheirAddressesThenTheWholeImageIsNamed)
{
    const ByteVector bytes = image(10000);
    EXPECT_EQ(upgrade(bytes), KivoTransaction::NoError);
    ASSERT_EQ(blocks.size(), 3u);
    const auto enables = requestsOf<FUGWriteEnable>(*rig.chair);
    ASSERT_EQ(enables.size(), 4u);
    const uint32_t starts[] = {0, 4096, 8192};
    const uint32_t sizes[] = {4096, 4096, 1808};
    const auto completes = requestsOf<FUGWriteComplete>(*rig.chair);
    ASSERT_EQ(completes.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(enables[i].address, Address + starts[i]);
        EXPECT_EQ(enables[i].length, blocks[i].data.size());
        EXPECT_EQ(enables[i].imageType, UpgradeType);
        EXPECT_EQ(completes[i].checksum,
                  crc32(ByteVector(bytes.begin() + starts[i], bytes.begin() + starts[i] + sizes[i]), 0));
    }
    EXPECT_EQ(enables[3].address, Address);
    EXPECT_EQ(enables[3].length, 10000u);
    EXPECT_EQ(completes[3].checksum, crc32(bytes, 0));
    EXPECT_EQ(rig.chair->requests().back().type, FUGTimeStamp::Type);

    const auto images = rig.chair->firmwareImages();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].bytes, bytes);
    EXPECT_TRUE(images[0].stamp);
    EXPECT_EQ(rig.chair->firmwareWritesRefused(), 0);
}

TEST_F(CompressedFUGGeneratorTest, EachBlocksWritesStartAtOffsetZero)
{
    rig.chair->setFirmwareGranularity(Node, 1, 1);
    std::mt19937 random(11);
    ByteVector noise(3 * 4096);
    for (uint8_t& byte : noise)
        byte = static_cast<uint8_t>(random());
    EXPECT_EQ(upgrade(noise), KivoTransaction::NoError);
    std::vector<uint32_t> offsets;
    for (const FUGWriteMemory& write : requestsOf<FUGWriteMemory>(*rig.chair))
        offsets.push_back(write.offset);
    ASSERT_EQ(blocks.size(), 3u);
    // Noise does not compress: three chunks per block, offsets from 0 each time.
    std::vector<uint32_t> expected;
    for (const auto& block : blocks)
        for (uint32_t offset = 0; offset < block.data.size();) {
            expected.push_back(offset);
            offset += CompressedFUGGenerator::chunkLength(block.data, offset, 1);
        }
    EXPECT_EQ(offsets, expected);
    EXPECT_EQ(std::count(offsets.begin(), offsets.end(), 0u), 3);
    EXPECT_EQ(rig.chair->firmwareImages().at(0).bytes, noise);
}

TEST_F(CompressedFUGGeneratorTest, ProgressCountsBlocksAsTheirCompletesGo)
{
    EXPECT_EQ(upgrade(image(4 * 4096)), KivoTransaction::NoError);
    // 0 through the first block, then each block's complete counts it; the
    // final complete and the time stamp stay at 99.
    EXPECT_EQ(completeProgress, (std::vector<int>{24, 49, 74, 99, 99}));
    ASSERT_FALSE(allProgress.empty());
    EXPECT_EQ(allProgress.front(), 0);
    EXPECT_EQ(allProgress.back(), 99);
    EXPECT_TRUE(std::is_sorted(allProgress.begin(), allProgress.end()));
}

TEST_F(CompressedFUGGeneratorTest, UnusableGranularityStopsWithoutEmptyWrites)
{
    const struct
    {
        uint16_t alignment;
        uint16_t multiple;
        const char* line;
    } cases[] = {
        {0, 16, "Invalid offset alignment and length multiple combination 0, 16"},
        {4, 0, "Invalid offset alignment and length multiple combination 4, 0"},
        {1, 861, "leaves no chunk"},
        {30, 30, "leaves no chunk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ChairRig local;
        local.chair->setMode(0);
        local.chair->setFirmwareGranularity(Node, c.alignment, c.multiple);
        ASSERT_TRUE(local.connect());
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(
            std::make_unique<CompressedFUGGenerator>(image(10000), Node, Address, UpgradeType, 4096)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
        EXPECT_EQ(local.chair->requestCount(), 1u);
        EXPECT_EQ(local.logs.count(QString::fromLatin1(c.line)), 1) << local.logs.joined().toStdString();
    }
}

TEST_F(CompressedFUGGeneratorTest, OnlyTheFinalCompleteJudgesTheWholeImage)
{
    // The final enable (the fourth) is refused, but its reply is not looked at.
    rig.chair->addFault(
        ChairFault::replyInstead(FUGWriteEnable::Type, 0x0A, {Node, 1, 0, 4, 0, 16}).nth(4).carriedOut());
    EXPECT_EQ(upgrade(image(10000)), KivoTransaction::NoError);
    EXPECT_EQ(rig.chair->firmwareImages().size(), 1u);
}

TEST_F(CompressedFUGGeneratorTest, RefusedWritesAndCompletesEndTheUpgrade)
{
    {
        ChairRig local;
        local.chair->setMode(0);
        local.chair->addFault(ChairFault::replyInstead(FUGWriteMemory::Type, 0x0C, {Node, 1}));
        ASSERT_TRUE(local.connect());
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(
            std::make_unique<CompressedFUGGenerator>(image(10000), Node, Address, UpgradeType, 4096)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
        EXPECT_EQ(local.chair->requestCount(FUGWriteComplete::Type), 0u);
    }
    // A block whose CRC the chair does not get back is refused: error 5.
    rig.chair->addFault(ChairFault::replyInstead(FUGWriteComplete::Type, 0x0E, {Node, 1}).nth(2));
    EXPECT_EQ(upgrade(image(10000)), KivoTransaction::ReplyNotAcceptable);
    EXPECT_EQ(rig.chair->requestCount(FUGWriteEnable::Type), 2u);
}

TEST_F(CompressedFUGGeneratorTest, ImagesThatCannotBeSentSendNothing)
{
    const struct
    {
        const char* name;
        std::size_t size;
        uint32_t blockSize;
    } cases[] = {{"empty image", 0, 4096}, {"block size 0", 1000, 0}, {"16 MiB image", 0x1000000, 4096}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChairRig local;
        local.chair->setMode(0);
        ASSERT_TRUE(local.connect());
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(
            std::make_unique<CompressedFUGGenerator>(ByteVector(c.size), Node, Address, UpgradeType, c.blockSize)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
        EXPECT_EQ(local.chair->requestCount(), 0u);
    }
}
