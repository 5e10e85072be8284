/*
 * Tests the layout of an encrypted log file against one whose bytes are written out below, so that
 * an error made alike in encoding and decoding cannot hide. The same file is then cut, altered or
 * opened with another key to check which status comes back. A damaged header is an error, while a
 * body that stops early still gives its text.
 */
#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogFileFormat.h"

#include <gtest/gtest.h>

namespace LogFileFormat = Kivo::LogFileFormat;
using Kivo::LogCipher;
using Status = LogFileFormat::Status;

namespace {

QByteArray testKey()
{
    return LogCipher::deriveKey(QStringLiteral("test key"));
}

const QByteArray kNonce = QByteArray::fromHex("0102030405060708");
// 48 bytes, so the whole of kFile has 16 + 48 = 64.
const QByteArray kLine = "01/02/25 10:11:12.013 [W:log.kivo_common] hello\n";

// Written by hand: magic, nonce, key check of "test key", then kLine XORed
// with the Salsa20 keystream of (SHA-256("test key"), 01..08).
const QByteArray kFile = QByteArray::fromHex("4B564F31"
                                             "0102030405060708"
                                             "3b8ee952"
                                             "533445523090248e4a4cd24251508304c85aaf6eb582ce697ae348acf7594409"
                                             "b4f50f30d8f68c38408aae2470e21bab");

} // namespace

TEST(LogFileFormat, HeaderIsMagicNonceAndKeyCheck)
{
    EXPECT_EQ(LogFileFormat::encodeHeader(testKey(), kNonce), kFile.left(LogFileFormat::kHeaderSize));
}

TEST(LogFileFormat, DecryptsAHandWrittenFile)
{
    QByteArray text;
    ASSERT_EQ(LogFileFormat::decrypt(kFile, testKey(), &text), Status::Ok);
    EXPECT_EQ(text, kLine);
    QByteArray nonce;
    ASSERT_EQ(LogFileFormat::decodeHeader(kFile, testKey(), &nonce), Status::Ok);
    EXPECT_EQ(nonce, kNonce);
}

TEST(LogFileFormat, BadInputGivesItsStatusAndNoText)
{
    struct Case
    {
        const char* name;
        QByteArray file;
        Status status;
    };
    // A short input is a truncated header only while its bytes agree with the magic. "KV" does;
    // "hello" is also shorter than the 16-byte header but differs at its first byte, so it is no
    // log file. The last case changes one bit of the key check and leaves the key as it was.
    const Case cases[] = {
        {"empty file", QByteArray(), Status::TruncatedHeader},
        {"part of the magic", "KV", Status::TruncatedHeader},
        {"header cut in the nonce", kFile.left(9), Status::TruncatedHeader},
        {"header cut in the key check", kFile.left(15), Status::TruncatedHeader},
        {"short text", "hello", Status::NotALogFile},
        {"other magic", "KVO2" + kFile.mid(4), Status::NotALogFile},
        {"lower-case magic", "kvo1" + kFile.mid(4), Status::NotALogFile},
        {"a bundle is no log file", QByteArray::fromHex("1f8b0800"), Status::NotALogFile},
        {"key check changed", kFile.left(12) + "\x3b\x8e\xe9\x53" + kFile.mid(16), Status::WrongKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On failure the caller's text must stay as it was, not be emptied.
        QByteArray text = "untouched";
        EXPECT_EQ(LogFileFormat::decrypt(c.file, testKey(), &text), c.status);
        EXPECT_EQ(text, QByteArray("untouched"));
    }
}

TEST(LogFileFormat, AnotherKeyIsDetectedByTheKeyCheck)
{
    QByteArray text;
    EXPECT_EQ(LogFileFormat::decrypt(kFile, LogCipher::deriveKey(QStringLiteral("other key")), &text),
              Status::WrongKey);
    EXPECT_FALSE(LogFileFormat::statusText(Status::WrongKey).isEmpty());
}

TEST(LogFileFormat, BodyCutAnywhereDecryptsToItsPrefix)
{
    // Runs from the bare header, a valid file with empty text, to the full 64 bytes. Each size
    // works because the cipher turns every byte on its own, with no padding or closing checksum:
    // at size 20 the text is the first 4 bytes of kLine.
    for (int size = LogFileFormat::kHeaderSize; size <= kFile.size(); ++size) {
        SCOPED_TRACE(size);
        QByteArray text;
        ASSERT_EQ(LogFileFormat::decrypt(kFile.left(size), testKey(), &text), Status::Ok);
        EXPECT_EQ(text, kLine.left(size - LogFileFormat::kHeaderSize));
    }
}
