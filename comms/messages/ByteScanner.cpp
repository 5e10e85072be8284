#include "comms/messages/ByteScanner.h"

#include "KivoCommon/ByteOrder.h"

ByteScanner::ByteScanner(const uint8_t* data, std::size_t size)
    : m_data(size ? data : nullptr)
    , m_size(data ? size : 0)
{
}

ByteScanner::ByteScanner(const std::vector<uint8_t>& bytes)
    : ByteScanner(bytes.data(), bytes.size())
{
}

const uint8_t* ByteScanner::require(std::size_t count) const
{
    if (!has(count))
        throw UnexpectedEOF();
    return m_data + m_position;
}

uint8_t ByteScanner::readUInt8()
{
    const uint8_t value = *require(1);
    m_position += 1;
    return value;
}

uint16_t ByteScanner::readUInt16()
{
    const uint16_t value = readBigEndian16(require(2));
    m_position += 2;
    return value;
}

uint32_t ByteScanner::readUInt32()
{
    const uint32_t value = readBigEndian32(require(4));
    m_position += 4;
    return value;
}

int32_t ByteScanner::readInt32()
{
    return static_cast<int32_t>(readUInt32());
}

uint32_t ByteScanner::readUInt32LittleEndian()
{
    const uint8_t* p = require(4);
    m_position += 4;
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

std::vector<uint8_t> ByteScanner::readBytes(std::size_t count)
{
    const uint8_t* p = require(count);
    m_position += count;
    return count ? std::vector<uint8_t>(p, p + count) : std::vector<uint8_t>();
}

std::vector<uint8_t> ByteScanner::readRest()
{
    return readBytes(remaining());
}

ByteScanner ByteScanner::readScanner(std::size_t count)
{
    const uint8_t* p = require(count);
    m_position += count;
    return ByteScanner(p, count);
}

void ByteScanner::skip(std::size_t count)
{
    require(count);
    m_position += count;
}

uint8_t ByteScanner::peekUInt8(std::size_t offset) const
{
    if (offset >= remaining())
        throw UnexpectedEOF();
    return m_data[m_position + offset];
}
