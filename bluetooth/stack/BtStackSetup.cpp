#include "bluetooth/stack/BtStackSetup.h"

#include "bluetooth/sim/SimBtKit.h"

namespace KivoBluetooth {

BtStackSetup BtStackSetup::defaults()
{
    return BtStackSetup{}.completed();
}

BtStackSetup BtStackSetup::completed() const
{
    BtStackSetup setup = *this;
    if (!setup.clock)
        setup.clock = systemClock();
    if (!setup.kit)
        setup.kit = SimBtKit::withDefaultRadio(setup.clock);
    if (!setup.keepAwake)
        setup.keepAwake = KeepAwake::processWide();
    return setup;
}

} // namespace KivoBluetooth
