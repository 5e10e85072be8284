#include "comms/messages/Crc32.h"

#include <array>

namespace KivoComms {

namespace {

constexpr uint32_t polynomial = 0x04C11DB7u;
constexpr uint32_t preset = 0xFFFFFFFFu;

// tables[k][i]: the register i << 24 after 8 (k + 1) shifts with nothing fed
// in. Feeding one word w is register ^= w followed by 32 shifts; the shifts
// are linear, so they split into one lookup per register byte (slicing by 4),
// and two words at once into eight lookups (slicing by 8).
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

constexpr CrcTables makeTables()
{
    CrcTables tables{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ polynomial : r << 1;
        tables[0][i] = r;
    }
    for (std::size_t k = 1; k < tables.size(); ++k)
        for (std::size_t i = 0; i < 256; ++i) {
            const uint32_t previous = tables[k - 1][i];
            tables[k][i] = (previous << 8) ^ tables[0][previous >> 24];
        }
    return tables;
}

constexpr CrcTables tables = makeTables();

inline uint32_t wordAt(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

inline uint32_t tailWord(const uint8_t* p, std::size_t count)
{
    uint32_t word = 0;
    for (std::size_t i = 0; i < count; ++i)
        word |= uint32_t(p[i]) << (8 * i);
    return word;
}

inline uint32_t feedWord(uint32_t r, uint32_t word)
{
    r ^= word;
    return tables[3][r >> 24] ^ tables[2][(r >> 16) & 0xFF] ^ tables[1][(r >> 8) & 0xFF] ^ tables[0][r & 0xFF];
}

inline uint32_t feedTwoWords(uint32_t r, uint32_t first, uint32_t second)
{
    r ^= first;
    return tables[7][r >> 24] ^ tables[6][(r >> 16) & 0xFF] ^ tables[5][(r >> 8) & 0xFF] ^ tables[4][r & 0xFF]
        ^ tables[3][second >> 24] ^ tables[2][(second >> 16) & 0xFF] ^ tables[1][(second >> 8) & 0xFF]
        ^ tables[0][second & 0xFF];
}

inline uint32_t feedWordBitwise(uint32_t r, uint32_t word)
{
    r ^= word;
    for (int bit = 0; bit < 32; ++bit)
        r = (r & 0x80000000u) ? (r << 1) ^ polynomial : r << 1;
    return r;
}

} // namespace

uint32_t crc32(const uint8_t* data, std::size_t size, uint32_t seed)
{
    uint32_t r = preset;
    if (seed != 0)
        r = feedWord(r, seed);
    if (!data)
        return r;
    const uint8_t* p = data;
    std::size_t left = size;
    for (; left >= 8; p += 8, left -= 8)
        r = feedTwoWords(r, wordAt(p), wordAt(p + 4));
    if (left >= 4) {
        r = feedWord(r, wordAt(p));
        p += 4;
        left -= 4;
    }
    if (left > 0)
        r = feedWord(r, tailWord(p, left));
    return r;
}

uint32_t crc32Bitwise(const uint8_t* data, std::size_t size, uint32_t seed)
{
    uint32_t r = preset;
    if (seed != 0)
        r = feedWordBitwise(r, seed);
    if (!data)
        return r;
    std::size_t i = 0;
    for (; i + 4 <= size; i += 4)
        r = feedWordBitwise(r, wordAt(data + i));
    if (i < size)
        r = feedWordBitwise(r, tailWord(data + i, size - i));
    return r;
}

} // namespace KivoComms
