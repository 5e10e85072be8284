#pragma once

#include <QStringList>

// The Bluetooth support service of this machine, for the GUI bridge and the
// start-up code. Each blocks its caller's thread; every failure reads false.

namespace KivoBluetooth {
// The first argument that selects the service-start-only mode.
constexpr const char* StartBtServiceArgument = "--start-bt-service";
} // namespace KivoBluetooth

// True when the service runs now.
bool isBluetoothServiceRunning();
// Starts the service when it is stopped and waits for the outcome; true when
// it runs at the end. Without the rights, elevateIfDenied launches an elevated
// copy of the program that only starts the service.
bool startBluetoothService(bool elevateIfDenied);
// Runs this program elevated with "--start-bt-service" and waits for it; true
// when it could be launched.
bool launchElevatedServiceStarter();

// Whether the command line (QCoreApplication::arguments(), program first)
// selects the service-start-only mode: the first argument is exactly
// "--start-bt-service".
bool isStartBtServiceMode(const QStringList& arguments);
// That mode's work: start the service without elevating again; the exit code
// is 0 when it runs afterwards, 1 when not.
int runStartBtServiceMode();
