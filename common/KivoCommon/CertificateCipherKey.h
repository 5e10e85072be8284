#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// The AES-256 key and initialisation vector that open access certificates.
//
// They come from the settings "Security/CertificateKey" (64 hex digits) and
// "Security/CertificateIV" (32 hex digits); when a setting is absent the
// program's own default applies, so the feature works out of the box. A
// setting that is present but not exactly that many hex digits gives no key.
// The key is a secret: it is never logged, and the memory is wiped when the
// object goes away.
// Value type; reentrant.
class CertificateCipherKey
{
public:
    static constexpr int kKeySize = 32;
    static constexpr int kIvSize = 16;

    static constexpr const char* kKeySetting = "Security/CertificateKey";
    static constexpr const char* kIvSetting = "Security/CertificateIV";

    // From the two settings (or their defaults); nothing when one is malformed.
    static std::optional<CertificateCipherKey> fromSettings();
    // From hex texts; nothing unless they are exactly 64 and 32 hex digits.
    static std::optional<CertificateCipherKey> fromHex(const QString& keyHex, const QString& ivHex);

    CertificateCipherKey(const CertificateCipherKey&) = default;
    CertificateCipherKey& operator=(const CertificateCipherKey&) = default;
    ~CertificateCipherKey();

    const std::array<uint8_t, kKeySize>& key() const { return m_key; }
    const std::array<uint8_t, kIvSize>& iv() const { return m_iv; }

private:
    CertificateCipherKey() = default;

    std::array<uint8_t, kKeySize> m_key{};
    std::array<uint8_t, kIvSize> m_iv{};
};
