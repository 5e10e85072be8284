#pragma once

#include "bluetooth/Clock.h"
#include "bluetooth/service/ServiceControl.h"

namespace KivoBluetooth {

// Queries and starts the Bluetooth support service, waiting for a pending
// start while it makes progress. Every failure ends in false; nothing is
// logged. Runs on its caller's thread and blocks it (sleeps of 1 to 10 s).
class BluetoothSupportService
{
public:
    static constexpr int MinPollMs = 1000;
    static constexpr int MaxPollMs = 10000;

    BluetoothSupportService(ServiceControl& control, Clock& clock, ElevatedStarter& elevated);

    // Whether the service runs now.
    bool isRunning();
    // Starts the service when it is stopped and waits for the outcome; true
    // when it runs at the end. Without the rights to start it, either launches
    // the elevated starter (elevateIfDenied) or reports whether it runs.
    bool start(bool elevateIfDenied);

private:
    // The start with the service open for starting; denied tells whether the
    // rights were missing (at the open, or when the start itself was refused).
    bool startOpened(bool& denied);
    quint32 ticks() const;

    ServiceControl& m_control;
    Clock& m_clock;
    ElevatedStarter& m_elevated;
};

} // namespace KivoBluetooth
