#include "KivoCommon/AesChain.h"

#include <cryptopp/aes.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace {
constexpr std::size_t kBlock = CryptoPP::AES::BLOCKSIZE;
static_assert(kBlock == CertificateCipherKey::kIvSize, "the IV is one block");
} // namespace

bool aes256ChainEncrypt(const CertificateCipherKey& key, const uint8_t* src, std::size_t length, uint8_t* dst)
{
    if (length == 0)
        return true;
    if (!src || !dst) {
        if (dst)
            std::fill(dst, dst + length, uint8_t(0));
        return false;
    }

    CryptoPP::AES::Encryption cipher(key.key().data(), key.key().size());
    std::array<uint8_t, kBlock> previous;
    std::copy(key.iv().cbegin(), key.iv().cend(), previous.begin());
    std::array<uint8_t, kBlock> in;
    std::array<uint8_t, kBlock> enciphered;
    for (std::size_t offset = 0; offset + kBlock <= length; offset += kBlock) {
        // Copy the input block first: with src == dst it is overwritten below.
        std::memcpy(in.data(), src + offset, kBlock);
        cipher.ProcessBlock(in.data(), enciphered.data());
        for (std::size_t i = 0; i < kBlock; ++i)
            dst[offset + i] = enciphered[i] ^ previous[i];
        previous = in;
    }
    return true;
}

bool aes256ChainEncrypt(const uint8_t* src, std::size_t length, uint8_t* dst)
{
    const std::optional<CertificateCipherKey> key = CertificateCipherKey::fromSettings();
    if (!key) {
        if (dst)
            std::fill(dst, dst + length, uint8_t(0));
        return false;
    }
    return aes256ChainEncrypt(*key, src, length, dst);
}

QByteArray aes256ChainEncrypt(const QByteArray& input)
{
    QByteArray output = input;
    auto* bytes = reinterpret_cast<uint8_t*>(output.data());
    aes256ChainEncrypt(bytes, std::size_t(output.size()), bytes);
    return output;
}
