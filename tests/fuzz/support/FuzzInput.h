#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace KivoFuzz {

// Reads a fuzz input from the front: past its end every byte reads as 0 and
// every length as what is left, so a cut input still decodes.
struct FuzzInput
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    bool atEnd() const { return at >= size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    // Eight bytes, little-endian.
    uint64_t word()
    {
        uint64_t value = 0;
        for (int i = 0; i < 8; ++i)
            value |= uint64_t(byte()) << (8 * i);
        return value;
    }
    // A length byte, then at most that many bytes.
    QByteArray bytes()
    {
        const size_t wanted = byte(); // before the rest is measured
        const size_t length = std::min<size_t>(wanted, size - std::min(at, size));
        const QByteArray taken(reinterpret_cast<const char*>(data + std::min(at, size)), int(length));
        at += length;
        return taken;
    }
};

} // namespace KivoFuzz
