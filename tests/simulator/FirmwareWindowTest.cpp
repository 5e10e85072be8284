// The simulated chair's firmware window on its own: every memory write is
// checked before it is taken, and completes are judged by CRC, for plain
// images and for LZ4 blocks.
#include "simulator/FirmwareWindow.h"

#include "comms/messages/Crc32.h"

#include <lz4.h>

#include <gtest/gtest.h>

using namespace KivoChairSim;
using namespace KivoComms;

namespace {

constexpr uint8_t Node = 3;

FUGWriteEnable enable(uint32_t length, int type = 2, uint32_t address = 0x1000)
{
    FUGWriteEnable request;
    request.node = Node;
    request.imageType = static_cast<uint8_t>(type);
    request.address = address;
    request.length = length;
    return request;
}

FUGWriteMemory write(uint32_t offset, ByteVector data)
{
    FUGWriteMemory request;
    request.node = Node;
    request.offset = offset;
    request.checksum = crc32(data, 0);
    request.data = std::move(data);
    return request;
}

FUGWriteComplete complete(uint32_t checksum)
{
    FUGWriteComplete request;
    request.node = Node;
    request.checksum = checksum;
    return request;
}

ByteVector compress(const ByteVector& plain)
{
    ByteVector out(std::size_t(LZ4_compressBound(int(plain.size()))));
    const int size = LZ4_compress_default(reinterpret_cast<const char*>(plain.data()),
                                          reinterpret_cast<char*>(out.data()), int(plain.size()), int(out.size()));
    out.resize(std::size_t(size));
    return out;
}

} // namespace

TEST(FirmwareWindow, EveryMemoryWriteIsCheckedBeforeItIsTaken)
{
    const struct
    {
        const char* name;
        FUGWriteMemory request;
        const char* reason;
    } cases[] = {
        {"CRC", [] { auto r = write(0, ByteVector(64, 1)); r.checksum ^= 1; return r; }(), "CRC does not match"},
        {"offset after a gap", write(64, ByteVector(64, 1)), "offset 64 where 0 was expected"},
        {"length not a multiple", write(0, ByteVector(60, 1)), "is not a multiple of 16"},
        {"past the window", write(0, ByteVector(4096 + 16, 1)), "runs past 4096"},
        {"too long on the wire", write(0, ByteVector(880, 0xF0)), "needs 1760 bytes on the wire"},
        {"another node", [] { auto r = write(0, ByteVector(64, 1)); r.node = 9; return r; }(), "node 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareWindow window;
        window.enable(enable(4096), 4, 16, 0);
        const FirmwareWindow::Verdict verdict = window.write(c.request);
        EXPECT_EQ(verdict.acknowledge, 1);
        EXPECT_NE(verdict.refusal.find(c.reason), std::string::npos) << verdict.refusal;
        EXPECT_EQ(window.writesRefused(), 1);
    }
    FirmwareWindow window;
    window.enable(enable(100), 4, 16, 0);
    EXPECT_EQ(window.write(write(0, ByteVector(96, 1))).acknowledge, 0);
    // Misaligned after a short write, which only a last chunk may be.
    FirmwareWindow unaligned;
    unaligned.enable(enable(100), 64, 1, 0);
    EXPECT_EQ(unaligned.write(write(0, ByteVector(33, 1))).acknowledge, 0);
    EXPECT_NE(unaligned.write(write(33, ByteVector(64, 1))).refusal.find("not aligned to 64"), std::string::npos);
    // The last chunk may be short.
    EXPECT_EQ(window.write(write(96, ByteVector(4, 2))).acknowledge, 0);
    EXPECT_EQ(window.complete(complete(crc32([] {
                  ByteVector all(96, 1);
                  all.insert(all.end(), 4, 2);
                  return all;
              }(), 0)))
                  .acknowledge,
              0);
    ASSERT_EQ(window.images().size(), 1u);
    EXPECT_EQ(window.images()[0].bytes.size(), 100u);
}

TEST(FirmwareWindow, PlainCompleteNeedsAFullWindowAndItsCrc)
{
    const ByteVector image(64, 7);
    FirmwareWindow window;
    window.enable(enable(128), 1, 1, 0);
    window.write(write(0, image));
    EXPECT_NE(window.complete(complete(crc32(image, 0))).refusal.find("holds 64 of 128"), std::string::npos);
    window.enable(enable(64), 1, 1, 0);
    window.write(write(0, image));
    EXPECT_EQ(window.complete(complete(crc32(image, 0) ^ 1)).acknowledge, 1);
    EXPECT_TRUE(window.images().empty());
    // A complete with no window open is refused too.
    EXPECT_EQ(window.complete(complete(0)).acknowledge, 1);
}

TEST(FirmwareWindow, CompressedBlocksAreDecompressedAndJoined)
{
    ByteVector first(4096);
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = static_cast<uint8_t>(i % 13);
    const ByteVector second(1000, 0x55);
    FirmwareWindow window;
    const ByteVector packed = compress(first);
    window.enable(enable(uint32_t(packed.size()), 10, 0x2000), 1, 1, 4096);
    EXPECT_EQ(window.write(write(0, packed)).acknowledge, 0);
    EXPECT_EQ(window.complete(complete(crc32(first, 0))).acknowledge, 0);
    const ByteVector packedSecond = compress(second);
    window.enable(enable(uint32_t(packedSecond.size()), 10, 0x2000 + 4096), 1, 1, 4096);
    window.write(write(0, packedSecond));
    // The block CRC is that of the uncompressed bytes.
    EXPECT_EQ(window.complete(complete(crc32(packedSecond, 0))).refusal, "block CRC does not match");
    window.enable(enable(uint32_t(packedSecond.size()), 10, 0x2000 + 4096), 1, 1, 4096);
    window.write(write(0, packedSecond));
    EXPECT_EQ(window.complete(complete(crc32(second, 0))).acknowledge, 0);

    ByteVector whole = first;
    whole.insert(whole.end(), second.begin(), second.end());
    window.enable(enable(uint32_t(whole.size()) + 1, 10, 0x2000), 1, 1, 4096);
    EXPECT_NE(window.complete(complete(crc32(whole, 0))).refusal.find("no block at address"), std::string::npos);
    window.enable(enable(uint32_t(whole.size()), 10, 0x2000), 1, 1, 4096);
    EXPECT_EQ(window.complete(complete(crc32(whole, 0))).acknowledge, 0);
    ASSERT_EQ(window.images().size(), 1u);
    EXPECT_EQ(window.images()[0].bytes, whole);

    // Bytes that are no LZ4 block.
    window.enable(enable(8, 10, 0x9000), 1, 1, 4096);
    window.write(write(0, ByteVector(8, 0xFF)));
    EXPECT_EQ(window.complete(complete(0)).refusal, "block does not decompress");
}

TEST(FirmwareWindow, TimeStampMarksTheNewestImageOfItsNode)
{
    FirmwareWindow window;
    FUGTimeStamp stamp;
    stamp.node = Node;
    stamp.time = TimeStamp{1000, 0};
    EXPECT_EQ(window.timeStamp(stamp), nullptr);
    window.enable(enable(0), 1, 1, 0);
    window.complete(complete(0xFFFFFFFF));
    const FirmwareWindow::Image* image = window.timeStamp(stamp);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->stamp, stamp.time);
    EXPECT_EQ(window.timeStamp(stamp), nullptr);
}
