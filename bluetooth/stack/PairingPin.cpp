/*
 * Supplies the PIN for legacy pairing from the settings, falling back to the default.
 */
#include "bluetooth/stack/PairingPin.h"

#include "KivoCommon/LogCategories.h"

#include <QRegularExpression>
#include <QSettings>

namespace KivoBluetooth {

QString PairingPin::defaultPin()
{
    return QStringLiteral("0000");
}

bool PairingPin::isValid(const QString& pin)
{
    // Static, so the pattern is built once and shared by later calls.
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    return fourDigits.match(pin).hasMatch();
}

QString PairingPin::current()
{
    const QSettings settings;
    const QVariant stored = settings.value(QLatin1String(SettingKey));
    // A missing setting is normal and is not logged.
    if (!stored.isValid())
        return defaultPin();
    const QString pin = stored.toString();
    // A stored 123 has only three digits, so the default is used.
    if (isValid(pin))
        return pin;
    // The value itself stays out of the log.
    qCWarning(logWcl()).noquote() << "PairingPin::current" << "the pairing PIN setting is not four digits, using the default";
    return defaultPin();
}

} // namespace KivoBluetooth
