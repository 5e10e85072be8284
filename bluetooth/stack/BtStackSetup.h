#pragma once

#include "bluetooth/Clock.h"
#include "bluetooth/kit/BtKit.h"
#include "bluetooth/power/KeepAwake.h"

#include <memory>

namespace KivoBluetooth {

// What a Bluetooth-stack thread is built from: the kit it drives, the clock of
// its timers and the keep-awake its links hold. A value type.
struct BtStackSetup
{
    std::shared_ptr<BtKit> kit;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<KeepAwake> keepAwake;

    // The kit the setting chooses (the simulated one with one radio unless
    // "Bluetooth/Kit" says bluez), real time and the process's keep-awake.
    static BtStackSetup defaults();
    // Fills what is missing from the defaults.
    BtStackSetup completed() const;
};

} // namespace KivoBluetooth
