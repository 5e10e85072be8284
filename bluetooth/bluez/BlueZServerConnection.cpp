/*
 * Pairs a remote device's address with the socket link it opened, and passes writes and closing on
 * to that link.
 */
#include "bluetooth/bluez/BlueZServerConnection.h"

#include "bluetooth/bluez/BlueZSocketLink.h"
#include "bluetooth/kit/BtKit.h"

namespace KivoBluetooth {

BlueZServerConnection::BlueZServerConnection(const QBluetoothAddress& address, std::unique_ptr<BlueZSocketLink> link)
    : m_address(address)
    , m_link(std::move(link))
{
}

// Defined here because BlueZSocketLink is only forward declared in the header.
BlueZServerConnection::~BlueZServerConnection() = default;

QBluetoothAddress BlueZServerConnection::address() const
{
    return m_address;
}

int BlueZServerConnection::write(const QByteArray& bytes)
{
    return m_link ? m_link->write(bytes) : BtNotConnected;
}

void BlueZServerConnection::close()
{
    // The closed link is kept, so a later write returns BtNotConnected.
    if (m_link)
        m_link->close();
}

} // namespace KivoBluetooth
