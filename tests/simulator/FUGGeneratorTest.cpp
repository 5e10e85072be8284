// The plain firmware upgrade against the simulated chair in firmware-upgrade
// mode, over the real link on virtual time.
#include "ChairRig.h"

#include "comms/generators/FUGGenerator.h"
#include "comms/messages/ChairSideCodecs.h"
#include "comms/messages/Crc32.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t Node = 1;
constexpr uint32_t Address = 0x00010000;
constexpr int32_t UpgradeType = 2;

ByteVector image(std::size_t size)
{
    ByteVector bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

std::vector<uint8_t> typesOf(const std::vector<KivoChairSim::SimulatedChair::Request>& requests)
{
    std::vector<uint8_t> types;
    for (const auto& request : requests)
        types.push_back(request.type);
    return types;
}

class FUGGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        rig.chair->setMode(0);
        ASSERT_TRUE(rig.connect());
    }

    // Runs one upgrade; the memory writes the chair received, and the progress
    // reported with each finished packet.
    int upgrade(ByteVector bytes)
    {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setReplyHandler([this](const Packet&, int value) {
            progress.push_back(value);
            return false;
        });
        EXPECT_TRUE(transaction->setGenerator(std::make_unique<FUGGenerator>(std::move(bytes), Node, Address,
                                                                            UpgradeType)));
        EXPECT_TRUE(rig.runToEnd(transaction));
        for (const auto& request : rig.chair->requests()) {
            if (request.type != FUGWriteMemory::Type)
                continue;
            FUGWriteMemory write;
            EXPECT_TRUE(decodeRequest(request.payload, write));
            writes.push_back(write);
        }
        return transaction->error();
    }

    std::vector<std::size_t> chunkSizes() const
    {
        std::vector<std::size_t> sizes;
        for (const FUGWriteMemory& write : writes)
            sizes.push_back(write.data.size());
        return sizes;
    }

    ChairRig rig;
    std::vector<int> progress;
    std::vector<FUGWriteMemory> writes;
};

} // namespace

TEST_F(FUGGeneratorTest, ChunksAreTheLargestMultipleOfTheGranularityUpTo860)
{
    const struct
    {
        uint16_t alignment;
        uint16_t multiple;
        std::size_t chunk;
    } cases[] = {{1, 1, 860}, {4, 16, 832}, {7, 3, 840}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chunk);
        ChairRig local;
        local.chair->setMode(0);
        local.chair->setFirmwareGranularity(Node, c.alignment, c.multiple);
        ASSERT_TRUE(local.connect());
        auto generator = std::make_unique<FUGGenerator>(image(5000), Node, Address, UpgradeType);
        FUGGenerator* plain = generator.get();
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(std::move(generator)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
        EXPECT_EQ(plain->chunkSize(), c.chunk);
        const auto images = local.chair->firmwareImages();
        ASSERT_EQ(images.size(), 1u);
        EXPECT_EQ(images[0].bytes, image(5000));
        EXPECT_EQ(images[0].address, Address);
        EXPECT_EQ(images[0].type, UpgradeType);
        EXPECT_EQ(local.chair->firmwareWritesRefused(), 0);
    }
}

TEST_F(FUGGeneratorTest, ImageIsWrittenAtItsOffsetsThenCompletedAndStamped)
{
    EXPECT_EQ(upgrade(image(2000)), KivoTransaction::NoError);
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].offset, 0u);
    EXPECT_EQ(writes[1].offset, 832u);
    EXPECT_EQ(writes[2].offset, 1664u);
    EXPECT_EQ(chunkSizes(), (std::vector<std::size_t>{832, 832, 336}));
    for (const FUGWriteMemory& write : writes)
        EXPECT_EQ(write.checksum, crc32(write.data, 0));
    const auto requests = rig.chair->requests();
    EXPECT_EQ(typesOf(requests), (std::vector<uint8_t>{0x09, 0x0B, 0x0B, 0x0B, 0x0D, 0x0F}));
    FUGWriteEnable enable;
    ASSERT_TRUE(decodeRequest(requests.front().payload, enable));
    EXPECT_EQ(enable.length, 2000u);
    EXPECT_EQ(enable.address, Address);
    EXPECT_EQ(enable.imageType, UpgradeType);
    FUGWriteComplete complete;
    ASSERT_TRUE(decodeRequest(requests[4].payload, complete));
    EXPECT_EQ(complete.checksum, crc32(image(2000), 0));
    // The node reports its new firmware: a later build with the upgrade's time.
    const auto images = rig.chair->firmwareImages();
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(images[0].stamp);
    const KivoChairSim::ChairProfile now = rig.chair->snapshot();
    const auto node = now.node(Node);
    const auto& running = node->version.applications.at(node->version.currentApplicationSlot);
    EXPECT_EQ(running.softwareBuild, 302);
    EXPECT_EQ(running.timeStamp, *images[0].stamp);
}

