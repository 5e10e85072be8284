/*
 * Completes a partly filled setup on a copy, so members the caller did set are kept.
 */
#include "bluetooth/stack/BtStackSetup.h"

#include "bluetooth/stack/BtKitChoice.h"

namespace KivoBluetooth {

BtStackSetup BtStackSetup::defaults()
{
    return BtStackSetup{}.completed();
}

BtStackSetup BtStackSetup::completed() const
{
    BtStackSetup setup = *this;
    // The clock comes first because the kit made below may be given it.
    if (!setup.clock)
        setup.clock = systemClock();
    if (!setup.kit)
        setup.kit = BtKitChoice::make(BtKitChoice::fromSettings(), setup.clock);
    if (!setup.keepAwake)
        setup.keepAwake = KeepAwake::processWide();
    return setup;
}

} // namespace KivoBluetooth
