/*
 * Checks the zlib-format compressor and its two inflating calls against other zlib
 * implementations, damaged input and the output cap. The inputs are generated from fixed seeds, so
 * a failure repeats from run to run. Stored fixture streams are compared with inputs rebuilt here
 * in code, so the generators and the stored files have to change together. inflate() reports a
 * status and an error text, while decompress() gives only bytes and logs when it fails, which is
 * why several tests pass the same stream to both.
 */
#include "KivoCommon/files/ImageCompression.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ZlibReference.h"

#include <QRandomGenerator>

#include <cryptopp/filters.h>
#include <cryptopp/zlib.h>
#include <gtest/gtest.h>

#include <string>

using Kivo::ImageCompression;

namespace {

// The generator is seeded anew on each call, so a shorter result is a prefix of a longer one:
// randomBytes(3000) equals the first 3000 bytes of randomBytes(70000).
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(42);
    for (char& c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

// The inputs behind tests/fixtures/image_compression/*.zlib, which the
// Crypto++-based encoder this class used before wrote (a plain LCG, so the
// inputs do not hang on a library's random generator).
QByteArray lcgBytes(int size, unsigned seed, unsigned modulus)
{
    QByteArray bytes(size, '\0');
    unsigned x = seed;
    for (char& c : bytes) {
        // Unsigned arithmetic wraps at 32 bits, which the sequence relies on. Seed 7 gives
        // 7724619060, which wraps to 3429651764; shifted right by 16 that is 52332, and modulo 16
        // the first byte is 12. The upper half is taken because the low bits of such a generator
        // repeat after short periods.
        x = x * 1103515245u + 12345u;
        c = char((x >> 16) % modulus);
    }
    return bytes;
}

struct Fixture
{
    const char* name;
    QByteArray input;
};

std::vector<Fixture> fixtures()
{
    QByteArray firmware;
    // A round adds 4000 bytes, 3000 generated and 1000 of 0xFF, so 17 rounds make 68000 and the
    // truncation brings them to 65536. Even rounds use 16 byte values and odd ones 256, which
    // mixes well and badly compressible stretches.
    for (int i = 0; firmware.size() < 65536; ++i)
        firmware += lcgBytes(3000, 7u + unsigned(i), i % 2 ? 256 : 16) + QByteArray(1000, char(0xFF));
    firmware.truncate(65536);
    QByteArray text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QByteArray("line ") + QByteArray::number(i % 977) + " of the parameter table\n";
    return {{"empty", QByteArray()},
            {"short", QByteArray("one short image")},
            {"firmware", firmware},
            {"noise", lcgBytes(20000, 99u, 256)},
            {"text", text}};
}

// The decoder the stored streams were read with before.
QByteArray previousDecoder(const QByteArray& stream)
{
    std::string out;
    // The decompressor takes ownership of the sink and deletes it, while the sink just refers to
    // out. The output is complete only after MessageEnd().
    CryptoPP::ZlibDecompressor decompressor(new CryptoPP::StringSink(out));
    decompressor.Put(reinterpret_cast<const CryptoPP::byte*>(stream.constData()), size_t(stream.size()));
    decompressor.MessageEnd();
    return QByteArray(out.data(), int(out.size()));
}

} // namespace

TEST(ImageCompression, StreamsOfThePreviousEncoderAndOursReadBothWays)
{
    for (const Fixture& fixture : fixtures()) {
        SCOPED_TRACE(fixture.name);
        const QByteArray stored =
            KivoTest::readFile(KivoTest::fixturePath(QStringLiteral("image_compression/%1.zlib").arg(fixture.name)));
        // Even an empty input compresses to a header and a checksum, so no bytes here means that
        // the fixture was not read.
        ASSERT_FALSE(stored.isEmpty());
        const ImageCompression::Result result = ImageCompression::inflate(stored);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.bytes, fixture.input);

        const QByteArray ours = ImageCompression::compress(fixture.input);
        EXPECT_EQ(ours.left(2), QByteArray::fromHex("789c"));
        EXPECT_EQ(previousDecoder(ours), fixture.input);
        EXPECT_EQ(KivoTest::zlibInflate(ours, fixture.input.size()), fixture.input);

        const QByteArray theirs = KivoTest::zlibDeflate(fixture.input);
        EXPECT_EQ(ImageCompression::inflate(theirs).bytes, fixture.input);
        // Never more than 1 % (and a few bytes of framing) larger than zlib's level 6.
        EXPECT_LE(ours.size(), theirs.size() * 101 / 100 + 8);
    }
}

