/*
 * Turns database pages into their stored form and back by XORing them with a keystream made from
 * key, page number and nonce, so one transform serves both directions. Decoding works in place;
 * encoding under a key builds a copy in m_work, whose front holds the keystream and whose back
 * holds the copy. The nonce must stand in the destination's tail before transform runs, which
 * tries the lanes first and falls back to the CodecKey keystream. A re-key is beginRekey, page
 * writes, then commitRekey or abortRekey.
 */
#include "KivoCommon/files/PageCodec.h"

#include "KivoCommon/files/PageKeystreamLanes.h"

#include <cryptopp/misc.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

void xorBuffers(uint8_t* destination, const uint8_t* source, const uint8_t* keystream, uint32_t length)
{
    // Source and destination may be the same buffer, since each word is loaded before it is
    // stored. With 4084 bytes the word loop covers 4080 in 510 turns and the byte loop the last 4.
    uint32_t i = 0;
    // Machine words where the compiler can use them; memcpy keeps it alignment-safe.
    for (; i + 8 <= length; i += 8) {
        uint64_t a;
        uint64_t b;
        std::memcpy(&a, source + i, 8);
        std::memcpy(&b, keystream + i, 8);
        a ^= b;
        std::memcpy(destination + i, &a, 8);
    }
    for (; i < length; ++i)
        destination[i] = uint8_t(source[i] ^ keystream[i]);
}

// Unique across codecs, so a codec made where an old one lived never
// matches what was decoded under the old one.
uint64_t nextKeyGeneration()
{
    // Atomic because codecs of different connections may be made or keyed on different threads.
    // The first value handed out is 1, so 0 never names a key state.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void sqliteRandomness(uint8_t* out, int count)
{
    sqlite3_randomness(count, out);
}

} // namespace

PageCodec::PageCodec()
    : m_keyGeneration(nextKeyGeneration())
    , m_nonceSource(sqliteRandomness)
{
}

PageCodec::~PageCodec() = default;

void PageCodec::setKey(const void* key, int length)
{
    m_keyGeneration = nextKeyGeneration();
    m_writeKey.set(key, length);
    m_readKey = m_writeKey;
}

void PageCodec::setGeometry(uint32_t pageSize, int reserved)
{
    m_pageSize = pageSize;
    m_reserved = std::min(reserved, int(pageSize));
}

bool PageCodec::writesAllowed() const
{
    // The key test comes first because the cipher matters only with a key. Without geometry the
    // reserve is not known yet, so an AES key may write; once it is known, R = 8 refuses and R =
    // 12 allows.
    if (!m_writeKey.hasKey())
        return true;
    if (m_writeKey.cipher() == CodecKey::Cipher::Rc4)
        return false;
    return !hasGeometry() || m_reserved >= minimumWrittenNonce;
}

bool PageCodec::ensureBuffers()
{
    if (m_allocationFailed)
        return false;
    // Two page-sized areas with 4 spare bytes each: at P = 4096 the buffer has 8200 bytes, with
    // the keystream at 0 and the encoded copy at 4100.
    if (!m_work.grow(2 * size_t(m_pageSize) + 8)) {
        m_allocationFailed = true; // for the codec's whole life
        return false;
    }
    return true;
}

bool PageCodec::transformInLanes(const CodecKey& key, const uint8_t* const* sources, uint32_t firstPage, int count,
                                 uint8_t* const* destinations)
{
    if (!PageKeystreamLanes::active() || key.cipher() == CodecKey::Cipher::Rc4)
        return false;
    const uint32_t usable = usableSize();
    uint8_t ivs[maxLanePages][CodecKey::aesIvLength];
    PageKeystreamLanes::Page pages[maxLanePages];
    uint8_t header[8];
    for (int i = 0; i < count; ++i) {
        // The nonce is already in the destination's tail.
        PageKeystreamLanes::aesIv(firstPage + uint32_t(i), destinations[i] + usable, m_reserved, ivs[i]);
        pages[i] = {ivs[i], sources[i], destinations[i]};
    }
    const bool headerPage = firstPage == 1 && usable >= 24;
    // Saved before the lanes run because, when decoding in place, apply overwrites the source.
    if (headerPage)
        std::memcpy(header, sources[0] + 16, sizeof header);
    const bool done = PageKeystreamLanes::apply(key, pages, count, usable);
    if (done && headerPage)
        std::memcpy(destinations[0] + 16, header, sizeof header); // P and R stay in clear
    CryptoPP::SecureWipeBuffer(&ivs[0][0], sizeof ivs);
    return done;
}

