#pragma once

#include "KivoCommon/kivoparams/kinds/CertificateIdentity.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Service time stamps (the dealer-data and program stamps, blob parameters
// 0x800003, 0x800005, 0xC00000 and 0xC00001):
//
//   offset  size  content
//   0       5     time of writing, the shared 5-byte time stamp (PackedTimestamp.h)
//   5       20    identity of the access certificate that wrote it (CertificateIdentity.h)
//
// A stamp written without a certificate is the 5 bytes alone.
//
// Free functions, reentrant.
namespace Kivo {

// The current time, then the certificate's identity when one is given.
QByteArray makeDealerDataTimestamp(const CertificateIdentity* certificate);
QByteArray makeDealerDataTimestamp(const CertificateIdentity* certificate, const QDateTime& now);

// The time in the system locale's short date-time form, then the writer:
// " (<description> <serial number>)", or " (---)" when the stamp has no
// certificate or it does not decode. A size other than 5 or 25 bytes, or a
// time more than 365 days after now, gives the translation of
// "gui.general.unknown".
QString stampText(const QByteArray& blob);
QString stampText(const QByteArray& blob, const QDateTime& now);

} // namespace Kivo
