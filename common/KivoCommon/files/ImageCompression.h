#pragma once

#include <QByteArray>
#include <QString>

namespace Kivo {

// The stored form of firmware images in bundle and firmware image files: a
// zlib stream (RFC 1950) and nothing else.
//
//   offset  size  content
//   0       2     header, 0x78 0x9C (deflate, 32 KiB window, level 6)
//   2       n     DEFLATE data (RFC 1951)
//   2 + n   4     Adler-32 of the uncompressed bytes, most significant first
//
// Outcomes of a bad stream: not zlib (wrong header), cut short, a changed
// checksum, damaged data or bytes after the stream's end give
// Status::Damaged; more than the size limit gives Status::TooLarge (inflating
// stops there, so a small stream cannot make a huge image). decompress()
// keeps the old contract, an empty array on any failure; callers that must
// tell an empty image from a failure use inflate().
//
// Static operations, reentrant.
class ImageCompression
{
public:
    // Firmware images are a few megabytes; nothing legitimate comes near these.
    static constexpr int maxImageSize = 64 * 1024 * 1024;
    static constexpr int maxImagesPerFile = 256;
    // libdeflate's level: header 0x78 0x9C as zlib writes at its default
    // level, and within 1 % of zlib's size where libdeflate's 6 is not.
    static constexpr int deflateLevel = 7;

    enum class Status { Ok, Damaged, TooLarge };
    struct Result
    {
        Status status = Status::Damaged;
        QByteArray bytes; // empty unless Ok
        QString error;    // the decompressor's description when not Ok
        qint64 largestBuffer = 0; // the most output memory inflating held, in bytes
        bool ok() const { return status == Status::Ok; }
    };

    static QByteArray compress(const QByteArray& bytes);
    // The image, or an empty array (and one debug line) when the stream is bad.
    static QByteArray decompress(const QByteArray& stream);
    // The image with a status; nothing is logged.
    static Result inflate(const QByteArray& stream, int maxSize = maxImageSize);
};

} // namespace Kivo