TEST_F(FUGGeneratorTest, ProgressRisesTo99Then100ForTheCompleteAnd99ForTheStamp)
{
    EXPECT_EQ(upgrade(image(2000)), KivoTransaction::NoError);
    // enable, three writes, complete, time stamp
    EXPECT_EQ(progress, (std::vector<int>{0, 41, 83, 99, 100, 99}));
}

TEST_F(FUGGeneratorTest, EmptyImageOpensAndClosesAnEmptyWindow)
{
    EXPECT_EQ(upgrade({}), KivoTransaction::NoError);
    const auto requests = rig.chair->requests();
    EXPECT_EQ(typesOf(requests), (std::vector<uint8_t>{0x09, 0x0D, 0x0F}));
    FUGWriteEnable enable;
    ASSERT_TRUE(decodeRequest(requests[0].payload, enable));
    EXPECT_EQ(enable.length, 0u);
    FUGWriteComplete complete;
    ASSERT_TRUE(decodeRequest(requests[1].payload, complete));
    EXPECT_EQ(complete.checksum, 0xFFFFFFFFu);
    EXPECT_EQ(progress, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(rig.chair->firmwareImages().size(), 1u);
}

TEST_F(FUGGeneratorTest, UnusableEnableRepliesStopBeforeAnyMemoryWrite)
{
    const struct
    {
        const char* name;
        uint16_t alignment;
        uint16_t multiple;
        std::optional<ChairFault> fault;
        bool logged;
    } cases[] = {
        {"alignment 0", 0, 16, std::nullopt, false},
        {"multiple 0", 4, 0, std::nullopt, false},
        {"granularity 861", 1, 861, std::nullopt, true},
        {"granularity 4 x 512", 4, 512, std::nullopt, true},
        {"refused enable", 4, 16, ChairFault::replyInstead(FUGWriteEnable::Type, 0x0A, {Node, 1, 0, 4, 0, 16}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChairRig local;
        local.chair->setMode(0);
        local.chair->setFirmwareGranularity(Node, c.alignment, c.multiple);
        if (c.fault)
            local.chair->addFault(*c.fault);
        ASSERT_TRUE(local.connect());
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(std::make_unique<FUGGenerator>(image(2000), Node, Address, UpgradeType)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
        EXPECT_EQ(typesOf(local.chair->requests()), std::vector<uint8_t>{0x09});
        EXPECT_EQ(local.logs.count(QStringLiteral("leaves no chunk")), c.logged ? 1 : 0);
    }
}

TEST_F(FUGGeneratorTest, RefusedCompleteEndsWithError5)
{
    rig.chair->addFault(ChairFault::replyInstead(FUGWriteComplete::Type, 0x0E, {Node, 1}));
    EXPECT_EQ(upgrade(image(2000)), KivoTransaction::ReplyNotAcceptable);
    EXPECT_EQ(typesOf(rig.chair->requests()), (std::vector<uint8_t>{0x09, 0x0B, 0x0B, 0x0B, 0x0D}));
}

TEST_F(FUGGeneratorTest, DamagedChunkMakesTheChairRefuseTheImage)
{
    // A chunk lost on the way leaves a hole the chair will not complete.
    rig.chair->addFault(ChairFault::replyInstead(FUGWriteMemory::Type, 0x0C, {Node, 0}).nth(2));
    EXPECT_EQ(upgrade(image(2000)), KivoTransaction::ReplyNotAcceptable);
    EXPECT_TRUE(rig.chair->firmwareImages().empty());
    EXPECT_GE(rig.chair->firmwareWritesRefused(), 1);
}

TEST_F(FUGGeneratorTest, ImageTooLongForTheEnableLengthIsNotSent)
{
    EXPECT_EQ(upgrade(ByteVector(0x1000000)), KivoTransaction::RunFailed);
    EXPECT_EQ(rig.chair->requestCount(), 0u);
}
