/*
 * Opens the connection to BlueZ's bus and turns questions about its object tree into blocking
 * calls. Queries to BlueZ go through call(), which reports a dead connection as an error reply, so
 * callers need to test only the reply. Nothing BlueZ says is cached: paths and properties are
 * asked for again each time and may differ between two calls. The state kept besides the
 * connection is atomic: the number for the next own object path, the manager claim and the channel
 * bits.
 */
#include "bluetooth/bluez/BlueZBus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusReply>

#include <algorithm>

namespace KivoBluetooth {

const char* const BlueZBus::AddressVariable = "KIVO_BLUEZ_BUS_ADDRESS";
const char* const BlueZBus::Service = "org.bluez";
const char* const BlueZBus::AdapterInterface = "org.bluez.Adapter1";
const char* const BlueZBus::DeviceInterface = "org.bluez.Device1";

namespace {
QDBusConnection openBus()
{
    const QByteArray address = qgetenv(BlueZBus::AddressVariable);
    if (address.isEmpty())
        return QDBusConnection::systemBus();
    // One named connection per address and process; every kit shares it.
    const QString name = QStringLiteral("kivo-bluez-") + QString::fromUtf8(address);
    return QDBusConnection::connectToBus(QString::fromUtf8(address), name);
}
} // namespace

BlueZBus::BlueZBus()
    : m_connection(openBus())
{
}

bool BlueZBus::isConnected() const
{
    return m_connection.isConnected();
}

bool BlueZBus::hasBlueZ() const
{
    if (!isConnected())
        return false;
    // Put to the bus daemon, not to BlueZ, so the answer does not depend on BlueZ responding. That
    // is why it bypasses call(), which addresses BlueZ's own name.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("NameHasOwner"));
    ask << QLatin1String(Service);
    const QDBusMessage reply = m_connection.call(ask, QDBus::Block, CallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()
           && reply.arguments().first().toBool();
}

QDBusMessage BlueZBus::message(const QString& path, const QString& interface, const QString& method,
                               const QVariantList& args) const
{
    QDBusMessage message = QDBusMessage::createMethodCall(QLatin1String(Service), path, interface, method);
    message.setArguments(args);
    return message;
}

QDBusMessage BlueZBus::call(const QString& path, const QString& interface, const QString& method,
                            const QVariantList& args, int timeoutMs) const
{
    const QDBusMessage ask = message(path, interface, method, args);
    if (!isConnected())
        return ask.createErrorReply(QDBusError::Disconnected, QStringLiteral("no bus"));
    return m_connection.call(ask, QDBus::Block, timeoutMs);
}

QList<BlueZBus::Object> BlueZBus::objects(const QString& interface) const
{
    QList<Object> found;
    const QDBusMessage reply = call(QStringLiteral("/"), QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                    QStringLiteral("GetManagedObjects"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return found;
    // a{oa{sa{sv}}}, read by hand: the outer key is an object path.
    const QDBusArgument tree = reply.arguments().first().value<QDBusArgument>();
    tree.beginMap();
    while (!tree.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> interfaces;
        tree.beginMapEntry();
        tree >> path >> interfaces;
        tree.endMapEntry();
        const auto it = interfaces.constFind(interface);
        if (it != interfaces.constEnd())
            found.append({path.path(), it.value()});
    }
    tree.endMap();
    // The reply promises no order, and adapterPath() takes the first entry; sorting keeps that
    // choice the same between calls, /org/bluez/hci0 before /org/bluez/hci1.
    std::sort(found.begin(), found.end(), [](const Object& a, const Object& b) { return a.path < b.path; });
    return found;
}

QString BlueZBus::adapterPath() const
{
    const QList<Object> adapters = objects(QLatin1String(AdapterInterface));
    return adapters.isEmpty() ? QString() : adapters.first().path;
}

namespace {
// An empty path gives an empty map without a bus call, so the result of a failed path lookup can
// be passed straight in.
QVariantMap allProperties(const BlueZBus& bus, const QString& path, const char* interface)
{
    if (path.isEmpty())
        return {};
    const QDBusMessage reply = bus.call(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                        QStringLiteral("GetAll"), {QLatin1String(interface)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    QVariantMap properties;
    // Qt leaves a map argument packed in a QDBusArgument; streaming it out does the conversion.
    reply.arguments().first().value<QDBusArgument>() >> properties;
    return properties;
}
} // namespace

QVariantMap BlueZBus::adapterProperties(const QString& adapterPath) const
{
    return allProperties(*this, adapterPath, AdapterInterface);
}

QString BlueZBus::devicePath(const QString& adapterPath, const QBluetoothAddress& address) const
{
    if (adapterPath.isEmpty() || address.isNull())
        return {};
    // The added slash keeps one adapter from matching another whose name it begins: without it,
    // hci1 would also accept hci10/dev_00_11_22_33_44_55.
    for (const Object& device : objects(QLatin1String(DeviceInterface)))
        if (device.path.startsWith(adapterPath + QLatin1Char('/'))
            && QBluetoothAddress(device.properties.value(QStringLiteral("Address")).toString()) == address)
            return device.path;
    return {};
}

QVariantMap BlueZBus::deviceProperties(const QString& devicePath) const
{
    return allProperties(*this, devicePath, DeviceInterface);
}

QString BlueZBus::ownObjectPath(const char* kind)
{
    // The counter is shared by all kinds and never steps back, so concurrent callers get distinct
    // paths: "profile" may become /org/kivo/bluez/profile1 and the next object, of whatever kind,
    // ends in 2.
    return QStringLiteral("/org/kivo/bluez/%1%2").arg(QLatin1String(kind)).arg(m_nextObject++);
}

QBluetoothAddress BlueZBus::addressOfPath(const QString& devicePath)
{
    const QString last = devicePath.section(QLatin1Char('/'), -1);
    if (!last.startsWith(QLatin1String("dev_")))
        return {};
    // Drops the four characters of "dev_" and restores the colons: dev_00_11_22_33_44_55 becomes
    // 00:11:22:33:44:55.
    return QBluetoothAddress(last.mid(4).replace(QLatin1Char('_'), QLatin1Char(':')));
}

QList<QBluetoothUuid> BlueZBus::uuidsOf(const QVariantMap& deviceProperties)
{
    QList<QBluetoothUuid> uuids;
    for (const QString& text : deviceProperties.value(QStringLiteral("UUIDs")).toStringList()) {
        const QBluetoothUuid uuid(text);
        // Skipping unreadable text moves later entries up one place. Channels are places in this
        // filtered list, so numbering and looking up must both start from it.
        if (!uuid.isNull())
            uuids.append(uuid);
    }
    return uuids;
}

quint8 BlueZBus::claimChannel(quint8 from)
{
    for (quint8 channel = std::max<quint8>(from, 1); channel <= 30; ++channel) {
        const quint32 bit = 1u << channel;
        // Setting the bit and reading the old mask is one atomic step, so two threads cannot both
        // win a channel. With channels 1 and 2 taken the mask is 6; bits 1 and 2 come back set,
        // bit 3 does not, and 3 is returned. A lost attempt changes nothing, as the bit was
        // already set.
        if (!(m_channelsInUse.fetch_or(bit) & bit))
            return channel;
    }
    return 0;
}

void BlueZBus::releaseChannel(quint8 channel)
{
    // Accepts the 0 of a failed claim without effect, and keeps the shift inside the 32-bit mask.
    if (channel > 0 && channel <= 30)
        m_channelsInUse.fetch_and(~(1u << channel));
}

QBluetoothUuid BlueZBus::uuidOnChannel(const QList<QBluetoothUuid>& uuids, quint8 channel)
{
    // The inverse of channelAt(): channel 1 is index 0. Channel 0 becomes -1 and, like a channel
    // past the end of the list, yields a null UUID.
    const int index = int(channel) - 1;
    return index >= 0 && index < uuids.size() ? uuids.at(index) : QBluetoothUuid();
}

QString BlueZBus::errorName(const QDBusMessage& reply)
{
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
}

} // namespace KivoBluetooth
