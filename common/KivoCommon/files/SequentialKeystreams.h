#pragma once

#include "KivoCommon/files/CodecKey.h"
#include "KivoCommon/files/WipedBuffer.h"

#include <cstdint>
#include <functional>

// Keystreams of pages about to be written, made ahead in lanes. SQLite
// writes a commit's pages in ascending order, each through its own call, so
// one page's keystream would be a serial chain; once writes run in sequence
// (page n after n - 1 under the same key), the nonces of the next pages are
// drawn now and their keystreams made together. A page that breaks the
// sequence, or another key or geometry, discards what was made ahead (its
// nonces are never used). The run grows from 4 to 16 pages while the
// sequence holds, so scattered writes waste little.
//
// Keystreams and nonces live in one buffer that is wiped when discarded and
// on destruction. Belongs to one PageCodec; not thread-safe.
class SequentialKeystreams
{
public:
    using NonceSource = std::function<void(uint8_t* out, int count)>;

    static constexpr int maxRun = 16;

    SequentialKeystreams() = default;
    SequentialKeystreams(const SequentialKeystreams&) = delete;
    SequentialKeystreams& operator=(const SequentialKeystreams&) = delete;

    // For page pageNumber under key (keyId tells keys apart): its nonce into
    // nonce (reserved bytes) and its keystream (pageSize - reserved bytes,
    // valid until the next call), or null when the caller is to encode the
    // page on its own.
    const uint8_t* next(const CodecKey& key, uint64_t keyId, uint32_t pageNumber, uint32_t pageSize, int reserved,
                        const NonceSource& drawNonce, uint8_t* nonce);

    void drop();

private:
    bool makeRun(const CodecKey& key, uint32_t firstPage, int count, const NonceSource& drawNonce);
    uint8_t* keystreamAt(int index) const;
    uint8_t* nonceAt(int index) const;

    WipedBuffer m_buffer; // maxRun keystreams (staggered), then maxRun nonces
    uint32_t m_pageSize = 0;
    int m_reserved = 0;
    uint64_t m_keyId = 0;
    int m_count = 0; // pages made ahead in the buffer
    int m_used = 0;
    uint32_t m_last = 0; // the page of the previous call
    int m_nextRun = 4;
};