TEST(ImageCompression, RoundTripsAnyImageAndStartsWithTheZlibHeader)
{
    const QByteArray inputs[] = {QByteArray(), QByteArray("x"), QByteArray(100000, 'a'), randomBytes(70000),
                                 randomBytes(3000) + QByteArray(5000, '\0')};
    for (const QByteArray& input : inputs) {
        SCOPED_TRACE(input.size());
        const QByteArray stream = ImageCompression::compress(input);
        // Two header bytes and the four-byte Adler-32 checksum are in a zlib stream whatever its
        // input, hence at least 6.
        ASSERT_GE(stream.size(), 6);
        EXPECT_EQ(uint8_t(stream[0]), 0x78);
        EXPECT_EQ(uint8_t(stream[1]), 0x9C);
        const ImageCompression::Result result = ImageCompression::inflate(stream);
        EXPECT_TRUE(result.ok());
        EXPECT_EQ(result.bytes, input);
        EXPECT_EQ(ImageCompression::decompress(stream), input);
    }
    // Incompressible input is stored, not inflated by much.
    EXPECT_LT(ImageCompression::compress(randomBytes(70000)).size(), 70100);
}

TEST(ImageCompression, KnownStreamFromAnotherEncoderDecompresses)
{
    // zlib.compress(b"kivo") at level 6.
    const QByteArray stream = QByteArray::fromHex("789ccbce2ccb0700044601ba");
    // The last four bytes are the Adler-32 checksum. Its low half is 1 + 107 + 105 + 118 + 111 =
    // 442 = 0x01BA, its high half the running sums 108 + 213 + 331 + 442 = 1094 = 0x0446.
    EXPECT_EQ(ImageCompression::decompress(stream), QByteArray("kivo"));
}

TEST(ImageCompression, DamagedStreamIsAFailureDistinctFromAnEmptyImageAndLogsOneDebugLine)
{
    const QByteArray good = ImageCompression::compress(randomBytes(5000));
    QByteArray badChecksum = good;
    badChecksum[badChecksum.size() - 1] = char(badChecksum[badChecksum.size() - 1] ^ 0x01);
    QByteArray badHeader = good;
    // 0x79 names compression method 9 where deflate is 8, and 0x799C is no multiple of 31 as a
    // zlib header must be.
    badHeader[0] = 0x79;
    struct Case
    {
        const char* name;
        QByteArray stream;
    };
    const Case cases[] = {
        {"never compressed", randomBytes(300)},
        {"cut by one byte", good.left(good.size() - 1)},
        {"cut in the middle", good.left(good.size() / 2)},
        {"changed checksum byte", badChecksum},
        {"wrong header", badHeader},
        {"no bytes", QByteArray()},
        {"bytes after the end", good + QByteArray("xyz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ImageCompression::inflate(c.stream).status, ImageCompression::Status::Damaged);
        // Capturing starts after inflate(), so the one line counted below comes from decompress().
        LogCapture capture;
        EXPECT_TRUE(ImageCompression::decompress(c.stream).isEmpty());
        const QStringList lines = capture.messages(QtDebugMsg);
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(lines.first().startsWith(
            QStringLiteral("Kivo::ImageCompression::decompress@22 Decompression exception: ")))
            << lines.first().toStdString();
        EXPECT_TRUE(lines.first().endsWith(QLatin1Char('\n')));
    }
    // An empty image is a success, not a failure.
    EXPECT_TRUE(ImageCompression::inflate(ImageCompression::compress(QByteArray())).ok());
}

TEST(ImageCompression, OversizedOutputIsRefused)
{
    // One byte past the 64 MiB cap, inflating from about 65 KB of zeros.
    const QByteArray bomb = ImageCompression::compress(QByteArray(ImageCompression::maxImageSize + 1, '\0'));
    // The stream itself is small, so the refusal below can only come from the size of its output.
    ASSERT_LT(bomb.size(), 100 * 1000);
    const ImageCompression::Result result = ImageCompression::inflate(bomb);
    EXPECT_EQ(result.status, ImageCompression::Status::TooLarge);
    EXPECT_TRUE(result.bytes.isEmpty());
    // Inflating stopped at the cap: it never held more than the cap's worth of output.
    EXPECT_GT(result.largestBuffer, 0);
    EXPECT_LE(result.largestBuffer, qint64(ImageCompression::maxImageSize));
    // The limit is inclusive: 2000 bytes are refused at 1999 and accepted at 2000.
    EXPECT_EQ(ImageCompression::inflate(ImageCompression::compress(QByteArray(2000, 'z')), 1999).status,
              ImageCompression::Status::TooLarge);
    EXPECT_TRUE(ImageCompression::inflate(ImageCompression::compress(QByteArray(2000, 'z')), 2000).ok());
    LogCapture capture;
    EXPECT_TRUE(ImageCompression::decompress(bomb).isEmpty());
    EXPECT_EQ(capture.messages(QtDebugMsg).size(), 1);
}
