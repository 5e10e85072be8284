/*
 * Turns a serial number into a keyed digest: hash() asks key() for the secret on every call, and
 * key() makes and stores it the first time, so later calls read it back.
 */
#include "KivoCommon/system/SerialNumberHash.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

#include <array>

namespace Kivo {

namespace {
constexpr int kKeyBytes = 32;
} // namespace

QByteArray SerialNumberHash::key()
{
    QSettings settings;
    QByteArray key = QByteArray::fromHex(settings.value(QLatin1String(kSettingName)).toString().toLatin1());
    // An absent setting gives an empty array and fromHex skips characters that are not hex digits,
    // so missing and truncated text both end here.
    if (key.size() < kKeyBytes) {
        std::array<quint32, kKeyBytes / 4> words{};
        QRandomGenerator::system()->fillRange(words.data(), words.size());
        key = QByteArray(reinterpret_cast<const char*>(words.data()), kKeyBytes);
        settings.setValue(QLatin1String(kSettingName), QString::fromLatin1(key.toHex()));
        settings.sync();
    }
    return key;
}

QString SerialNumberHash::hash(const QString& serialNumberText)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(serialNumberText.toUtf8(), key(), QCryptographicHash::Sha256).toHex());
}

} // namespace Kivo
