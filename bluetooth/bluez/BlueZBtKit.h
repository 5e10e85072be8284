#pragma once

#include "bluetooth/kit/BtKit.h"

#include <QString>

#include <memory>

namespace KivoBluetooth {

class BlueZBus;

// The Bluetooth kit over BlueZ, the Linux radio stack, reached through its
// D-Bus interface: adapters and devices, a pairing agent, and RFCOMM links
// through registered profiles that BlueZ hands over as sockets. Talks to the
// system bus, or to the bus named by KIVO_BLUEZ_BUS_ADDRESS (tests run a
// stand-in there). The factory is thread-safe; what it makes lives on the
// thread that makes it.
class BlueZBtKit : public BtKit
{
public:
    BlueZBtKit();
    ~BlueZBtKit() override;

    std::unique_ptr<BtManager> createManager() override;
    std::unique_ptr<BtRfcommClient> createRfcommClient() override;
    std::unique_ptr<BtRfcommServer> createRfcommServer() override;

    // Why the radio is unavailable, in a few words; empty when it is available.
    QString unavailableReason() const;

private:
    std::shared_ptr<BlueZBus> m_bus;
};

} // namespace KivoBluetooth
