#pragma once

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/stack/BtKitChoice.h"

#include <QStringList>
#include <QTextStream>

#include <memory>

// The Bluetooth kit every command that talks to a chair drives (bt, chair,
// engine, diagnostics, registers, rename, store): "--kit bluez" or
// "--kit simulated" anywhere among their arguments, else the
// "Bluetooth/Kit" setting (simulated unless it says otherwise). ToolRadio
// makes the radio of the choice.
namespace ToolKit {

using Kind = KivoBluetooth::BtKitChoice::Kind;

// Takes "--kit <name>" out of args; a usage error for a missing or unknown name.
Kind take(QStringList& args);
// Why the kit's radio cannot be used, or empty; asked once before the work.
QString unavailableReason(const std::shared_ptr<KivoBluetooth::BtKit>& kit);
// Prints the one line that says so and returns true when the radio is unavailable.
bool reportUnavailable(const std::shared_ptr<KivoBluetooth::BtKit>& kit, QTextStream& out);

} // namespace ToolKit
