#include "comms/messages/Crc32.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <random>

using KivoComms::ByteVector;
using KivoComms::crc32;
using KivoComms::crc32Bitwise;

namespace {

// Independent oracle: the byte-wise CRC-32/MPEG-2 (poly 0x04C11DB7, preset
// 0xFFFFFFFF, no reflection, no final XOR) fed with every 4-byte word in
// reversed byte order, the tail zero-padded to a whole word.
uint32_t mpeg2OverReversedWords(const ByteVector& data, uint32_t seed)
{
    ByteVector reordered;
    if (seed != 0)
        reordered = {uint8_t(seed >> 24), uint8_t(seed >> 16), uint8_t(seed >> 8), uint8_t(seed)};
    for (std::size_t i = 0; i < data.size(); i += 4) {
        uint8_t word[4] = {0, 0, 0, 0};
        for (std::size_t k = 0; k < 4 && i + k < data.size(); ++k)
            word[k] = data[i + k];
        reordered.insert(reordered.end(), {word[3], word[2], word[1], word[0]});
    }
    uint32_t crc = 0xFFFFFFFFu;
    for (const uint8_t byte : reordered) {
        crc ^= uint32_t(byte) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

} // namespace

TEST(Crc32, KnownValues)
{
    struct Case {
        const char* data;
        uint32_t seed;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 0, 0xFFFFFFFFu},
        // Frame CRCs: the seed is the little-endian header word.
        {"", 0x000010F0u, 0x5EEDBB61u},                 // Heartbeat
        {"01 02 03 04 05", 0x050020F0u, 0x1760B1EEu},  // a whole word and a tail byte
        {"F0 F1", 0x020020F0u, 0x9575A461u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const ByteVector data = hexBytes(c.data);
        EXPECT_EQ(crc32(data, c.seed), c.expected);
        EXPECT_EQ(crc32Bitwise(data.data(), data.size(), c.seed), c.expected);
    }
}

TEST(Crc32, NullDataCountsAsEmpty)
{
    EXPECT_EQ(crc32(nullptr, 0, 0), 0xFFFFFFFFu);
    EXPECT_EQ(crc32(nullptr, 0, 0x000010F0u), 0x5EEDBB61u);
}

TEST(Crc32, TailBytesAreZeroFilledWordsNotLengthSensitive)
{
    // "Nothing is added for the length": a tail of zero bytes gives the same
    // CRC as the whole zero word it pads to.
    EXPECT_EQ(crc32(hexBytes("01 02 03 04 05"), 0), crc32(hexBytes("01 02 03 04 05 00 00 00"), 0));
    EXPECT_NE(crc32(hexBytes("01 02 03 04 05"), 0), crc32(hexBytes("01 02 03 04"), 0));
}

TEST(Crc32, RandomBuffersMatchTheOracleAndTheBitwiseReference)
{
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::size_t size : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 63, 64, 65, 1000, 4099}) {
        for (uint32_t seed : {0u, 0x12345678u}) {
            ByteVector data(size);
            for (uint8_t& b : data)
                b = static_cast<uint8_t>(byte(random));
            SCOPED_TRACE(testing::Message() << "size " << size << " seed " << seed);
            const uint32_t expected = mpeg2OverReversedWords(data, seed);
            EXPECT_EQ(crc32(data, seed), expected);
            EXPECT_EQ(crc32Bitwise(data.data(), data.size(), seed), expected);
        }
    }
}
