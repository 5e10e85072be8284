#include "KivoCommon/files/ImageCompression.h"

#include "KivoCommon/LogCategories.h"

#include <libdeflate.h>

#include <algorithm>
#include <memory>

// Whole images are compressed and inflated in one call through libdeflate,
// which does both several times faster than zlib with the same stream format
// (zlib header, DEFLATE data, Adler-32), so zlib and every other reader keep
// reading what we write and we read theirs.

namespace {

struct CompressorDeleter
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};
struct DecompressorDeleter
{
    void operator()(libdeflate_decompressor* decompressor) const { libdeflate_free_decompressor(decompressor); }
};

// One of each per thread: allocating a compressor costs more than a small image.
libdeflate_compressor* threadCompressor()
{
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
        libdeflate_alloc_compressor(Kivo::ImageCompression::deflateLevel));
    return compressor.get();
}

libdeflate_decompressor* threadDecompressor()
{
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

} // namespace

namespace Kivo {

QByteArray ImageCompression::compress(const QByteArray& bytes)
{
    libdeflate_compressor* compressor = threadCompressor();
    if (!compressor)
        return QByteArray();
    QByteArray out(int(libdeflate_zlib_compress_bound(compressor, size_t(bytes.size()))), '\0');
    const size_t written =
        libdeflate_zlib_compress(compressor, bytes.constData(), size_t(bytes.size()), out.data(), size_t(out.size()));
    if (written == 0)
        return QByteArray();
    out.truncate(int(written));
    return out;
}

ImageCompression::Result ImageCompression::inflate(const QByteArray& stream, int maxSize)
{
    Result result;
    libdeflate_decompressor* decompressor = threadDecompressor();
    if (!decompressor) {
        result.error = QStringLiteral("out of memory");
        return result;
    }
    // The stream does not say how large the image is: start from a guess and
    // double, never past the limit. Each try starts over, so the work stays
    // within about twice that of the last try.
    qint64 capacity = std::min<qint64>(maxSize, std::max<qint64>(64 * 1024, qint64(stream.size()) * 4));
    QByteArray out;
    while (true) {
        out.resize(int(capacity));
        result.largestBuffer = std::max(result.largestBuffer, qint64(out.size()));
        size_t consumed = 0;
        size_t produced = 0;
        const libdeflate_result rc =
            libdeflate_zlib_decompress_ex(decompressor, stream.constData(), size_t(stream.size()), out.data(),
                                          size_t(out.size()), &consumed, &produced);
        if (rc == LIBDEFLATE_SUCCESS) {
            if (consumed != size_t(stream.size())) {
                // The stored form is the stream alone.
                result.error = QStringLiteral("%1 bytes after the end of the stream").arg(stream.size() - qint64(consumed));
                return result;
            }
            out.truncate(int(produced));
            result.status = Status::Ok;
            result.bytes = out;
            return result;
        }
        if (rc != LIBDEFLATE_INSUFFICIENT_SPACE) {
            // A wrong header, damaged data, a changed checksum or a stream cut short.
            result.error = QStringLiteral("the stream is damaged or cut short");
            return result;
        }
        if (capacity >= maxSize) {
            result.status = Status::TooLarge;
            result.error = QStringLiteral("the image exceeds %1 bytes").arg(maxSize);
            return result;
        }
        capacity = std::min<qint64>(maxSize, capacity * 2);
    }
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
