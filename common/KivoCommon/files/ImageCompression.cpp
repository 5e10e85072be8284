#include "KivoCommon/files/ImageCompression.h"

#include "KivoCommon/LogCategories.h"

#include <cryptopp/filters.h>
#include <cryptopp/zlib.h>

#include <string>

namespace {

class SizeLimitReached : public CryptoPP::Exception
{
public:
    explicit SizeLimitReached(int limit)
        : CryptoPP::Exception(OTHER_ERROR, "the image exceeds " + std::to_string(limit) + " bytes")
    {
    }
};

// Collects output and stops the decompressor once it passes the limit.
class LimitedSink : public CryptoPP::Bufferless<CryptoPP::Sink>
{
public:
    LimitedSink(QByteArray& out, int limit)
        : m_out(out)
        , m_limit(limit)
    {
    }

    size_t Put2(const CryptoPP::byte* bytes, size_t length, int, bool) override
    {
        if (length > size_t(m_limit - m_out.size()))
            throw SizeLimitReached(m_limit);
        m_out.append(reinterpret_cast<const char*>(bytes), int(length));
        return 0;
    }

private:
    QByteArray& m_out;
    int m_limit;
};

} // namespace

namespace Kivo {

QByteArray ImageCompression::compress(const QByteArray& bytes)
{
    std::string out;
    CryptoPP::ZlibCompressor compressor(new CryptoPP::StringSink(out), CryptoPP::Deflator::DEFAULT_DEFLATE_LEVEL,
                                        CryptoPP::Deflator::DEFAULT_LOG2_WINDOW_SIZE, true);
    compressor.Put(reinterpret_cast<const CryptoPP::byte*>(bytes.constData()), size_t(bytes.size()));
    compressor.MessageEnd();
    return QByteArray(out.data(), int(out.size()));
}

ImageCompression::Result ImageCompression::inflate(const QByteArray& stream, int maxSize)
{
    Result result;
    QByteArray out;
    try {
        CryptoPP::ZlibDecompressor decompressor(new LimitedSink(out, maxSize));
        decompressor.Put(reinterpret_cast<const CryptoPP::byte*>(stream.constData()), size_t(stream.size()));
        decompressor.MessageEnd();
    } catch (const SizeLimitReached& e) {
        result.status = Status::TooLarge;
        result.error = QString::fromStdString(e.GetWhat());
        return result;
    } catch (const CryptoPP::Exception& e) {
        result.status = Status::Damaged;
        result.error = QString::fromStdString(e.GetWhat());
        return result;
    }
    result.status = Status::Ok;
    result.bytes = out;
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
