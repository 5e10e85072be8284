#include "bluetooth/bluez/BlueZWatch.h"

#include "bluetooth/bluez/BlueZBus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>

namespace KivoBluetooth {

namespace {
const QString ObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString Properties = QStringLiteral("org.freedesktop.DBus.Properties");
} // namespace

BlueZWatch::BlueZWatch(std::shared_ptr<BlueZBus> bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus->isConnected())
        return;
    QDBusConnection connection = m_bus->connection();
    const QString service = QLatin1String(BlueZBus::Service);
    m_owner = new QDBusServiceWatcher(service, connection, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_owner, &QDBusServiceWatcher::serviceUnregistered, this, &BlueZWatch::onOwnerLost);
    connection.connect(service, QStringLiteral("/"), ObjectManager, QStringLiteral("InterfacesAdded"), this,
                       SLOT(onInterfacesAdded(QDBusMessage)));
    connection.connect(service, QStringLiteral("/"), ObjectManager, QStringLiteral("InterfacesRemoved"), this,
                       SLOT(onInterfacesRemoved(QDBusMessage)));
    connection.connect(service, QString(), Properties, QStringLiteral("PropertiesChanged"), this,
                       SLOT(onPropertiesChanged(QDBusMessage)));
}

BlueZWatch::~BlueZWatch()
{
    if (!m_bus->isConnected())
        return;
    QDBusConnection connection = m_bus->connection();
    const QString service = QLatin1String(BlueZBus::Service);
    connection.disconnect(service, QStringLiteral("/"), ObjectManager, QStringLiteral("InterfacesAdded"), this,
                          SLOT(onInterfacesAdded(QDBusMessage)));
    connection.disconnect(service, QStringLiteral("/"), ObjectManager, QStringLiteral("InterfacesRemoved"), this,
                          SLOT(onInterfacesRemoved(QDBusMessage)));
    connection.disconnect(service, QString(), Properties, QStringLiteral("PropertiesChanged"), this,
                          SLOT(onPropertiesChanged(QDBusMessage)));
}

void BlueZWatch::onInterfacesAdded(const QDBusMessage& message)
{
    if (message.arguments().size() < 2)
        return;
    const QString path = message.arguments().at(0).value<QDBusObjectPath>().path();
    QMap<QString, QVariantMap> interfaces;
    message.arguments().at(1).value<QDBusArgument>() >> interfaces;
    const auto device = interfaces.constFind(QLatin1String(BlueZBus::DeviceInterface));
    if (device != interfaces.constEnd())
        emit deviceSeen(QBluetoothAddress(device->value(QStringLiteral("Address")).toString()));
}

void BlueZWatch::onInterfacesRemoved(const QDBusMessage& message)
{
    if (message.arguments().size() < 2)
        return;
    const QStringList interfaces = message.arguments().at(1).toStringList();
    if (interfaces.contains(QLatin1String(BlueZBus::AdapterInterface)))
        emit radioLost();
}

void BlueZWatch::onPropertiesChanged(const QDBusMessage& message)
{
    if (message.arguments().size() < 2)
        return;
    const QString interface = message.arguments().at(0).toString();
    QVariantMap changed;
    message.arguments().at(1).value<QDBusArgument>() >> changed;
    if (interface == QLatin1String(BlueZBus::AdapterInterface)) {
        const auto powered = changed.constFind(QStringLiteral("Powered"));
        if (powered != changed.constEnd() && !powered->toBool())
            emit radioLost();
    } else if (interface == QLatin1String(BlueZBus::DeviceInterface) && changed.contains(QStringLiteral("RSSI"))) {
        // A device BlueZ knew already shows up in an inquiry as a new signal strength.
        emit deviceSeen(BlueZBus::addressOfPath(message.path()));
    }
}

void BlueZWatch::onOwnerLost()
{
    emit radioLost();
}

} // namespace KivoBluetooth
