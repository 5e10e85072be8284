/*
 * Hands out the manager, clients and servers of the kit, all holding the one bus object made in
 * the constructor, so the single-manager claim and the channel claims kept there hold across them.
 */
#include "bluetooth/bluez/BlueZBtKit.h"

#include "bluetooth/bluez/BlueZBus.h"
#include "bluetooth/bluez/BlueZManager.h"
#include "bluetooth/bluez/BlueZRfcommClient.h"
#include "bluetooth/bluez/BlueZRfcommServer.h"

namespace KivoBluetooth {

BlueZBtKit::BlueZBtKit()
    : m_bus(std::make_shared<BlueZBus>())
{
}

BlueZBtKit::~BlueZBtKit() = default;

std::unique_ptr<BtManager> BlueZBtKit::createManager()
{
    return std::make_unique<BlueZManager>(m_bus);
}

std::unique_ptr<BtRfcommClient> BlueZBtKit::createRfcommClient()
{
    return std::make_unique<BlueZRfcommClient>(m_bus);
}

std::unique_ptr<BtRfcommServer> BlueZBtKit::createRfcommServer()
{
    return std::make_unique<BlueZRfcommServer>(m_bus);
}

QString BlueZBtKit::unavailableReason() const
{
    // Ordered from the bus inwards, since each question makes sense only once the one before it is
    // answered; the first failure is the reason given. A missing Powered property reads as false.
    if (!m_bus->isConnected())
        return QStringLiteral("the system bus cannot be reached");
    if (!m_bus->hasBlueZ())
        return QStringLiteral("BlueZ is not running on the system bus");
    const QString adapter = m_bus->adapterPath();
    if (adapter.isEmpty())
        return QStringLiteral("BlueZ has no Bluetooth adapter");
    if (!m_bus->adapterProperties(adapter).value(QStringLiteral("Powered")).toBool())
        return QStringLiteral("the Bluetooth adapter is powered off");
    return QString();
}

} // namespace KivoBluetooth
