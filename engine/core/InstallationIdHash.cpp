/*
 * Turns an identifier into 64 hexadecimal digits: hash takes the installation's key from the
 * settings, made at first use, and computes the HMAC over the UTF-8 text.
 */
#include "engine/core/InstallationIdHash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QSettings>

#include <mutex>

namespace {

QByteArray installationKey()
{
    static std::mutex mutex;
    // Two first callers could otherwise each make a key, the later store replacing one already
    // used.
    std::lock_guard<std::mutex> lock(mutex);
    QSettings settings;
    QByteArray key = QByteArray::fromBase64(settings.value(QLatin1String(InstallationIdHash::kSettingsKey)).toByteArray());
    // A missing entry decodes to zero bytes; a new key makes earlier hashes unmatchable.
    if (key.size() < 32) {
        key.resize(32);
        QRandomGenerator::system()->generate(reinterpret_cast<quint32*>(key.data()),
                                             reinterpret_cast<quint32*>(key.data() + key.size()));
        settings.setValue(QLatin1String(InstallationIdHash::kSettingsKey), key.toBase64());
    }
    return key;
}

} // namespace

QString InstallationIdHash::hash(const QString& id)
{
    return QString::fromLatin1(
        QMessageAuthenticationCode::hash(id.toUtf8(), installationKey(), QCryptographicHash::Sha256).toHex());
}
