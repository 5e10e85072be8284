/*
 * Turns a key string into the bytes and the schedule that generate a page's keystream. set()
 * clears the old key, picks the cipher from the prefix, fills the key bytes by repeating, cutting
 * or stretching the rest, and ends with the AES schedule. keystream() then hands the page's IV to
 * the RC4 or the AES generator, both of which only read the object. Copies carry the key bytes and
 * expand the schedule anew, so m_aes has to be rebuilt whenever the bytes or the cipher change.
 */
#include "KivoCommon/files/CodecKey.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <cstring>

namespace {

// The length is tested first, so memcmp does not read past a key shorter than the prefix.
bool startsWith(const uint8_t* key, int length, const char* prefix, int prefixLength)
{
    return length > prefixLength && std::memcmp(key, prefix, size_t(prefixLength)) == 0;
}

} // namespace

CodecKey::CodecKey()
    : m_keyText(maxPrefixLength + maxKeyBytes)
{
    // SecByteBlock does not initialise its memory; this zeroes all 7 + 256 = 263 bytes.
    CryptoPP::SecureWipeBuffer(m_keyText.data(), m_keyText.size());
}

CodecKey::CodecKey(const CodecKey& other)
    : m_keyText(other.m_keyText)
    , m_keyLength(other.m_keyLength)
    , m_noKey(other.m_noKey)
    , m_cipher(other.m_cipher)
    , m_prefixLength(other.m_prefixLength)
{
    expandSchedule();
}

CodecKey& CodecKey::operator=(const CodecKey& other)
{
    if (this != &other) {
        m_keyText = other.m_keyText;
        m_keyLength = other.m_keyLength;
        m_noKey = other.m_noKey;
        m_cipher = other.m_cipher;
        m_prefixLength = other.m_prefixLength;
        expandSchedule();
    }
    return *this;
}

CodecKey::~CodecKey()
{
    CryptoPP::SecureWipeBuffer(m_keyText.data(), m_keyText.size());
}

int CodecKey::keyByteCount(Cipher cipher)
{
    switch (cipher) {
    case Cipher::Rc4:
        return 256;
    case Cipher::Aes128:
        return 16;
    case Cipher::Aes256:
        return 32;
    }
    return 16;
}

int CodecKey::reservedBytes(Cipher cipher)
{
    return cipher == Cipher::Rc4 ? 4 : 12;
}

void CodecKey::clear()
{
    CryptoPP::SecureWipeBuffer(m_keyText.data(), m_keyText.size());
    m_keyLength = 0;
    m_noKey = true;
    m_prefixLength = 0;
}

void CodecKey::set(const void* key, int length)
{
    // key must not point into this object's own key text, which is zeroed here before key is read.
    clear();
    const auto* bytes = static_cast<const uint8_t*>(key);
    if (!bytes)
        return;
    bool stretch = false;
    if (length < 0) {
        length = int(strnlen(reinterpret_cast<const char*>(bytes), size_t(maxKeyBytes)));
        stretch = true;
    }
    if (length == 0)
        return;

    if (startsWith(bytes, length, "rc4:", 4)) {
        m_cipher = Cipher::Rc4;
        m_prefixLength = 4;
        stretch = false;
    } else if (startsWith(bytes, length, "aes128:", 7)) {
        m_cipher = Cipher::Aes128;
        m_prefixLength = 7;
    } else if (startsWith(bytes, length, "aes256:", 7)) {
        m_cipher = Cipher::Aes256;
        m_prefixLength = 7;
    } else {
        m_cipher = Cipher::Aes128;
        m_prefixLength = 0;
    }
    std::memcpy(m_keyText.data(), bytes, m_prefixLength);

    const int n = keyByteCount(m_cipher);
    const uint8_t* tail = bytes + m_prefixLength;
    const int m = length - m_prefixLength;
    uint8_t* out = m_keyText.data() + m_prefixLength;
    if (stretch) {
        // The tail is the text after the prefix up to its own zero, not cut at
        // the bounded length; the walk reads at most its first 256 bytes.
        const size_t textLength = strnlen(reinterpret_cast<const char*>(tail), size_t(maxKeyBytes));
        CryptoPP::SecByteBlock text(textLength + 1);
        std::memcpy(text.data(), tail, textLength);
        text[textLength] = 0;
        stretchKeyText(text.data(), n, out);
        m_keyLength = uint16_t(m_prefixLength + n);
    } else {
        // m is at least 1 here, so the modulo below has a divisor. "aes128:abc" with length 10
        // gives n = 16 and m = 3: the key bytes are abcabcabcabcabca and the stored length is 7 +
        // 3 = 10.
        const int kept = std::min(n, m);
        for (int i = 0; i < n; ++i)
            out[i] = tail[i % kept];
        m_keyLength = uint16_t(m_prefixLength + kept);
    }
    m_noKey = false;
    expandSchedule();
}

