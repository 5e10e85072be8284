#pragma once

#include "KivoCommon/files/CodecKey.h"
#include "KivoCommon/files/SequentialKeystreams.h"
#include "KivoCommon/files/WipedBuffer.h"

#include <cstdint>
#include <functional>
#include <vector>

// The page transform of an encrypted database file. One codec belongs to one
// database file of one connection.
//
// On-disk page n (counted from 1), page size P, reserved bytes R (file
// header byte 20), usable size U = P - R:
//
//   offset    size  content
//   0         U     page content XOR keystream(n, nonce)
//   U         R     nonce: R random bytes, drawn afresh at every write, in clear
//
// Page 1 also keeps bytes 16..23 (page size, format versions, R, payload
// fractions) in clear, so P and R can be read before any page is decoded;
// its bytes 0..15 (the format text) are encrypted like the rest.
//
// IV of page n for AES (16 bytes): n as uint32 little-endian, then the first
// 12 nonce bytes, zero-padded when R < 12 (R = 0: twelve zero bytes). The
// keystream is output feedback: block 0 = E(IV), block k = E(block k-1),
// ceil(U/16) blocks. For RC4 the IV is R + 4 bytes: n (little-endian) and the
// R nonce bytes, unpadded.
//
// Rollback-journal page images carry the same transform with the read key.
// The read key differs from the write key only while a re-key runs; pages
// written under the write key meanwhile are remembered so they decode again.
//
// Write policy: this program never writes RC4 pages, nor pages whose nonce is
// shorter than 12 bytes (R < 12); such files are read only. A codec without a
// key passes pages through and may write.
//
// AES keystreams run in lanes (PageKeystreamLanes) where the processor has
// the instructions, several pages at once when decoding a run read ahead or
// writing pages in sequence (SequentialKeystreams); the CodecKey path is the
// fallback. Both give the same bytes.
//
// Not thread-safe: its page cache calls it under the connection's locking.
class PageCodec
{
public:
    // Fills count nonce bytes; by default SQLite's own random source.
    using NonceSource = std::function<void(uint8_t* out, int count)>;

    static constexpr int minimumWrittenNonce = 12;
    static constexpr int maxLanePages = 16;

    PageCodec();
    ~PageCodec();
    PageCodec(const PageCodec&) = delete;
    PageCodec& operator=(const PageCodec&) = delete;

    CodecKey& writeKey() { return m_writeKey; }
    const CodecKey& writeKey() const { return m_writeKey; }
    CodecKey& readKey() { return m_readKey; }
    const CodecKey& readKey() const { return m_readKey; }
    // Both keys from one key string.
    void setKey(const void* key, int length);

    // Page size and reserved bytes as the file defines them.
    void setGeometry(uint32_t pageSize, int reserved);
    bool hasGeometry() const { return m_pageSize != 0; }
    uint32_t pageSize() const { return m_pageSize; }
    int reserved() const { return m_reserved; }
    uint32_t usableSize() const { return m_pageSize - uint32_t(m_reserved); }

    // Whether encoded pages may be written for the database file under the
    // write key with the current geometry.
    bool writesAllowed() const;
    bool transformsPages() const { return m_readKey.hasKey() || m_writeKey.hasKey(); }

    // Decodes a page read from the file, in place (the tail keeps the nonce).
    // False only when the work buffer cannot be had.
    bool decode(uint8_t* page, uint32_t pageNumber);
    // count consecutive pages of the file (firstPage, firstPage + 1, ...),
    // each decoded in place, in lanes where the processor allows.
    bool decodePages(uint8_t* const* pages, uint32_t firstPage, int count);
    // The same for a rollback-journal image, always under the read key.
    bool decodeJournal(uint8_t* page, uint32_t pageNumber);
    // An encoded copy with a fresh nonce, for the database file (write key)
    // or the rollback journal (read key). Valid until the next call; null
    // when the work buffer cannot be had.
    const uint8_t* encodeForFile(const uint8_t* page, uint32_t pageNumber);
    const uint8_t* encodeForJournal(const uint8_t* page, uint32_t pageNumber);

    // The transform with a given nonce (R bytes) into out; what the known-answer
    // checks compare. Works on the codec's geometry, key as given.
    void encodeWithNonce(const CodecKey& key, const uint8_t* page, uint32_t pageNumber, const uint8_t* nonce,
                         uint8_t* out);

    // Re-key: the write key takes the new key; pages written from now on are
    // remembered until commitRekey (read key = write key) or abortRekey
    // (write key = read key).
    void beginRekey(const void* key, int length);
    void commitRekey();
    void abortRekey();
    bool rekeying() const { return m_rekeying; }
    // Changes whenever either key may have changed, and differs between
    // codecs: pages decoded under one value are only current while it stays.
    uint64_t keyGeneration() const { return m_keyGeneration; }

    void setNonceSource(NonceSource source) { m_nonceSource = std::move(source); }
    void drawNonce(uint8_t* out, int count) { m_nonceSource(out, count); }

private:
    bool ensureBuffers();
    const CodecKey& decodeKeyFor(uint32_t pageNumber) const;
    bool decodeWith(const CodecKey& key, uint8_t* page, uint32_t pageNumber);
    void transform(const CodecKey& key, const uint8_t* source, uint32_t pageNumber, uint8_t* destination);
    // Up to maxLanePages consecutive pages at once (PageKeystreamLanes);
    // false, nothing done, when the lanes cannot take them.
    bool transformInLanes(const CodecKey& key, const uint8_t* const* sources, uint32_t firstPage, int count,
                          uint8_t* const* destinations);
    const uint8_t* encodeCopy(const CodecKey& key, const uint8_t* page, uint32_t pageNumber);

    CodecKey m_writeKey;
    CodecKey m_readKey;
    uint32_t m_pageSize = 0;
    int m_reserved = 0;
    bool m_allocationFailed = false;
    bool m_rekeying = false;
    uint64_t m_keyGeneration = 0;
    // Keystream (P + 4) and encoded copy (P + 4), allocated on the first transform.
    WipedBuffer m_work;
    std::vector<bool> m_writtenUnderWriteKey;
    SequentialKeystreams m_writeAhead; // keystreams of pages written in sequence
    NonceSource m_nonceSource;
};
