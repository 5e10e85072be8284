#include "KivoCommon/files/DocumentKey.h"

#include <cryptopp/misc.h>

#include <QSettings>

#include <cstring>

namespace {

// "aes256:" and 32 printable characters of our own.
constexpr char defaultKey[] = {'a', 'e', 's', '2', '5', '6', ':', 'q', 'T', '7', '#', 'm', 'W', '2', 'x',
                               '!', 'K', 'e', '9', '$', 'v', 'R', '4', 'z', '@', 'L', 'b', '6', '%',
                               'N', 'h', '3', '^', 'c', 'J', '8', '&', 'p', 'Y'};
static_assert(sizeof defaultKey == 39, "scheme prefix and 32 key characters");

} // namespace

namespace DocumentKey {

QString settingName()
{
    return QStringLiteral("Security/DocumentKey");
}

CryptoPP::SecByteBlock defaultKeyText()
{
    return CryptoPP::SecByteBlock(reinterpret_cast<const CryptoPP::byte*>(defaultKey), sizeof defaultKey);
}

CryptoPP::SecByteBlock keyText()
{
    const QSettings settings;
    QByteArray configured = settings.value(settingName()).toString().toUtf8();
    if (configured.isEmpty())
        return defaultKeyText();
    CryptoPP::SecByteBlock key(reinterpret_cast<const CryptoPP::byte*>(configured.constData()),
                               size_t(configured.size()));
    CryptoPP::SecureWipeBuffer(configured.data(), size_t(configured.size()));
    return key;
}

bool isAes256(const CryptoPP::SecByteBlock& keyString)
{
    return keyString.size() > 7 && std::memcmp(keyString.data(), "aes256:", 7) == 0;
}

} // namespace DocumentKey
