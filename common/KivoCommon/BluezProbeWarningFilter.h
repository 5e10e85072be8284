#pragma once

namespace Kivo {

// Qt Bluetooth probes the system's BlueZ daemon when a value type such as
// QBluetoothServiceInfo is first made, and without one it warns "Cannot find a
// running Bluez. Please check the Bluez installation." through qWarning() (the
// "default" category, so no category rule can silence it without silencing all).
// Programs that run over the simulated radio need no BlueZ: this drops that one
// line and hands every other message on to the handler that was installed before.
// Call it once, early (before other handlers are installed, so that they pass
// messages on to it); later calls change nothing. Thread-safe.
void installBluezProbeWarningFilter();

} // namespace Kivo
