/*
 * Chooses the key string that documents are opened with. keyText() and settingIsMalformed() both
 * fetch the setting anew through configuredKey() and judge it with isWellFormed(), so they apply
 * one rule and share no state. The default stands in only for a setting that is absent, never for
 * one that is refused.
 */
#include "KivoCommon/files/DocumentKey.h"

#include "KivoCommon/LogCategories.h"

#include <cryptopp/misc.h>

#include <QSettings>

#include <cstring>

namespace {

constexpr char prefix[] = "aes256:";
// sizeof counts the terminating zero of the literal, so 8 - 1 gives 7.
constexpr size_t prefixLength = sizeof prefix - 1;
constexpr size_t keyCharacters = 32;

// "aes256:" and 32 printable characters of our own.
constexpr char defaultKey[] = {'a', 'e', 's', '2', '5', '6', ':', 'q', 'T', '7', '#', 'm', 'W', '2', 'x',
                               '!', 'K', 'e', '9', '$', 'v', 'R', '4', 'z', '@', 'L', 'b', '6', '%',
                               'N', 'h', '3', '^', 'c', 'J', '8', '&', 'p', 'Y'};
// The array is a list of characters without a terminating zero, so its size must be exactly 7 + 32
// = 39.
static_assert(sizeof defaultKey == prefixLength + keyCharacters, "scheme prefix and 32 key characters");

// The setting's bytes, or none when it is not set.
bool configuredKey(CryptoPP::SecByteBlock& key)
{
    const QSettings settings;
    // A setting that is present but empty still counts as configured: it yields a key of length
    // zero, which isWellFormed() refuses.
    if (!settings.contains(DocumentKey::settingName()))
        return false;
    QByteArray configured = settings.value(DocumentKey::settingName()).toString().toUtf8();
    key.Assign(reinterpret_cast<const CryptoPP::byte*>(configured.constData()), size_t(configured.size()));
    // Assign has made its own copy, so this one is overwritten before its memory is released.
    CryptoPP::SecureWipeBuffer(configured.data(), size_t(configured.size()));
    return true;
}

QString shapeError()
{
    return QStringLiteral("the setting \"%1\" is not \"aes256:\" followed by 32 printable characters; "
                          "no document can be opened or created until it is corrected or removed")
        .arg(DocumentKey::settingName());
}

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

bool isWellFormed(const CryptoPP::SecByteBlock& keyString)
{
    // The length is compared first, so memcmp cannot read past the end of a short key.
    if (keyString.size() != prefixLength + keyCharacters
        || std::memcmp(keyString.data(), prefix, prefixLength) != 0)
        return false;
    for (size_t i = prefixLength; i < keyString.size(); ++i) {
        // The range runs from '!' to '~', which shuts out the space (0x20), control characters and
        // the bytes of any non-ASCII character in UTF-8.
        if (keyString[i] < 0x21 || keyString[i] > 0x7E)
            return false;
    }
    return true;
}

bool settingIsMalformed()
{
    CryptoPP::SecByteBlock key;
    return configuredKey(key) && !isWellFormed(key);
}

CryptoPP::SecByteBlock keyText()
{
    CryptoPP::SecByteBlock key;
    if (!configuredKey(key))
        return defaultKeyText();
    if (isWellFormed(key))
        return key;
    qCWarning(logKivoCommon()).noquote() << kivoTag("DocumentKey::keyText", __LINE__) << shapeError();
    return CryptoPP::SecByteBlock();
}

} // namespace DocumentKey
