#pragma once

#include "KivoCommon/CertificateCipherKey.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// The AES-256 block chain that opens access certificates.
//
// Over n = length / 16 whole blocks, with E the AES-256 forward cipher:
//   out[0] = E(in[0]) XOR IV
//   out[i] = E(in[i]) XOR in[i-1]        (the previous *input* block)
// Bytes past 16 * n are not written. src and dst may be the same buffer.
//
// Without a usable key (a malformed key setting) the result is false and
// dst[0, length) is zero-filled, so a certificate opened anyway grants the
// lowest access level.
// Free functions, reentrant.

// With the certificate key from the settings (CertificateCipherKey::fromSettings).
bool aes256ChainEncrypt(const uint8_t* src, std::size_t length, uint8_t* dst);
// The same on a copy: same size, tail bytes copied; all zeros on failure.
QByteArray aes256ChainEncrypt(const QByteArray& input);

// With an explicit key and IV; false only for null buffers.
bool aes256ChainEncrypt(const CertificateCipherKey& key, const uint8_t* src, std::size_t length, uint8_t* dst);
