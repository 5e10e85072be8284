/*
 * Checks the readers that take a 16-bit or 32-bit big-endian number from the front of a byte
 * sequence and return an empty optional when it is too short.
 */
#include "KivoCommon/BigEndianNumbers.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// Taking uint8_t lets values such as 0xFF be listed without a narrowing error where char is
// signed.
QByteArray bytes(std::initializer_list<uint8_t> values)
{
    QByteArray out;
    for (uint8_t value : values)
        out.append(char(value));
    return out;
}

} // namespace

TEST(BigEndianNumbers, ReadTheLeadingNumberOrRefuseShortInput)
{
    // The two widths are judged separately: three bytes still give the 16-bit 0x1234, but no
    // 32-bit number.
    const struct
    {
        const char* name;
        QByteArray input;
        std::optional<uint16_t> u16;
        std::optional<uint32_t> u32;
    } cases[] = {
        {"exact", bytes({0x12, 0x34, 0x56, 0x78}), 0x1234, 0x12345678u},
        {"longer: the rest is ignored", bytes({0xFF, 0xFE, 0x00, 0x01, 0x99}), 0xFFFE, 0xFFFE0001u},
        {"high bit stays unsigned", bytes({0x80, 0x00, 0x00, 0x00}), 0x8000, 0x80000000u},
        {"three bytes", bytes({0x12, 0x34, 0x56}), 0x1234, std::nullopt},
        {"one byte", bytes({0x12}), std::nullopt, std::nullopt},
        {"empty", QByteArray(), std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readBigEndianUInt16(c.input), c.u16);
        EXPECT_EQ(readBigEndianUInt32(c.input), c.u32);
    }
}

TEST(BigEndianNumbers, ShortBufferIsNeverReadPast)
{
    // Four readable bytes, but the span says three: the read must stop at the
    // span, not at what happens to lie behind it.
    const uint8_t buffer[] = {0x12, 0x34, 0x56, 0x78};
    EXPECT_FALSE(readBigEndianUInt32(KivoSql::ByteSpan(buffer, 3)).has_value());
    // Reading starts at the span's first byte, so 0x56 and 0x78 give 0x5678.
    EXPECT_EQ(readBigEndianUInt16(KivoSql::ByteSpan(buffer + 2, 2)), uint16_t(0x5678));
    // A null pointer is refused although the length claims two bytes.
    EXPECT_FALSE(readBigEndianUInt16(KivoSql::ByteSpan(nullptr, 2)).has_value());
}
