#include "KivoCommon/update/FileDigest.h"

#include "KivoCommon/files/FileChecks.h"

#include <QFile>

#include <cryptopp/sha.h>

#include <vector>

namespace {

constexpr qint64 kBlockBytes = 1024 * 1024;

template <typename Hash>
QString digestOf(const QString& path)
{
    if (!FileChecks::notReadable(path).isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    Hash hash;
    std::vector<char> block(kBlockBytes);
    for (;;) {
        const qint64 got = file.read(block.data(), kBlockBytes);
        if (got < 0)
            return QString();
        if (got == 0)
            break;
        hash.Update(reinterpret_cast<const CryptoPP::byte*>(block.data()), size_t(got));
    }
    QByteArray digest(int(Hash::DIGESTSIZE), '\0');
    hash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return QString::fromLatin1(digest.toHex().toUpper());
}

} // namespace

QString FileDigest::sha1(const QString& path)
{
    return digestOf<CryptoPP::SHA1>(path);
}

QString FileDigest::sha256(const QString& path)
{
    return digestOf<CryptoPP::SHA256>(path);
}
