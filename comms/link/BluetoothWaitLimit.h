#pragma once

namespace KivoComms {

// How long the Bluetooth connection waits for one answer of the radio: a
// pairing request, one availability probe (a service lookup), the end of
// listening. From the user setting "Bluetooth/WaitLimitMs", by default 30 s,
// kept between 1 s and 10 min. A radio that never answers ends the wait as a
// failure instead of hanging the caller. Reentrant.
class BluetoothWaitLimit
{
public:
    static constexpr const char* SettingKey = "Bluetooth/WaitLimitMs";
    static constexpr int DefaultMs = 30000;
    static constexpr int MinimumMs = 1000;
    static constexpr int MaximumMs = 600000;

    // The setting, or the default when it is missing or not a number.
    static int current();
};

} // namespace KivoComms
