#include "KivoCommon/BigEndianNumbers.h"

std::optional<uint16_t> readBigEndianUInt16(KivoSql::ByteSpan bytes)
{
    KivoSql::ByteReader reader(bytes);
    uint16_t value = 0;
    if (!reader.readU16(value))
        return std::nullopt;
    return value;
}

std::optional<uint32_t> readBigEndianUInt32(KivoSql::ByteSpan bytes)
{
    KivoSql::ByteReader reader(bytes);
    uint32_t value = 0;
    if (!reader.readU32(value))
        return std::nullopt;
    return value;
}
