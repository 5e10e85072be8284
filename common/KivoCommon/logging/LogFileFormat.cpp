#include "KivoCommon/logging/LogFileFormat.h"

#include "KivoCommon/logging/LogCipher.h"

namespace Kivo::LogFileFormat {

namespace {
constexpr int kMagicSize = 4;
constexpr int kNonceOffset = 4;
constexpr int kKeyCheckOffset = kNonceOffset + LogCipher::kNonceSize;
static_assert(kKeyCheckOffset + LogCipher::kKeyCheckSize == kHeaderSize, "header layout");
} // namespace

QByteArray encodeHeader(const QByteArray& key, const QByteArray& nonce)
{
    QByteArray header(kMagic, kMagicSize);
    header += nonce;
    header += LogCipher::keyCheck(key);
    return header;
}

Status decodeHeader(const QByteArray& file, const QByteArray& key, QByteArray* nonce)
{
    const QByteArray magic(kMagic, kMagicSize);
    // A file shorter than the magic is a cut header only while it agrees with it.
    if (!file.startsWith(magic) && !(file.size() < kMagicSize && magic.startsWith(file)))
        return Status::NotALogFile;
    if (file.size() < kHeaderSize)
        return Status::TruncatedHeader;
    if (file.mid(kKeyCheckOffset, LogCipher::kKeyCheckSize) != LogCipher::keyCheck(key))
        return Status::WrongKey;
    if (nonce)
        *nonce = file.mid(kNonceOffset, LogCipher::kNonceSize);
    return Status::Ok;
}

Status decrypt(const QByteArray& file, const QByteArray& key, QByteArray* plainText)
{
    QByteArray nonce;
    const Status status = decodeHeader(file, key, &nonce);
    if (status != Status::Ok)
        return status;
    LogCipher cipher(key, nonce);
    *plainText = cipher.processed(file.mid(kHeaderSize));
    return Status::Ok;
}

QString statusText(Status status)
{
    switch (status) {
    case Status::Ok:
        return QStringLiteral("ok");
    case Status::TruncatedHeader:
        return QStringLiteral("the log header is cut short");
    case Status::NotALogFile:
        return QStringLiteral("not a log file");
    case Status::WrongKey:
        return QStringLiteral("encrypted with another log key");
    }
    return QString();
}

} // namespace Kivo::LogFileFormat
