#pragma once

#include "comms/messages/ByteVector.h"

#include "KivoCommon/CertificateCipherKey.h"

#include <cstddef>
#include <cstdint>
#include <optional>

// The inverse of the certificate chain of KivoCommon/AesChain.h: what an
// access key does to a certificate so that aes256ChainEncrypt opens it. With
// D the AES-256 inverse cipher, over n = length / 16 whole blocks:
//   in[0] = D(out[0] XOR IV)
//   in[i] = D(out[i] XOR in[i-1])
// so aes256ChainEncrypt(aes256ChainDecrypt(x)) == x for whole blocks. Bytes
// past 16 * n are not written. src and dst may be the same buffer.
// Used by the simulated chair and by tests. Free functions, reentrant.

namespace KivoComms {

// With an explicit key; false only for null buffers.
bool aes256ChainDecrypt(const CertificateCipherKey& key, const uint8_t* src, std::size_t length, uint8_t* dst);

// With the certificate key of the settings, on a copy (tail bytes copied);
// nothing when the key settings are malformed.
std::optional<ByteVector> aes256ChainDecrypt(const ByteVector& input);

} // namespace KivoComms
