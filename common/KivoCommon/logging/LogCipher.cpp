#include "KivoCommon/logging/LogCipher.h"

#include <cryptopp/osrng.h>
#include <cryptopp/salsa.h>
#include <cryptopp/sha.h>

#include <cassert>

namespace Kivo {

namespace {
const char kKeyCheckLabel[] = "kvo-key-check";

const CryptoPP::byte* bytes(const QByteArray& data)
{
    return reinterpret_cast<const CryptoPP::byte*>(data.constData());
}
} // namespace

struct LogCipher::State
{
    CryptoPP::Salsa20::Encryption salsa;
};

QByteArray LogCipher::deriveKey(const QString& keyText)
{
    const QByteArray text = keyText.toUtf8();
    QByteArray key(CryptoPP::SHA256::DIGESTSIZE, '\0');
    CryptoPP::SHA256().CalculateDigest(reinterpret_cast<CryptoPP::byte*>(key.data()), bytes(text), text.size());
    return key;
}

QByteArray LogCipher::keyCheck(const QByteArray& key)
{
    CryptoPP::SHA256 hash;
    hash.Update(reinterpret_cast<const CryptoPP::byte*>(kKeyCheckLabel), sizeof(kKeyCheckLabel) - 1);
    hash.Update(bytes(key), key.size());
    QByteArray digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    hash.Final(reinterpret_cast<CryptoPP::byte*>(digest.data()));
    return digest.left(kKeyCheckSize);
}

QByteArray LogCipher::randomBytes(int count)
{
    QByteArray data(count, '\0');
    CryptoPP::AutoSeededRandomPool pool;
    pool.GenerateBlock(reinterpret_cast<CryptoPP::byte*>(data.data()), data.size());
    return data;
}

LogCipher::LogCipher(const QByteArray& key, const QByteArray& nonce)
    : m_state(std::make_unique<State>())
{
    assert(key.size() == kKeySize && nonce.size() == kNonceSize);
    m_state->salsa.SetKeyWithIV(bytes(key), key.size(), bytes(nonce), nonce.size());
}

LogCipher::~LogCipher() = default;

void LogCipher::process(char* data, int size)
{
    if (size <= 0)
        return;
    auto* p = reinterpret_cast<CryptoPP::byte*>(data);
    m_state->salsa.ProcessData(p, p, static_cast<size_t>(size));
}

QByteArray LogCipher::processed(QByteArray data)
{
    process(data.data(), data.size());
    return data;
}

} // namespace Kivo
