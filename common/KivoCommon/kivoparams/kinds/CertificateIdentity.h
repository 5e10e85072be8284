#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace Kivo {

// The 20-byte identity of an access certificate, as the parameter write and
// the dealer-data time stamps carry it after their 5-byte time:
//
//   byte   bits   field
//   0      4..0   year of the serial number (5 bits; bits 7..5 not kept)
//   1      7..4   month of the serial number (4 bits, 0 = January)
//   1..3   19..0  serial (bits 3..0 of byte 1, then bytes 2 and 3)
//   4..19         description (16 bytes of text, zero-padded)
//
// Decoding needs at least 20 bytes (more are ignored). Twenty zero bytes are
// what a writer stores when it held no certificate: they decode to none.
//
// Value type, reentrant.
struct CertificateIdentity
{
    static constexpr int size = 20;

    uint8_t year = 0;
    uint8_t month = 0;
    uint32_t serial = 0;
    QByteArray description; // 16 bytes as stored

    static std::optional<CertificateIdentity> decode(const QByteArray& bytes);
    // The 20 bytes; the description is padded or cut to 16 bytes.
    QByteArray encode() const;
    // The description up to its first zero byte, as UTF-8.
    QString descriptionText() const;
};

} // namespace Kivo
