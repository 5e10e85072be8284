#include "gui/platform/BtServiceControl.h"

#include "bluetooth/service/BluetoothServiceFunctions.h"

BtServiceControl::BtServiceControl(KivoBluetooth::BtKitChoice::Kind kind)
    : m_kind(kind)
{
}

bool BtServiceControl::isRunning() const
{
    return m_kind == KivoBluetooth::BtKitChoice::Kind::Simulated || isBluetoothServiceRunning();
}

bool BtServiceControl::start(bool elevateIfDenied) const
{
    if (m_kind == KivoBluetooth::BtKitChoice::Kind::Simulated)
        return true;
    return startBluetoothService(elevateIfDenied);
}