void CodecKey::expandSchedule()
{
    if (!m_noKey && m_cipher != Cipher::Rc4)
        m_aes.SetKey(keyBytes(), size_t(keyByteCount()));
}

void CodecKey::stretchKeyText(const uint8_t* text, int count, uint8_t* out)
{
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    if (text[0] != 0) {
        unsigned j = 0;
        int k = 0;
        for (int i = 0; i < 256; ++i) {
            // The text "ab" feeds the walk as a, b, 0, a, b, 0 and so on until the 256 steps are
            // done.
            const uint8_t c = text[k];
            j = (j + c + s[i]) & 0xFF;
            std::swap(s[i], s[j]);
            k = c == 0 ? 0 : k + 1; // the terminating zero is a key byte too
        }
    }
    unsigned i = 0;
    unsigned j = 0;
    for (int n = 0; n < count; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = uint8_t(s[i] + s[j]); // the sum itself, not the entry at the sum
    }
    CryptoPP::SecureWipeBuffer(s, sizeof s);
}

void CodecKey::keystream(const uint8_t* iv, int ivLength, uint8_t* out, uint32_t length) const
{
    if (m_noKey)
        return;
    if (m_cipher == Cipher::Rc4)
        rc4Keystream(iv, ivLength, out, length);
    else
        aesKeystream(iv, out, length);
}

void CodecKey::aesKeystream(const uint8_t* iv, uint8_t* out, uint32_t length) const
{
    alignas(16) uint8_t block[16];
    m_aes.ProcessBlock(iv, block);
    uint32_t done = 0;
    while (true) {
        // A length of 40 takes 16, 16 and 8 bytes; the test before the next encryption saves a
        // block that nobody would use.
        const uint32_t take = std::min<uint32_t>(16, length - done);
        std::memcpy(out + done, block, take);
        done += take;
        if (done >= length)
            break;
        m_aes.ProcessBlock(block);
    }
}

void CodecKey::rc4Keystream(const uint8_t* iv, int ivLength, uint8_t* out, uint32_t length) const
{
    const uint8_t* key = keyBytes();
    uint8_t k[256];
    uint8_t s[256];
    for (int i = 0; i < 256; ++i) {
        // The IV repeats over the key: with 8 IV bytes, key byte 9 is mixed with iv[1]. ivLength
        // must be above 0 for the modulo.
        k[i] = uint8_t(iv[i % ivLength] ^ key[i]);
        s[i] = uint8_t(i);
    }
    unsigned j = 0;
    // 512 steps pass over the table twice, where plain RC4 passes once; pages written with this
    // stream can be read only with the same count.
    for (int step = 0; step < 512; ++step) {
        const int i = step & 0xFF;
        j = (j + s[i] + k[i]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    unsigned i = 0; // j keeps what the schedule left
    for (uint32_t n = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = s[(s[i] + s[j]) & 0xFF];
    }
    CryptoPP::SecureWipeBuffer(k, sizeof k);
    CryptoPP::SecureWipeBuffer(s, sizeof s);
}

bool CodecKey::sameKeyAs(const CodecKey& other) const
{
    if (m_noKey || other.m_noKey)
        return m_noKey == other.m_noKey;
    // The kept length counts too: unstretched "abc" and "abcabc" fill the 16 bytes with the same
    // pattern, yet their lengths 3 and 6 make them different keys.
    return m_cipher == other.m_cipher && m_keyLength == other.m_keyLength
        && std::memcmp(keyBytes(), other.keyBytes(), size_t(keyByteCount())) == 0;
}
