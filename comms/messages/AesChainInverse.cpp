#include "comms/messages/AesChainInverse.h"

#include <cryptopp/aes.h>

#include <array>
#include <cstring>

namespace KivoComms {

namespace {
constexpr std::size_t Block = CryptoPP::AES::BLOCKSIZE;
static_assert(Block == CertificateCipherKey::kIvSize, "the IV is one block");
} // namespace

bool aes256ChainDecrypt(const CertificateCipherKey& key, const uint8_t* src, std::size_t length, uint8_t* dst)
{
    if (length == 0)
        return true;
    if (!src || !dst)
        return false;
    CryptoPP::AES::Decryption cipher(key.key().data(), key.key().size());
    std::array<uint8_t, Block> previous;
    std::copy(key.iv().cbegin(), key.iv().cend(), previous.begin());
    std::array<uint8_t, Block> block;
    for (std::size_t offset = 0; offset + Block <= length; offset += Block) {
        for (std::size_t i = 0; i < Block; ++i)
            block[i] = src[offset + i] ^ previous[i];
        cipher.ProcessBlock(block.data(), previous.data());
        std::memcpy(dst + offset, previous.data(), Block);
    }
    block.fill(0);
    previous.fill(0);
    return true;
}

std::optional<ByteVector> aes256ChainDecrypt(const ByteVector& input)
{
    const std::optional<CertificateCipherKey> key = CertificateCipherKey::fromSettings();
    if (!key)
        return std::nullopt;
    ByteVector output = input;
    aes256ChainDecrypt(*key, output.data(), output.size(), output.data());
    return output;
}

} // namespace KivoComms