void PageCodec::transform(const CodecKey& key, const uint8_t* source, uint32_t pageNumber, uint8_t* destination)
{
    // One pass, keystream straight into the destination, where the processor allows.
    if (transformInLanes(key, &source, pageNumber, 1, &destination))
        return;
    // The nonce is already in the destination's tail: the stored one when
    // decoding in place, a fresh one when encoding a copy.
    const uint32_t usable = usableSize();
    const uint8_t* nonce = destination + usable;
    uint8_t* keystream = m_work.data();

    uint8_t iv[4 + 256] = {};
    // Page 258 gives 2, 1, 0, 0. PageKeystreamLanes::aesIv builds the same AES bytes, and the two
    // must stay alike or a page encoded on one path would not decode on the other.
    iv[0] = uint8_t(pageNumber);
    iv[1] = uint8_t(pageNumber >> 8);
    iv[2] = uint8_t(pageNumber >> 16);
    iv[3] = uint8_t(pageNumber >> 24);
    if (key.cipher() == CodecKey::Cipher::Rc4) {
        std::memcpy(iv + 4, nonce, size_t(m_reserved));
        key.keystream(iv, m_reserved + 4, keystream, usable);
    } else {
        std::memcpy(iv + 4, nonce, size_t(std::min(m_reserved, 12)));
        key.keystream(iv, CodecKey::aesIvLength, keystream, usable);
    }

    xorBuffers(destination, source, keystream, usable);
    if (pageNumber == 1 && usable >= 24) {
        // The header fields P and R stay in clear: XOR the keystream once more.
        for (int i = 16; i < 24; ++i)
            destination[i] = uint8_t(destination[i] ^ keystream[i]);
    }
    CryptoPP::SecureWipeBuffer(iv, sizeof iv);
}

const CodecKey& PageCodec::decodeKeyFor(uint32_t pageNumber) const
{
    if (m_rekeying && pageNumber < m_writtenUnderWriteKey.size() && m_writtenUnderWriteKey[pageNumber])
        return m_writeKey;
    return m_readKey;
}

bool PageCodec::decodeWith(const CodecKey& key, uint8_t* page, uint32_t pageNumber)
{
    if (!key.hasKey() || !hasGeometry())
        return true;
    if (!ensureBuffers())
        return false;
    transform(key, page, pageNumber, page);
    return true;
}

bool PageCodec::decode(uint8_t* page, uint32_t pageNumber)
{
    return decodeWith(decodeKeyFor(pageNumber), page, pageNumber);
}

bool PageCodec::decodePages(uint8_t* const* pages, uint32_t firstPage, int count)
{
    const CodecKey& key = m_readKey;
    if (!key.hasKey() || !hasGeometry() || count <= 0)
        return true;
    if (!ensureBuffers())
        return false;
    int done = 0;
    // While a re-key runs, pages differ in their key: one at a time.
    while (!m_rekeying && done < count) {
        // Forty pages go as 16, 16 and 8. The loop below starts at done because a second transform
        // of a decoded page would XOR the keystream back in.
        const int n = std::min(count - done, maxLanePages);
        if (!transformInLanes(key, pages + done, firstPage + uint32_t(done), n, pages + done))
            break;
        done += n;
    }
    for (int i = done; i < count; ++i) {
        if (!decode(pages[i], firstPage + uint32_t(i)))
            return false;
    }
    return true;
}

