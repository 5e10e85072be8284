/*
 * Hands out keystreams for pages written in ascending order, making them in runs ahead of need.
 * next() answers null for the first page of a sequence and from the second on takes entries from
 * the current run, calling makeRun() when it is used up. Starting at page 10, page 11 makes 11 to
 * 14, page 15 makes 15 to 22, and later runs have 16.
 */
#include "KivoCommon/files/SequentialKeystreams.h"

#include "KivoCommon/files/PageKeystreamLanes.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <cstring>

uint8_t* SequentialKeystreams::keystreamAt(int index) const
{
    // The second eight a little further on, so all sixteen run side by side.
    const size_t stagger = index >= maxRun / 2 ? PageKeystreamLanes::setStagger : 0;
    return m_buffer.data() + size_t(index) * m_pageSize + stagger;
}

uint8_t* SequentialKeystreams::nonceAt(int index) const
{
    // Past the room for all sixteen keystreams, so the place does not depend on the run's length.
    return m_buffer.data() + size_t(maxRun) * m_pageSize + PageKeystreamLanes::setStagger
        + size_t(index) * size_t(m_reserved);
}

void SequentialKeystreams::drop()
{
    if (m_count > 0) {
        CryptoPP::SecureWipeBuffer(m_buffer.data(), size_t(keystreamAt(m_count - 1) - m_buffer.data()) + m_pageSize);
        CryptoPP::SecureWipeBuffer(nonceAt(0), size_t(maxRun) * size_t(m_reserved));
    }
    m_count = 0;
    m_used = 0;
}

const uint8_t* SequentialKeystreams::next(const CodecKey& key, uint64_t keyId, uint32_t pageNumber, uint32_t pageSize,
                                          int reserved, const NonceSource& drawNonce, uint8_t* nonce)
{
    const bool sameStream = keyId == m_keyId && pageSize == m_pageSize && reserved == m_reserved;
    const bool inSequence = sameStream && m_last != 0 && pageNumber == m_last + 1;
    m_last = pageNumber;
    if (!inSequence) {
        // Must precede the new sizes: drop() finds what to wipe through the old m_pageSize and
        // m_reserved.
        drop();
        m_keyId = keyId;
        m_pageSize = pageSize;
        m_reserved = reserved;
        m_nextRun = 4;
        return nullptr;
    }
    if (m_used >= m_count) {
        drop();
        const int count = m_nextRun;
        m_nextRun = std::min(maxRun, m_nextRun * 2);
        if (!makeRun(key, pageNumber, count, drawNonce))
            return nullptr;
    }
    const int index = m_used++;
    std::memcpy(nonce, nonceAt(index), size_t(reserved));
    return keystreamAt(index);
}

bool SequentialKeystreams::makeRun(const CodecKey& key, uint32_t firstPage, int count, const NonceSource& drawNonce)
{
    if (!PageKeystreamLanes::active() || !key.hasKey() || key.cipher() == CodecKey::Cipher::Rc4)
        return false;
    const size_t needed = size_t(maxRun) * (m_pageSize + size_t(m_reserved)) + PageKeystreamLanes::setStagger;
    if (!m_buffer.grow(needed))
        return false;
    // The reserved tail of a page gets no keystream.
    const uint32_t usable = m_pageSize - uint32_t(m_reserved);
    if (m_reserved > 0)
        drawNonce(nonceAt(0), count * m_reserved);
    uint8_t ivs[maxRun][CodecKey::aesIvLength];
    PageKeystreamLanes::Page pages[maxRun];
    for (int i = 0; i < count; ++i) {
        uint8_t* stream = keystreamAt(i);
        std::memset(stream, 0, usable); // zero XOR keystream is the keystream
        PageKeystreamLanes::aesIv(firstPage + uint32_t(i), nonceAt(i), m_reserved, ivs[i]);
        pages[i] = {ivs[i], stream, stream};
    }
    // Source and destination are the same zeroed memory, so each keystream is left in its slot.
    const bool made = PageKeystreamLanes::apply(key, pages, count, usable);
    CryptoPP::SecureWipeBuffer(&ivs[0][0], sizeof ivs);
    if (!made)
        return false;
    // Set only on success; after a failure the count stays 0 and next() returns null.
    m_count = count;
    m_used = 0;
    return true;
}
