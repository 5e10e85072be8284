#include "KivoCommon/logging/LogBundle.h"

#include "sqlext/ByteReader.h"

#include <cryptopp/gzip.h>
#include <zlib.h>

#include <QSet>

#include <algorithm>
#include <limits>

namespace Kivo::LogBundle {

namespace {

constexpr int kMagicSize = 4;
constexpr int kFixedHeaderSize = kMagicSize + 1 + 2;
// Output grows in steps and inflating stops one byte past the limit, so a
// gzip bomb is caught before much more than the limit is held.
constexpr qint64 kFirstOutputStep = 64 * 1024;

Status gunzip(const QByteArray& file, QByteArray* container, qint64 limit)
{
    container->clear();
    z_stream z{};
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) // gzip wrapper only
        return Status::BadCompression;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(file.constData()));
    z.avail_in = uInt(file.size());
    const qint64 cap = std::min<qint64>(limit + 1, std::numeric_limits<int>::max());
    QByteArray out;
    out.resize(int(std::min(cap, std::max(kFirstOutputStep, qint64(file.size()) * 4))));
    int rc = Z_OK;
    Status status = Status::BadCompression;
    while (true) {
        z.next_out = reinterpret_cast<Bytef*>(out.data() + z.total_out);
        z.avail_out = uInt(out.size() - int(z.total_out));
        rc = inflate(&z, Z_FINISH);
        if (qint64(z.total_out) > limit) {
            status = Status::TooLarge;
            break;
        }
        if (rc == Z_STREAM_END) {
            // One member and nothing after it.
            if (z.avail_in == 0) {
                out.truncate(int(z.total_out));
                *container = out;
                status = Status::Ok;
            }
            break;
        }
        if (z.avail_out != 0 || (rc != Z_OK && rc != Z_BUF_ERROR) || qint64(out.size()) >= cap)
            break;
        out.resize(int(std::min(cap, qint64(out.size()) * 2)));
    }
    inflateEnd(&z);
    return status;
}

} // namespace

bool isValidMemberName(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.toUtf8().size() > std::numeric_limits<quint16>::max())
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QByteArray encodeContainer(const std::vector<LogBundleMember>& members)
{
    QByteArray out(kMagic, kMagicSize);
    out.append(char(kVersion));
    KivoSql::appendU16(out, quint16(members.size()));
    for (const LogBundleMember& member : members) {
        const QByteArray name = member.name.toUtf8();
        KivoSql::appendU16(out, quint16(name.size()));
        out += name;
        KivoSql::appendU32(out, quint32(member.data.size()));
        out += member.data;
    }
    return out;
}

Status decodeContainer(const QByteArray& container, std::vector<LogBundleMember>* members)
{
    members->clear();
    if (!container.startsWith(QByteArray(kMagic, kMagicSize)))
        return container.size() < kMagicSize && QByteArray(kMagic).startsWith(container) ? Status::Truncated
                                                                                       : Status::NotABundle;
    if (container.size() < kFixedHeaderSize)
        return Status::Truncated;
    if (quint8(container.at(kMagicSize)) != kVersion)
        return Status::UnsupportedVersion;

    KivoSql::ByteReader reader{KivoSql::ByteSpan(container)};
    uint16_t count = 0;
    (void)reader.skip(kMagicSize + 1);
    (void)reader.readU16(count); // both fit: the fixed header is there

    std::vector<LogBundleMember> result;
    QSet<QString> names;
    for (int i = 0; i < count; ++i) {
        uint16_t nameLength = 0;
        uint32_t dataLength = 0;
        KivoSql::ByteSpan nameBytes;
        KivoSql::ByteSpan data;
        if (!reader.readU16(nameLength) || !reader.readSpan(nameLength, nameBytes) || !reader.readU32(dataLength)
            || !reader.readSpan(dataLength, data))
            return Status::Truncated;
        LogBundleMember member;
        member.data = QByteArray(reinterpret_cast<const char*>(data.data), int(data.size));
        const QByteArray nameUtf8(reinterpret_cast<const char*>(nameBytes.data), int(nameBytes.size));
        member.name = QString::fromUtf8(nameUtf8);
        // Names that do not survive UTF-8 decoding are refused as well.
        if (member.name.toUtf8() != nameUtf8 || !isValidMemberName(member.name) || names.contains(member.name))
            return Status::BadName;
        names.insert(member.name);
        result.push_back(std::move(member));
    }
    if (!reader.atEnd())
        return Status::TrailingBytes;
    *members = std::move(result);
    return Status::Ok;
}

bool encode(const std::vector<LogBundleMember>& members, QByteArray* file, qint64 maxContainerBytes)
{
    if (members.size() > std::numeric_limits<quint16>::max())
        return false;
    qint64 total = kFixedHeaderSize;
    QSet<QString> names;
    for (const LogBundleMember& member : members) {
        if (!isValidMemberName(member.name) || names.contains(member.name))
            return false;
        names.insert(member.name);
        total += 2 + member.name.toUtf8().size() + 4 + member.data.size();
    }
    if (total > maxContainerBytes)
        return false;

    const QByteArray container = encodeContainer(members);
    std::string compressed;
    try {
        CryptoPP::Gzip gzip(new CryptoPP::StringSink(compressed));
        gzip.Put(reinterpret_cast<const CryptoPP::byte*>(container.constData()), size_t(container.size()));
        gzip.MessageEnd();
    } catch (const CryptoPP::Exception&) {
        return false;
    }
    *file = QByteArray(compressed.data(), int(compressed.size()));
    return true;
}

Status decode(const QByteArray& file, std::vector<LogBundleMember>* members, qint64 maxContainerBytes)
{
    members->clear();
    QByteArray container;
    const Status status = gunzip(file, &container, maxContainerBytes);
    if (status != Status::Ok)
        return status;
    return decodeContainer(container, members);
}

QString statusText(Status status)
{
    switch (status) {
    case Status::Ok:
        return QStringLiteral("ok");
    case Status::BadCompression:
        return QStringLiteral("not a gzip file, or its data is damaged");
    case Status::TooLarge:
        return QStringLiteral("larger than %1 bytes when unpacked").arg(kMaxContainerBytes);
    case Status::NotABundle:
        return QStringLiteral("not a log bundle");
    case Status::UnsupportedVersion:
        return QStringLiteral("a log bundle of an unknown version");
    case Status::Truncated:
        return QStringLiteral("the log bundle is cut short");
    case Status::TrailingBytes:
        return QStringLiteral("unexpected bytes after the last log file");
    case Status::BadName:
        return QStringLiteral("a log file name in the bundle is not a plain, unique file name");
    }
    return QString();
}

} // namespace Kivo::LogBundle