bool PageCodec::decodeJournal(uint8_t* page, uint32_t pageNumber)
{
    return decodeWith(m_readKey, page, pageNumber);
}

const uint8_t* PageCodec::encodeCopy(const CodecKey& key, const uint8_t* page, uint32_t pageNumber)
{
    if (!key.hasKey() || !hasGeometry())
        return page;
    if (!ensureBuffers())
        return nullptr;
    uint8_t* copy = m_work.data() + m_pageSize + 4;
    const uint32_t usable = usableSize();
    uint8_t* nonce = copy + usable;
    // Both keys write (file, journal): the generation tells them apart too.
    const uint64_t keyId = m_keyGeneration * 2 + (&key == &m_writeKey ? 1 : 0);
    // This branch draws no nonce itself and relies on next to have put the matching one into the
    // copy's tail. Null falls through to a fresh nonce and the ordinary transform.
    if (const uint8_t* keystream =
            m_writeAhead.next(key, keyId, pageNumber, m_pageSize, m_reserved, m_nonceSource, nonce)) {
        xorBuffers(copy, page, keystream, usable);
        if (pageNumber == 1 && usable >= 24)
            std::memcpy(copy + 16, page + 16, 8); // P and R stay in clear
        return copy;
    }
    if (m_reserved > 0)
        m_nonceSource(nonce, m_reserved);
    transform(key, page, pageNumber, copy);
    return copy;
}

const uint8_t* PageCodec::encodeForFile(const uint8_t* page, uint32_t pageNumber)
{
    const uint8_t* encoded = encodeCopy(m_writeKey, page, pageNumber);
    if (encoded && m_rekeying) {
        // Indexed by the page number itself, so page 7 needs 8 entries.
        if (m_writtenUnderWriteKey.size() <= pageNumber)
            m_writtenUnderWriteKey.resize(size_t(pageNumber) + 1, false);
        m_writtenUnderWriteKey[pageNumber] = true;
    }
    return encoded;
}

const uint8_t* PageCodec::encodeForJournal(const uint8_t* page, uint32_t pageNumber)
{
    // The read key, because journalled pages are restored after an abort or a crash, when the old
    // key is the one in force again.
    return encodeCopy(m_readKey, page, pageNumber);
}

void PageCodec::encodeWithNonce(const CodecKey& key, const uint8_t* page, uint32_t pageNumber, const uint8_t* nonce,
                                uint8_t* out)
{
    if (!key.hasKey() || !hasGeometry() || !ensureBuffers()) {
        std::memcpy(out, page, m_pageSize);
        return;
    }
    std::memcpy(out, page, usableSize());
    std::memcpy(out + usableSize(), nonce, size_t(m_reserved));
    transform(key, out, pageNumber, out);
}

void PageCodec::beginRekey(const void* key, int length)
{
    // The new generation changes the key id given to m_writeAhead, so it differs from the id used
    // with the old write key. The read key stays as it was, so pages not yet rewritten and the
    // journal can still be read.
    m_keyGeneration = nextKeyGeneration();
    m_writeKey.set(key, length);
    m_writtenUnderWriteKey.clear();
    m_rekeying = true;
}

void PageCodec::commitRekey()
{
    m_keyGeneration = nextKeyGeneration();
    // Belongs after the last page has been rewritten: from here every page is decoded with the new
    // key, and one left under the old key would come out as noise.
    m_readKey = m_writeKey;
    m_writtenUnderWriteKey.clear();
    m_rekeying = false;
}

void PageCodec::abortRekey()
{
    m_keyGeneration = nextKeyGeneration();
    // With both keys the old one again, pages already written under the new key are readable only
    // once the journal has restored them.
    m_writeKey = m_readKey;
    m_writtenUnderWriteKey.clear();
    m_rekeying = false;
}
