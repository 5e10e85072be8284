#include "KivoCommon/logging/LogKeySetting.h"

#include "KivoCommon/OwnFiles.h"
#include "KivoCommon/logging/LogCipher.h"

#include <QSettings>

namespace Kivo {

namespace {
constexpr int kGeneratedKeyBytes = 32;
} // namespace

QByteArray LogKeySetting::key()
{
    // The key text sits in the settings file: it is the user's alone.
    OwnFiles::makeSettingsPrivate();
    QSettings settings;
    QString text = settings.value(QLatin1String(kSettingName)).toString();
    if (text.isEmpty()) {
        text = QString::fromLatin1(LogCipher::randomBytes(kGeneratedKeyBytes).toHex());
        settings.setValue(QLatin1String(kSettingName), text);
        settings.sync();
    }
    return LogCipher::deriveKey(text);
}

} // namespace Kivo
