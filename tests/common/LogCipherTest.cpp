/*
 * Pins LogCipher to fixed Salsa20 and SHA-256 results, so that a change that would make existing
 * logs unreadable shows up here. The tests cover the keystream, its position across several calls,
 * the key made from a text with its four-byte check, and the random bytes.
 */
#include "KivoCommon/logging/LogCipher.h"

#include <gtest/gtest.h>

using Kivo::LogCipher;

TEST(LogCipher, KeystreamMatchesPublishedSalsa20Vector)
{
    // 256-bit key 80 00 ... 00, nonce 0: the first 64 keystream bytes.
    const QByteArray key = QByteArray(1, char(0x80)) + QByteArray(31, '\0');
    LogCipher cipher(key, QByteArray(8, '\0'));
    // XOR with zero bytes changes nothing, so encrypting 64 of them gives the bare keystream.
    EXPECT_EQ(cipher.processed(QByteArray(64, '\0')).toHex().toUpper(),
              QByteArray("E3BE8FDD8BECA2E3EA8EF9475B29A6E7003951E1097A5C38D23B7A5FAD9F6844"
                         "B22C97559E2723C7CBBD3FE4FC8D9A0744652A83E72A9C461876AF4D7EF1A117"));
}

TEST(LogCipher, StreamContinuesAcrossCallsOfAnyLength)
{
    // Lines are encrypted one by one; the result must equal one pass over the whole body.
    const QByteArray key = LogCipher::deriveKey(QStringLiteral("k"));
    const QByteArray nonce = QByteArray::fromHex("0102030405060708");
    QByteArray body;
    for (int i = 0; i < 300; ++i)
        body.append(char(i * 7));
    const QByteArray whole = LogCipher(key, nonce).processed(body);

    // Salsa20 makes its keystream in 64-byte blocks: 63, 64 and 65 end just before, on and just
    // after a block edge, and 130 spans more than two blocks. With 64, the last call gets the 44
    // bytes left of 300.
    for (const int piece : {1, 3, 63, 64, 65, 130}) {
        SCOPED_TRACE(piece);
        LogCipher cipher(key, nonce);
        QByteArray pieces;
        for (int at = 0; at < body.size(); at += piece)
            pieces += cipher.processed(body.mid(at, piece));
        EXPECT_EQ(pieces, whole);
    }
}

TEST(LogCipher, KeyIsSha256OfTheUtf8TextAndTheCheckTellsKeysApart)
{
    EXPECT_EQ(LogCipher::deriveKey(QStringLiteral("test key")).toHex(),
              QByteArray("fa2bdca424f01f01ffb48df93acc35d439c7fd331a1a7fba6ac2fd83aa9ab31a"));
    const QByteArray key = LogCipher::deriveKey(QStringLiteral("test key"));
    EXPECT_EQ(LogCipher::keyCheck(key).toHex(), QByteArray("3b8ee952"));
    // A trailing blank counts: the key text is not trimmed.
    EXPECT_NE(LogCipher::keyCheck(LogCipher::deriveKey(QStringLiteral("test key "))), LogCipher::keyCheck(key));
    // Non-ASCII key texts are hashed as UTF-8.
    EXPECT_EQ(LogCipher::deriveKey(QString::fromUtf8("schl\xC3\xBCssel")).toHex(),
              QByteArray("ccec7a8e3e039f0b6b308a81f438e1d07a59c8c896b4f237d10c3eecb8375ef7"));
}

TEST(LogCipher, RandomBytesDiffer)
{
    const QByteArray a = LogCipher::randomBytes(8);
    EXPECT_EQ(a.size(), 8);
    EXPECT_NE(a, LogCipher::randomBytes(8));
}
