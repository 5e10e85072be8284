// The codec against the vectors of the independent implementation in
// tests/fixtures/page_codec/page_codec_kat.py ("vectors" writes vectors.txt).
#include "KivoCommon/files/CodecKey.h"
#include "KivoCommon/files/PageCodec.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace {

// Splits "a=1 b=2" into a → 1 and b → 2, cutting at the first equals sign of each item. For an
// item without one, indexOf gives -1, so the whole item becomes both name and value.
QHash<QString, QString> fields(const QString& line)
{
    QHash<QString, QString> result;
    for (const QString& item : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int equals = item.indexOf(QLatin1Char('='));
        result.insert(item.left(equals), item.mid(equals + 1));
    }
    return result;
}

// A line belongs to a kind if it has a field of that name. If the file cannot be opened, the loop
// does not run and the list is empty, which the callers catch by checking its size.
QList<QHash<QString, QString>> vectorLines(const QString& kind)
{
    QFile file(KivoTest::fixturePath(QStringLiteral("page_codec/vectors.txt")));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QList<QHash<QString, QString>> lines;
    while (!file.atEnd()) {
        // Trimming removes the line end, which would otherwise stick to the last value.
        const QHash<QString, QString> line = fields(QString::fromLatin1(file.readLine()).trimmed());
        if (line.contains(kind))
            lines.append(line);
    }
    return lines;
}

QByteArray hex(const QString& text)
{
    return QByteArray::fromHex(text.toLatin1());
}

} // namespace

TEST(PageCodecKnownAnswer, PagesEncodeAndDecodeAsTheSecondImplementationSays)
{
    const auto vectors = vectorLines(QStringLiteral("encoded"));
    // Without a minimum, an empty list would pass the loop without checking a thing.
    ASSERT_GE(vectors.size(), 10);
    for (const auto& v : vectors) {
        const QByteArray key = hex(v.value(QStringLiteral("key")));
        const int length = v.value(QStringLiteral("length")).toInt();
        SCOPED_TRACE(key.toStdString() + " length " + std::to_string(length) + " page "
                     + v.value(QStringLiteral("page")).toStdString());
        const uint32_t pageNumber = v.value(QStringLiteral("page")).toUInt();
        const int reserved = v.value(QStringLiteral("reserved")).toInt();
        const QByteArray plain = hex(v.value(QStringLiteral("plain")));
        const QByteArray encoded = hex(v.value(QStringLiteral("encoded")));

        // A new codec for each vector, so no key or page size carries over from the one before.
        PageCodec codec;
        codec.setKey(key.constData(), length);
        codec.setGeometry(v.value(QStringLiteral("pagesize")).toUInt(), reserved);
        EXPECT_EQ(int(codec.writeKey().cipher()), v.value(QStringLiteral("cipher")).toInt());
        EXPECT_EQ(codec.writeKey().keyLength(), v.value(QStringLiteral("keylength")).toInt());

        // The nonce is read from the reserved bytes that end the plain page: with 4096 bytes and
        // 32 reserved it would start at offset 4064. Passing it in makes the output repeatable, so
        // it can be compared byte for byte.
        const auto* nonce = reinterpret_cast<const uint8_t*>(plain.constData()) + plain.size() - reserved;
        QByteArray out(plain.size(), '\0');
        codec.encodeWithNonce(codec.writeKey(), reinterpret_cast<const uint8_t*>(plain.constData()), pageNumber,
                              nonce, reinterpret_cast<uint8_t*>(out.data()));
        EXPECT_EQ(out.toHex().toStdString(), encoded.toHex().toStdString());

        // decode() works in place, so it gets a copy. The result must equal the whole plain page,
        // nonce included.
        QByteArray decoded = encoded;
        ASSERT_TRUE(codec.decode(reinterpret_cast<uint8_t*>(decoded.data()), pageNumber));
        EXPECT_EQ(decoded, plain);
    }
}

TEST(PageCodecKnownAnswer, StretchedTextGivesTheSecondImplementationsBytes)
{
    const auto vectors = vectorLines(QStringLiteral("stretch"));
    ASSERT_EQ(vectors.size(), 4);
    for (const auto& v : vectors) {
        // The cut to 256 bytes comes before the zero byte is appended; the other way round, a long
        // text could lose its end mark. The call passes no text length.
        QByteArray text = hex(v.value(QStringLiteral("stretch"))).left(256);
        SCOPED_TRACE(text.left(20).toStdString());
        text.append('\0');
        QByteArray out(32, '\0');
        CodecKey::stretchKeyText(reinterpret_cast<const uint8_t*>(text.constData()), 32,
                                 reinterpret_cast<uint8_t*>(out.data()));
        // toHex() writes lowercase and the field is compared as text, so the vector file has to
        // use lowercase here.
        EXPECT_EQ(out.toHex(), v.value(QStringLiteral("bytes")).toLatin1());
    }
}
