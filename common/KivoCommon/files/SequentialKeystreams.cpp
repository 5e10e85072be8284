#include "KivoCommon/files/SequentialKeystreams.h"

#include "KivoCommon/files/PageKeystreamLanes.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <cstring>
#include <new>

SequentialKeystreams::~SequentialKeystreams()
{
    if (m_buffer)
        CryptoPP::SecureWipeBuffer(m_buffer.get(), m_bufferSize);
}

void SequentialKeystreams::drop()
{
    if (m_count > 0) {
        CryptoPP::SecureWipeBuffer(m_buffer.get(), size_t(m_count) * m_pageSize);
        CryptoPP::SecureWipeBuffer(m_buffer.get() + size_t(maxRun) * m_pageSize, size_t(maxRun) * size_t(m_reserved));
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
    const uint8_t* nonces = m_buffer.get() + size_t(maxRun) * pageSize;
    std::memcpy(nonce, nonces + size_t(index) * size_t(reserved), size_t(reserved));
    return m_buffer.get() + size_t(index) * pageSize;
}

bool SequentialKeystreams::makeRun(const CodecKey& key, uint32_t firstPage, int count, const NonceSource& drawNonce)
{
    if (!PageKeystreamLanes::active() || !key.hasKey() || key.cipher() == CodecKey::Cipher::Rc4)
        return false;
    const size_t needed = size_t(maxRun) * (m_pageSize + size_t(m_reserved));
    if (m_bufferSize < needed) {
        if (m_buffer)
            CryptoPP::SecureWipeBuffer(m_buffer.get(), m_bufferSize);
        m_buffer.reset(new (std::nothrow) uint8_t[needed]);
        m_bufferSize = m_buffer ? needed : 0;
        if (!m_buffer)
            return false;
    }
    const uint32_t usable = m_pageSize - uint32_t(m_reserved);
    uint8_t* nonces = m_buffer.get() + size_t(maxRun) * m_pageSize;
    if (m_reserved > 0)
        drawNonce(nonces, count * m_reserved);
    uint8_t ivs[maxRun][CodecKey::aesIvLength];
    PageKeystreamLanes::Page pages[maxRun];
    for (int i = 0; i < count; ++i) {
        uint8_t* stream = m_buffer.get() + size_t(i) * m_pageSize;
        std::memset(stream, 0, usable); // zero XOR keystream is the keystream
        PageKeystreamLanes::aesIv(firstPage + uint32_t(i), nonces + size_t(i) * size_t(m_reserved), m_reserved,
                                  ivs[i]);
        pages[i] = {ivs[i], stream, stream};
    }
    const bool made = PageKeystreamLanes::apply(key, pages, count, usable);
    CryptoPP::SecureWipeBuffer(&ivs[0][0], sizeof ivs);
    if (!made)
        return false;
    m_count = count;
    m_used = 0;
    return true;
}
