/*
 * Checks how a key string becomes a cipher, key bytes and a stored length. A table of key strings
 * runs through set, and each resulting key is set again from its own keyText and keyLength, which
 * must give the same key. Further tests cover stretching with length -1, clearing, and the bytes
 * reserved per cipher. The test of long keys calls stretchKeyText directly to get the expected
 * bytes.
 */
#include "KivoCommon/files/CodecKey.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

// Copies the bytes with an explicit count, as they may contain zeros.
QByteArray keyBytes(const CodecKey& key)
{
    return QByteArray(reinterpret_cast<const char*>(key.keyBytes()), key.keyByteCount());
}

} // namespace

TEST(CodecKey, KeyStringsChooseCipherKeyBytesAndStoredLength)
{
    struct Case
    {
        const char* name;
        QByteArray key;
        // Passed to set as it is: -1 means the text up to its terminating zero, other values count
        // bytes. With 9, "aes256:abcdef" is just the prefix and "ab", so the key bytes repeat
        // "ab".
        int length;
        bool keyed;
        CodecKey::Cipher cipher;
        // Counts a recognised prefix plus the key text used: 7 + 32 = 39 for the 47-byte aes256
        // case, while 17 bytes without a prefix are cut to 16.
        int keyLength;
        QByteArray firstBytes; // the start of the cipher's key bytes
    };
    const Case cases[] = {
        {"aes256 short key repeats to 32 bytes", "aes256:abc", 10, true, CodecKey::Cipher::Aes256, 10,
         "abcabcabcabcabcabcabcabcabcabcab"},
        {"aes256 long key is cut", "aes256:" + QByteArray(40, 'x'), 47, true, CodecKey::Cipher::Aes256, 39,
         QByteArray(32, 'x')},
        {"rc4 with length -1 is not stretched", "rc4:abc", -1, true, CodecKey::Cipher::Rc4, 7, "abcabcabca"},
        {"no prefix with -1: 16 stretched bytes", "secret", -1, true, CodecKey::Cipher::Aes128, 16, ""},
        {"a prefix alone is no prefix", "aes256:", 7, true, CodecKey::Cipher::Aes128, 7, "aes256:aes256:ae"},
        {"prefix letters without the colon", "aes128x0123456789", 17, true, CodecKey::Cipher::Aes128, 16,
         "aes128x012345678"},
        {"aes128 prefix", "aes128:k", 8, true, CodecKey::Cipher::Aes128, 8, "kkkkkkkkkkkkkkkk"},
        {"the given length wins over the text", "aes256:abcdef", 9, true, CodecKey::Cipher::Aes256, 9, "ababab"},
        {"prefix is case-sensitive", "AES256:abc", 10, true, CodecKey::Cipher::Aes128, 10, "AES256:abcAES256"},
        {"empty key", "", 0, false, CodecKey::Cipher::Rc4, 0, ""},
        {"length 0", "aes256:abc", 0, false, CodecKey::Cipher::Rc4, 0, ""},
        {"empty text with -1", "", -1, false, CodecKey::Cipher::Rc4, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodecKey key;
        key.set(c.key.constData(), c.length);
        EXPECT_EQ(key.hasKey(), c.keyed);
        EXPECT_EQ(key.keyLength(), c.keyLength);
        if (!c.keyed)
            continue;
        EXPECT_EQ(key.cipher(), c.cipher);
        EXPECT_TRUE(keyBytes(key).startsWith(c.firstBytes)) << keyBytes(key).toHex().toStdString();
        // The stored text re-keys to the same key.
        CodecKey again;
        // The length must be passed on: with -1, a key without a prefix would be stretched a
        // second time.
        again.set(key.keyText(), key.keyLength());
        EXPECT_TRUE(again.sameKeyAs(key));
    }
}

TEST(CodecKey, StretchedKeyDiffersFromTheTextAndDependsOnEveryCharacter)
{
    CodecKey a;
    a.set("secret", -1);
    CodecKey b;
    b.set("secreu", -1);
    EXPECT_NE(keyBytes(a), keyBytes(b));
    EXPECT_FALSE(keyBytes(a).contains("secret"));
}

TEST(CodecKey, ClearingForgetsTheKeyBytes)
{
    CodecKey key;
    key.set("aes256:abc", 10);
    key.clear();
    EXPECT_FALSE(key.hasKey());
    EXPECT_EQ(keyBytes(key), QByteArray(key.keyByteCount(), '\0'));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key.keyText()), 7), QByteArray(7, '\0'));
}

TEST(CodecKey, NewFilesReserveTwelveBytesForAesAndFourForRc4)
{
    EXPECT_EQ(CodecKey::reservedBytes(CodecKey::Cipher::Aes256), 12);
    EXPECT_EQ(CodecKey::reservedBytes(CodecKey::Cipher::Aes128), 12);
    EXPECT_EQ(CodecKey::reservedBytes(CodecKey::Cipher::Rc4), 4);
}

TEST(CodecKey, LongStretchedKeyUsesTheFirst256CharactersAfterThePrefix)
{
    QByteArray text;
    // Gives printable characters from 33 to 126, so no zero byte ends the text early when it is
    // passed with length -1.
    for (int i = 0; i < 300; ++i)
        text += char(33 + (i * 37) % 94);
    auto stretched = [](const QByteArray& keyString) {
        CodecKey key;
        key.set(keyString.constData(), -1); // QByteArray keeps a terminating zero
        EXPECT_EQ(key.cipher(), CodecKey::Cipher::Aes256);
        EXPECT_EQ(key.keyLength(), 39);
        return keyBytes(key);
    };
    const QByteArray full = stretched("aes256:" + text);
    QByteArray expected(32, '\0');
    // Called on the text without its prefix, which shows that the prefix takes no part in the
    // stretching.
    CodecKey::stretchKeyText(reinterpret_cast<const uint8_t*>(text.constData()), 32,
                             reinterpret_cast<uint8_t*>(expected.data()));
    EXPECT_EQ(full.toHex(), expected.toHex());

    QByteArray late = text;
    // Index 250 held 'G' (33 + 9250 % 94 = 71), so '~' is a real change.
    late[250] = '~'; // inside the 256 bytes the walk reads
    EXPECT_NE(stretched("aes256:" + late), full);
    QByteArray beyond = text;
    beyond[280] = '~'; // past them
    EXPECT_EQ(stretched("aes256:" + beyond), full);
}
