#include "KivoCommon/CertificateCipherKey.h"

#include "KivoCommon/LogCategories.h"

#include <QByteArray>
#include <QSettings>

#include <algorithm>

namespace {

// Installation defaults; a deployment may provision its own under the settings.
const char kDefaultKeyHex[] = "5b1e93c07a2d48f6e1b4097c3d8a62f5c4e07193b82d6fa0197e4c35d2b8a06e";
const char kDefaultIvHex[] = "a3c95e1072d84bf6193e0c7d5a28f46b";

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Exactly N bytes written as 2 * N hex digits, or false.
template <std::size_t N>
bool parseHex(const QString& text, std::array<uint8_t, N>& out)
{
    if (text.size() != int(2 * N) || !std::all_of(text.cbegin(), text.cend(), isHexDigit))
        return false;
    QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    std::copy(bytes.cbegin(), bytes.cend(), out.begin());
    bytes.fill('\0');
    return true;
}

} // namespace

std::optional<CertificateCipherKey> CertificateCipherKey::fromHex(const QString& keyHex, const QString& ivHex)
{
    CertificateCipherKey key;
    if (!parseHex(keyHex, key.m_key) || !parseHex(ivHex, key.m_iv))
        return std::nullopt;
    return key;
}

std::optional<CertificateCipherKey> CertificateCipherKey::fromSettings()
{
    const QSettings settings;
    const QString keyHex = settings.value(QLatin1String(kKeySetting), QLatin1String(kDefaultKeyHex)).toString();
    const QString ivHex = settings.value(QLatin1String(kIvSetting), QLatin1String(kDefaultIvHex)).toString();
    std::optional<CertificateCipherKey> key = fromHex(keyHex, ivHex);
    if (!key) {
        // Name the settings only; their values are secret.
        qCWarning(logKivoCommon()).noquote()
            << "certificate key settings" << kKeySetting << "and" << kIvSetting
            << "must be 64 and 32 hex digits; certificates stay closed";
    }
    return key;
}

CertificateCipherKey::~CertificateCipherKey()
{
    // Through volatile, so the wipe is not optimised away.
    volatile uint8_t* key = m_key.data();
    for (std::size_t i = 0; i < m_key.size(); ++i)
        key[i] = 0;
    volatile uint8_t* iv = m_iv.data();
    for (std::size_t i = 0; i < m_iv.size(); ++i)
        iv[i] = 0;
}
