#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A heap byte buffer for keys, keystreams and decoded pages: whatever it held
// is wiped before the memory goes back, when it grows and on destruction.
// Not thread-safe; belongs to its owner.
class WipedBuffer
{
public:
    WipedBuffer() = default;
    ~WipedBuffer();
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;

    // At least size bytes: a smaller buffer is wiped and replaced, its
    // contents not kept. False, and nothing held, when memory runs out.
    bool grow(size_t size);
    // Overwrites the whole buffer, if any.
    void wipe();

    uint8_t* data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    std::unique_ptr<uint8_t[]> m_data;
    size_t m_size = 0;
};
