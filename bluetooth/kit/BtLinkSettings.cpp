#include "bluetooth/kit/BtLinkSettings.h"

#include "bluetooth/kit/BtKit.h"

namespace KivoBluetooth {

int BtLinkSettings::setAddress(const QBluetoothAddress& address, bool open)
{
    if (open)
        return BtLinkOpen;
    m_address = address;
    return BtOk;
}

int BtLinkSettings::setAuthentication(bool on, bool open)
{
    if (open)
        return BtLinkOpen;
    m_authentication = on;
    if (!on)
        m_encryption = false;
    return BtOk;
}

int BtLinkSettings::setEncryption(bool on, bool open)
{
    if (open)
        return BtLinkOpen;
    if (on && !m_authentication)
        return BtInvalidArgument;
    m_encryption = on;
    return BtOk;
}

int BtLinkSettings::setChannel(quint8 channel, bool open)
{
    if (open)
        return BtLinkOpen;
    if (channel > MaxChannel)
        return BtInvalidArgument;
    m_channel = channel;
    return BtOk;
}

} // namespace KivoBluetooth
