#include "KivoCommon/system/ImageRowValues.h"

#include "KivoCommon/PackedTimestamp.h"

#include <array>

namespace Kivo::ImageRowValues {

namespace {

bool isInteger(const QVariant& value)
{
    switch (int(value.type())) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

} // namespace

uint32_t unsignedOf(const QVariant& value)
{
    return isInteger(value) ? uint32_t(value.toULongLong()) : 0u;
}

int32_t signedOf(const QVariant& value)
{
    return int32_t(unsignedOf(value));
}

QByteArray bytesOf(const QVariant& value)
{
    return value.type() == QVariant::ByteArray ? value.toByteArray() : QByteArray();
}

QString textOf(const QVariant& value)
{
    if (value.type() == QVariant::String)
        return value.toString();
    if (value.type() == QVariant::ByteArray)
        return QString::fromUtf8(value.toByteArray());
    return QString();
}

Stamp stampFromBytes(const QByteArray& bytes)
{
    if (bytes.size() < kPackedTimestampSize)
        return {};
    std::array<quint8, kPackedTimestampSize> packed{};
    for (int i = 0; i < kPackedTimestampSize; ++i)
        packed[size_t(i)] = quint8(bytes.at(i));
    const TimestampParts parts = unpackTimestampParts(packed);
    return {parts.seconds, parts.milliseconds};
}

Stamp stampFromInteger(qint64 value)
{
    QByteArray bytes(kPackedTimestampSize, '\0');
    for (int i = 0; i < kPackedTimestampSize; ++i)
        bytes[i] = char(quint64(value) >> (8 * (kPackedTimestampSize - 1 - i)) & 0xFF);
    return stampFromBytes(bytes);
}

QByteArray stampBytes(uint32_t seconds, uint16_t milliseconds)
{
    const std::array<quint8, kPackedTimestampSize> packed = packTimestampParts(seconds, milliseconds);
    return QByteArray(reinterpret_cast<const char*>(packed.data()), kPackedTimestampSize);
}

} // namespace Kivo::ImageRowValues
