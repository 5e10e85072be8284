#include "KivoCommon/kivoparams/kinds/CertificateIdentity.h"

#include <algorithm>

namespace Kivo {

namespace {
constexpr int descriptionSize = 16;
constexpr int descriptionOffset = 4;
} // namespace

std::optional<CertificateIdentity> CertificateIdentity::decode(const QByteArray& bytes)
{
    if (bytes.size() < size)
        return std::nullopt;
    const QByteArray identity = bytes.left(size);
    if (std::all_of(identity.cbegin(), identity.cend(), [](char byte) { return byte == 0; }))
        return std::nullopt;
    const auto byte = [&identity](int index) { return uint8_t(identity.at(index)); };
    CertificateIdentity result;
    result.year = byte(0) & 0x1Fu;
    result.month = uint8_t(byte(1) >> 4);
    result.serial = uint32_t(byte(1) & 0x0Fu) << 16 | uint32_t(byte(2)) << 8 | byte(3);
    result.description = identity.mid(descriptionOffset, descriptionSize);
    return result;
}

QByteArray CertificateIdentity::encode() const
{
    QByteArray bytes(size, '\0');
    bytes[0] = char(year & 0x1Fu);
    bytes[1] = char((month & 0x0Fu) << 4 | (serial >> 16 & 0x0Fu));
    bytes[2] = char(serial >> 8 & 0xFFu);
    bytes[3] = char(serial & 0xFFu);
    const QByteArray text = description.left(descriptionSize);
    std::copy(text.cbegin(), text.cend(), bytes.begin() + descriptionOffset);
    return bytes;
}

QString CertificateIdentity::descriptionText() const
{
    const int end = description.indexOf('\0');
    const QByteArray text = end < 0 ? description : description.left(end);
    return QString::fromUtf8(text.constData(), text.size());
}

} // namespace Kivo
