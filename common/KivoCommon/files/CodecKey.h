#pragma once

#include <cryptopp/aes.h>
#include <cryptopp/secblock.h>

#include <cstdint>

// One key context of the page codec: the cipher chosen by the key string's
// prefix, the key bytes and, for AES, the expanded key schedule.
//
// Key string: bytes with a length; a negative length means zero-terminated
// text to be stretched. The prefix (case matters) picks the cipher:
//
//   prefix      cipher                 number  key bytes  reserved bytes (new files)
//   "rc4:"      RC4-based page stream  0       256        4
//   "aes128:"   AES-128 (also: none)   1       16         12
//   "aes256:"   AES-256                2       32         12
//
// A prefix counts only when more bytes follow it: "aes256:" alone (length 7)
// is an AES-128 key made of those seven characters. "rc4:" switches
// stretching off even for a negative length. Without stretching a short key
// repeats and a long one is cut; the stored key length then counts the bytes
// kept (prefix + min(N, M)). With stretching the N key bytes come from the
// table walk of stretchKeyText and the length is prefix + N.
//
// The key material lives in wiped memory (SecByteBlock, and the AES object's
// own secure schedule); clear() and the destructor overwrite it.
//
// Value type; not thread-safe (one page cache uses it at a time).
class CodecKey
{
public:
    enum class Cipher : uint8_t { Rc4 = 0, Aes128 = 1, Aes256 = 2 };

    static constexpr int maxPrefixLength = 7;
    static constexpr int maxKeyBytes = 256;
    // Bytes of keystream IV the transform builds for one page: page number + nonce.
    static constexpr int aesIvLength = 16;

    CodecKey();
    CodecKey(const CodecKey& other);
    CodecKey& operator=(const CodecKey& other);
    ~CodecKey();

    // Key set-up from a key string; a null key (or length 0) gives no key.
    void set(const void* key, int length);
    // Back to "no key"; the cipher number is kept, as a fresh set() would.
    void clear();

    bool hasKey() const { return !m_noKey; }
    Cipher cipher() const { return m_cipher; }
    int prefixLength() const { return m_prefixLength; }
    // Prefix length plus the key bytes kept from the string.
    int keyLength() const { return m_keyLength; }
    // Prefix text followed by the key bytes; keyLength() of them identify the key.
    const uint8_t* keyText() const { return m_keyText.data(); }
    // The cipher's key bytes (after the prefix).
    const uint8_t* keyBytes() const { return m_keyText.data() + m_prefixLength; }
    int keyByteCount() const { return keyByteCount(m_cipher); }

    static int keyByteCount(Cipher cipher);
    static int reservedBytes(Cipher cipher);

    // Writes length keystream bytes for one page. For AES, iv is the 16-byte
    // IV block and the stream is output feedback (block k = E(block k-1));
    // for RC4, iv is the page number and nonce (ivLength bytes) mixed into the
    // 256 key bytes. Nothing is written without a key.
    void keystream(const uint8_t* iv, int ivLength, uint8_t* out, uint32_t length) const;

    // The stretch table walk: count bytes from zero-terminated text.
    static void stretchKeyText(const uint8_t* text, int count, uint8_t* out);

    bool sameKeyAs(const CodecKey& other) const;

private:
    // The AES key schedule of the key held; nothing for RC4 or no key.
    void expandSchedule();
    void rc4Keystream(const uint8_t* iv, int ivLength, uint8_t* out, uint32_t length) const;
    void aesKeystream(const uint8_t* iv, uint8_t* out, uint32_t length) const;

    CryptoPP::SecByteBlock m_keyText;
    CryptoPP::AES::Encryption m_aes;
    uint16_t m_keyLength = 0;
    bool m_noKey = true;
    Cipher m_cipher = Cipher::Rc4;
    uint8_t m_prefixLength = 0;
};
