#include "KivoCommon/files/ImageCompression.h"

#include "KivoCommon/LogCategories.h"

#include <zlib.h>

#include <algorithm>

namespace {

constexpr int deflateLevel = 6;
constexpr int windowBits = 15; // 32 KiB window: header 0x78 0x9C at level 6
constexpr int memoryLevel = 8;

QString zlibError(const z_stream& stream, int rc)
{
    if (stream.msg)
        return QString::fromLatin1(stream.msg);
    switch (rc) {
    case Z_BUF_ERROR:
        return QStringLiteral("the stream is cut short");
    case Z_MEM_ERROR:
        return QStringLiteral("out of memory");
    case Z_NEED_DICT:
        return QStringLiteral("unsupported preset dictionary");
    default:
        return QStringLiteral("zlib error %1").arg(rc);
    }
}

} // namespace

namespace Kivo {

QByteArray ImageCompression::compress(const QByteArray& bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, deflateLevel, Z_DEFLATED, windowBits, memoryLevel, Z_DEFAULT_STRATEGY) != Z_OK)
        return QByteArray();
    // deflateBound is the worst case, stored blocks included: one call finishes.
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    const int rc = deflate(&stream, Z_FINISH);
    out.truncate(int(stream.total_out));
    deflateEnd(&stream);
    return rc == Z_STREAM_END ? out : QByteArray();
}

ImageCompression::Result ImageCompression::inflate(const QByteArray& stream, int maxSize)
{
    Result result;
    z_stream z{};
    if (inflateInit2(&z, windowBits) != Z_OK) {
        result.error = QStringLiteral("out of memory");
        return result;
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.constData()));
    z.avail_in = uInt(stream.size());

    // Grown as needed, never past the limit; one byte more only to see whether
    // the stream goes on beyond it.
    QByteArray out;
    out.resize(int(std::min<qint64>(qint64(maxSize) + 1, std::max<qint64>(64 * 1024, qint64(stream.size()) * 4))));
    int rc = Z_OK;
    while (true) {
        result.largestBuffer = std::max(result.largestBuffer, qint64(out.size()));
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = uInt(out.size() - int(z.total_out));
        rc = ::inflate(&z, Z_FINISH);
        if (z.total_out > uLong(maxSize)) {
            result.status = Status::TooLarge;
            result.error = QStringLiteral("the image exceeds %1 bytes").arg(maxSize);
            inflateEnd(&z);
            return result;
        }
        if (rc == Z_STREAM_END || z.avail_out != 0 || (rc != Z_OK && rc != Z_BUF_ERROR))
            break;
        out.resize(int(std::min<qint64>(qint64(maxSize) + 1, qint64(out.size()) * 2)));
    }
    if (rc == Z_STREAM_END && z.avail_in != 0) {
        // The stored form is the stream alone.
        result.error = QStringLiteral("%1 bytes after the end of the stream").arg(z.avail_in);
    } else if (rc == Z_STREAM_END) {
        result.status = Status::Ok;
        out.truncate(int(z.total_out));
        result.bytes = out;
    } else {
        // Z_BUF_ERROR with room left: the input ended before the stream did.
        result.error = zlibError(z, rc);
    }
    inflateEnd(&z);
    return result;
}

QByteArray ImageCompression::decompress(const QByteArray& stream)
{
    const Result result = inflate(stream);
    if (!result.ok()) {
        qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::ImageCompression::decompress", 22)
                                           << QStringLiteral("Decompression exception: %1\n").arg(result.error);
    }
    return result.bytes;
}

} // namespace Kivo
