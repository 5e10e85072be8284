#pragma once

#include "bluetooth/stack/BtKitChoice.h"

// The Bluetooth support service as the bridge sees it: on the simulated kit
// it always runs and starting does nothing; on the BlueZ kit the service
// manager is asked. Blocks its caller (BlueZ only): the bridge starts it
// through BtServiceStarter, on a worker. Value type, reentrant.
class BtServiceControl
{
public:
    explicit BtServiceControl(KivoBluetooth::BtKitChoice::Kind kind);

    bool isRunning() const;
    // True when it runs afterwards.
    bool start(bool elevateIfDenied) const;

private:
    KivoBluetooth::BtKitChoice::Kind m_kind;
};
