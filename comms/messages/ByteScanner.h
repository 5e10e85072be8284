#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

// A bounds-checked reader over bytes that came from outside (a chair, a file).
// Multi-byte reads are big-endian unless the name says otherwise. Every read
// checks the remaining length before it touches a byte; a read that would run
// past the end throws UnexpectedEOF and leaves the cursor where it was.
// Decoders catch UnexpectedEOF and turn it into their own failure status, so
// nothing leaves a decoder as an exception.
//
// The scanner does not own the bytes: they must outlive it.
// Value type; reentrant (one scanner per thread).
class ByteScanner
{
public:
    // Thrown by a read past the end of the buffer. Carries no text.
    class UnexpectedEOF : public std::exception
    {
    public:
        UnexpectedEOF() = default;
        UnexpectedEOF(const UnexpectedEOF&) = default;
        UnexpectedEOF& operator=(const UnexpectedEOF&) = default;
    };

    ByteScanner(const uint8_t* data, std::size_t size);
    explicit ByteScanner(const std::vector<uint8_t>& bytes);

    std::size_t size() const { return m_size; }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_size - m_position; }
    bool atEnd() const { return m_position == m_size; }
    // True when at least count bytes are left.
    bool has(std::size_t count) const { return count <= remaining(); }

    uint8_t readUInt8();
    uint16_t readUInt16();
    uint32_t readUInt32();
    int32_t readInt32();
    // Bytes 0..3 least significant first.
    uint32_t readUInt32LittleEndian();
    std::vector<uint8_t> readBytes(std::size_t count);
    // Everything from the cursor to the end (possibly nothing).
    std::vector<uint8_t> readRest();
    // A scanner over the next count bytes; this one moves past them.
    ByteScanner readScanner(std::size_t count);
    void skip(std::size_t count);
    // The byte at cursor + offset, without moving.
    uint8_t peekUInt8(std::size_t offset = 0) const;

private:
    // The cursor, after checking that count bytes are readable there.
    const uint8_t* require(std::size_t count) const;

    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};
