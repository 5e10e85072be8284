#include "comms/messages/AccessCertificateMessages.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ReplyDecoding.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/AesChain.h"

#include <algorithm>

namespace KivoComms {

namespace {

constexpr std::size_t HeaderSize = 2;
constexpr std::size_t IdOffset = 3;
constexpr std::size_t DescriptionSize = 16;

// The certificate is protected by a shared cipher only, so its level byte is
// taken for one of the levels a key may grant, never for anything higher.
uint8_t knownAccessLevel(uint8_t level)
{
    return static_cast<uint8_t>(AccessLevels::keyAccessLevel(level));
}

// The identity fields from bytes 0-3 of an identity (bytes 3-6 of a certificate).
// The key bits of the first byte are not kept.
void readIdentity(ByteScanner& scanner, DecodedCertificate& certificate)
{
    const ReplyDecoding::ModuleIdentity identity = ReplyDecoding::readModuleIdentity(scanner);
    certificate.manufactureYear = identity.year;
    certificate.manufactureMonth = identity.month;
    certificate.serial = identity.serial;
}

std::string readText(ByteScanner& scanner, std::size_t size)
{
    const ByteVector bytes = scanner.readBytes(size);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

ByteVector DecodedCertificate::encode() const
{
    constexpr std::size_t HeadSize = IdOffset + 4;
    ByteVector bytes(HeadSize + description.size() + remaining.size());
    bytes[0] = format;
    bytes[1] = accessLevel;
    bytes[3] = manufactureYear & 0x1F;
    bytes[4] = static_cast<uint8_t>((manufactureMonth << 4) | ((serial >> 16) & 0x0F));
    bytes[5] = static_cast<uint8_t>(serial >> 8);
    bytes[6] = static_cast<uint8_t>(serial);
    const auto tail = std::copy(description.begin(), description.end(), bytes.begin() + HeadSize);
    std::copy(remaining.begin(), remaining.end(), tail);
    return bytes;
}

Certificate Certificate::fromBytes(const ByteVector& opened, uint8_t headerA, uint8_t headerB)
{
    Certificate record;
    record.headerA = headerA;
    record.headerB = headerB;
    if (opened.size() < ReadAccessCertificateReply::CertificateSize || opened[0] != KnownFormat) {
        record.notDecoded = true;
        return record;
    }
    ByteScanner scanner(opened);
    DecodedCertificate& certificate = record.certificate;
    certificate.format = scanner.readUInt8();
    certificate.accessLevel = knownAccessLevel(scanner.readUInt8());
    scanner.skip(1);
    readIdentity(scanner, certificate);
    certificate.description = readText(scanner, DescriptionSize);
    certificate.remaining = scanner.readRest();
    return record;
}

std::shared_ptr<Certificate> Certificate::decode(const ByteVector& identity)
{
    if (identity.size() < IdSize)
        return nullptr;
    auto record = std::make_shared<Certificate>();
    ByteScanner scanner(identity);
    readIdentity(scanner, record->certificate);
    record->certificate.description = readText(scanner, DescriptionSize);
    return record;
}

Enums::Parameter_AccessLevel Certificate::userAccessLevel() const
{
    if (notDecoded)
        return Enums::AccessLevel_Any;
    return AccessLevels::keyAccessLevel(certificate.accessLevel);
}

ByteVector certificateId(const Certificate& certificate)
{
    const ByteVector encoded = certificate.certificate.encode();
    if (encoded.size() < IdOffset + Certificate::IdSize)
        return ByteVector(Certificate::IdSize, 0);
    const auto first = encoded.begin() + std::ptrdiff_t(IdOffset);
    return ByteVector(first, first + std::ptrdiff_t(Certificate::IdSize));
}

std::optional<Certificate> openAccessCertificate(const ReadAccessCertificateReply& reply)
{
    if (reply.certificateBytes.size() < ReadAccessCertificateReply::CertificateSize)
        return std::nullopt;
    ByteVector opened(ReadAccessCertificateReply::CertificateSize);
    // Without a usable key the result is zero-filled, which is no known format.
    (void)aes256ChainEncrypt(reply.certificateBytes.data(), opened.size(), opened.data());
    Certificate record = Certificate::fromBytes(opened, reply.headerA, reply.headerB);
    std::fill(opened.begin(), opened.end(), uint8_t(0));
    return record;
}

std::unique_ptr<ReadAccessCertificateReply> decodeReply(const ByteVector& payload, const ReadAccessCertificate&)
{
    return ReplyDecoding::decode<ReadAccessCertificateReply>(
        payload, [](ByteScanner& scanner, ReadAccessCertificateReply& reply) {
            // A reply without the whole certificate is of no use.
            if (scanner.size() < HeaderSize + ReadAccessCertificateReply::CertificateSize)
                return false;
            reply.headerA = scanner.readUInt8();
            reply.headerB = scanner.readUInt8();
            reply.certificateBytes = scanner.readBytes(ReadAccessCertificateReply::CertificateSize);
            return true;
        });
}

std::string ReadAccessCertificateReply::toString(const ReadAccessCertificateReply* reply)
{
    return reply ? "encrypted data..." : "";
}

} // namespace KivoComms
