/*
 * Keeps the unread bytes as one run starting at m_first. read() moves that start forward, and
 * append() packs the run back to the front of the block before adding.
 */
#include "bluetooth/socket/LinearBuffer.h"

#include <algorithm>
#include <cstring>

namespace KivoBluetooth {

void LinearBuffer::append(const char* data, std::size_t size)
{
    const std::size_t required = m_unread + size;
    std::size_t capacity = std::max(m_capacity, InitialCapacity);
    // With 30000 bytes unread and 10000 more, 40000 are required, so the capacity goes from 32768
    // to 65536.
    while (capacity < required)
        capacity *= 2;
    if (capacity > m_capacity) {
        auto block = std::make_unique<char[]>(capacity);
        if (m_unread > 0)
            std::memcpy(block.get(), m_first, m_unread);
        // The old block is freed only here, because m_first still points into it during the copy.
        m_block = std::move(block);
        m_capacity = capacity;
    } else if (m_unread > 0 && m_first != m_block.get()) {
        // The source and the target may overlap, so memcpy would not do.
        std::memmove(m_block.get(), m_first, m_unread);
    }
    m_first = m_block.get();
    if (size > 0)
        std::memcpy(m_first + m_unread, data, size);
    m_unread = required;
}

std::size_t LinearBuffer::read(char* destination, std::size_t size)
{
    const std::size_t count = std::min(size, m_unread);
    if (count == 0)
        return 0;
    std::memcpy(destination, m_first, count);
    m_first += count;
    m_unread -= count;
    return count;
}

void LinearBuffer::clear()
{
    m_first = m_block.get();
    m_unread = 0;
}

bool LinearBuffer::contains(char c) const
{
    return m_unread > 0 && std::memchr(m_first, c, m_unread) != nullptr;
}

} // namespace KivoBluetooth
