#pragma once

namespace KivoBluetooth {

// The platform's way to keep the machine from sleeping. KeepAwake calls it
// under its own lock, from whichever thread requests or releases.
class SleepInhibitor
{
public:
    virtual ~SleepInhibitor() = default;
    // Takes the hold; false when the platform refused or is not there.
    virtual bool acquire() = 0;
    // Gives the hold back (only after a successful acquire).
    virtual void release() = 0;
};

} // namespace KivoBluetooth
