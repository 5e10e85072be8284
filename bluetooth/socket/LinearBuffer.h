#pragma once

#include <cstddef>
#include <memory>

namespace KivoBluetooth {

// A growable byte buffer read from the front. Room starts at 16384 bytes and
// doubles as needed; every append first moves the unread bytes to the start,
// and the block never shrinks, so a steady stream allocates nothing per chunk.
// Not thread-safe: its owner guards it.
class LinearBuffer
{
public:
    static constexpr std::size_t InitialCapacity = 16384;

    void append(const char* data, std::size_t size);
    // Copies up to size bytes from the front into destination and drops them;
    // returns the count.
    std::size_t read(char* destination, std::size_t size);
    void clear();

    std::size_t size() const { return m_unread; }
    bool isEmpty() const { return m_unread == 0; }
    std::size_t capacity() const { return m_capacity; }
    // Whether the unread bytes hold c.
    bool contains(char c) const;

private:
    std::unique_ptr<char[]> m_block;
    std::size_t m_capacity = 0;
    char* m_first = nullptr; // first unread byte
    std::size_t m_unread = 0;
};

} // namespace KivoBluetooth
