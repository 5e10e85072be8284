#pragma once

#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/ByteVector.h"

#include "KivoCommon/CertificateCipherKey.h"

#include <optional>

// The access key's side of the certificate (layouts in
// AccessCertificateMessages.h).
//   ReadAccessCertificateReply  headerA, headerB, the 112 enciphered bytes
//                               (fewer are padded with zeros, more cut)
//   sealCertificate             the record's encoding, padded with zeros to
//                               112 bytes (cut there), enciphered with the
//                               inverse of the chain that opens it
// The key and the plain bytes are never logged. Free functions, reentrant.
namespace KivoComms {

ByteVector encodeReply(const ReadAccessCertificateReply& reply);

// The 112 bytes a key sends for the certificate, for the given cipher key.
ByteVector sealCertificate(const DecodedCertificate& certificate, const CertificateCipherKey& key);

} // namespace KivoComms
