#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include "KivoCommon/Enums.h"

#include <memory>
#include <optional>
#include <string>

// Reading the access key's certificate, and the certificate record.
//
// ReadAccessCertificateReply (0x35)
//   0      headerA
//   1      headerB
//   2-113  the enciphered certificate (112 bytes); later bytes ignored
//   113 bytes or fewer: status 3, no certificate bytes
// Opened certificate (112 bytes; aes256ChainEncrypt with the settings key)
//   0      format: only KnownFormat is read, anything else is not decoded
//   1      access level: only 0, 8, 16, 32 and 64 count, anything else is 0
//   2      not used (written 0)
//   3      bits 4-0 manufactureYear; bits 7-5 not kept
//   4      bits 7-4 manufactureMonth, bits 3-0 serial bits 19-16
//   5-6    serial bits 15-0
//   7-22   description (16 bytes as they are)
//   23...  remaining bytes, carried unchanged
// The identity (certificateId) is bytes 3-22 of the encoded record.
//
// The certificate bytes and the key never reach a log.
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x35: two header bytes and the enciphered certificate.
struct ReadAccessCertificateReply : RecvType
{
    static constexpr uint8_t Type = 0x35;
    static constexpr std::size_t CertificateSize = 112;

    uint8_t headerA = 0;
    uint8_t headerB = 0;
    ByteVector certificateBytes; // enciphered; empty or CertificateSize bytes

    // "encrypted data...": the certificate bytes are never printed.
    static std::string toString(const ReadAccessCertificateReply* reply);
};

// The fields of an opened certificate.
struct DecodedCertificate
{
    uint8_t format = 0;
    uint8_t accessLevel = 0;      // one of the known levels
    uint8_t manufactureYear = 0;  // 5 bits
    uint8_t manufactureMonth = 0; // 4 bits
    uint32_t serial = 0;          // 20 bits
    std::string description;      // 16 bytes in a decoded certificate
    ByteVector remaining;

    // Format, level, a zero byte, the identity fields, the description's
    // bytes and the remaining bytes.
    ByteVector encode() const;
};

// The access certificate of a key. Value type; reentrant.
struct Certificate
{
    static constexpr uint8_t KnownFormat = 1;
    static constexpr std::size_t IdSize = 20;

    uint8_t headerA = 0;
    uint8_t headerB = 0;
    // The opened bytes were too short or of an unknown format.
    bool notDecoded = false;
    DecodedCertificate certificate;

    // From the opened bytes (at least 112) and the reply's header bytes.
    static Certificate fromBytes(const ByteVector& opened, uint8_t headerA, uint8_t headerB);
    // From a 20-byte identity (more bytes are ignored): description and
    // identity fields only; null for fewer than 20 bytes.
    static std::shared_ptr<Certificate> decode(const ByteVector& identity);

    // The level the certificate grants: Any unless decoded with a known level.
    // Never Developer.
    Enums::Parameter_AccessLevel userAccessLevel() const;
};

// Bytes 3-22 of the encoded certificate; 20 zero bytes when the encoding is
// 22 bytes or shorter.
ByteVector certificateId(const Certificate& certificate);

// Opens the reply's certificate bytes with the settings key and builds the
// record; nothing when the reply holds no certificate bytes. A key that
// cannot be used gives a record that is not decoded.
std::optional<Certificate> openAccessCertificate(const ReadAccessCertificateReply& reply);

// Request 0x34.
struct ReadAccessCertificate : RequestKind<0x34, ReadAccessCertificateReply, Payload::None>
{
};

std::unique_ptr<ReadAccessCertificateReply> decodeReply(const ByteVector& payload,
                                                        const ReadAccessCertificate& request);

} // namespace KivoComms
