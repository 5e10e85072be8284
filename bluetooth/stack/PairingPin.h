#pragma once

#include <QString>

namespace KivoBluetooth {

// The PIN answered to a legacy pairing request: four decimal digits, from the
// user setting "Bluetooth/PairingPin", by default the PIN the chairs' access
// keys expect. It is a secret: nothing logs or shows it. Reentrant.
class PairingPin
{
public:
    static constexpr const char* SettingKey = "Bluetooth/PairingPin";

    static QString defaultPin();
    static bool isValid(const QString& pin);
    // The setting, or the default when it is missing or not four digits.
    static QString current();
};

} // namespace KivoBluetooth
