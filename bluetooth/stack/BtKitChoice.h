#pragma once

#include "bluetooth/Clock.h"
#include "bluetooth/kit/BtKit.h"

#include <QString>

#include <memory>
#include <optional>

namespace KivoBluetooth {

// Which Bluetooth kit the program drives: the simulated radio (the default)
// or the machine's own radio through BlueZ. Chosen by the setting
// "Bluetooth/Kit" ("simulated" or "bluez"); the tool's --kit overrides it.
// Thread-safe.
class BtKitChoice
{
public:
    enum class Kind { Simulated, BlueZ };

    static constexpr const char* SettingKey = "Bluetooth/Kit";

    // "simulated" or "bluez" (any case); nothing for anything else.
    static std::optional<Kind> parse(const QString& text);
    static QString name(Kind kind);
    // The setting; an unknown value is logged and read as the default.
    static Kind fromSettings();
    // A fresh kit of the kind; the simulated one has one radio.
    static std::shared_ptr<BtKit> make(Kind kind, std::shared_ptr<Clock> clock);
};

} // namespace KivoBluetooth
