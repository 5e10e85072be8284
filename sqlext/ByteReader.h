#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace KivoSql {

// A read-only view of bytes that the view does not own: a QByteArray, an
// SQLite blob argument (whose pointer is null when it is empty) or a plain
// buffer. Value type, reentrant.
struct ByteSpan
{
    const uint8_t* data = nullptr;
    size_t size = 0;

    ByteSpan() = default;
    ByteSpan(const void* bytes, size_t length)
        : data(static_cast<const uint8_t*>(bytes))
        , size(bytes ? length : 0)
    {
    }
    ByteSpan(const QByteArray& bytes) // NOLINT: implicit on purpose
        : ByteSpan(bytes.constData(), static_cast<size_t>(bytes.size()))
    {
    }
};

// Bounds-checked big-endian cursor over a ByteSpan, shared by every decoder of
// outside bytes. A read that does not fit returns false and leaves the cursor
// where it was, so no decoder can read past the end. Value type, reentrant.
class ByteReader
{
public:
    explicit ByteReader(ByteSpan bytes)
        : m_bytes(bytes)
    {
    }

    size_t offset() const { return m_offset; }
    size_t remaining() const { return m_bytes.size - m_offset; }
    bool atEnd() const { return m_offset == m_bytes.size; }

    bool readU8(uint8_t& value)
    {
        if (remaining() < 1)
            return false;
        value = m_bytes.data[m_offset++];
        return true;
    }

    bool readU16(uint16_t& value)
    {
        if (remaining() < 2)
            return false;
        const uint8_t* p = m_bytes.data + m_offset;
        value = static_cast<uint16_t>((p[0] << 8) | p[1]);
        m_offset += 2;
        return true;
    }

    bool readU32(uint32_t& value)
    {
        if (remaining() < 4)
            return false;
        const uint8_t* p = m_bytes.data + m_offset;
        value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
        m_offset += 4;
        return true;
    }

    // The next length bytes as a span into the same buffer.
    bool readSpan(size_t length, ByteSpan& span)
    {
        if (remaining() < length)
            return false;
        span = ByteSpan(m_bytes.data ? m_bytes.data + m_offset : nullptr, length);
        m_offset += length;
        return true;
    }

    bool skip(size_t length)
    {
        if (remaining() < length)
            return false;
        m_offset += length;
        return true;
    }

private:
    ByteSpan m_bytes;
    size_t m_offset = 0;
};

// Big-endian appends for the encoders.
inline void appendU8(QByteArray& out, uint8_t value)
{
    out.append(static_cast<char>(value));
}

inline void appendU16(QByteArray& out, uint16_t value)
{
    out.append(static_cast<char>(value >> 8));
    out.append(static_cast<char>(value & 0xFF));
}

inline void appendU32(QByteArray& out, uint32_t value)
{
    out.append(static_cast<char>(value >> 24));
    out.append(static_cast<char>((value >> 16) & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
    out.append(static_cast<char>(value & 0xFF));
}

} // namespace KivoSql
