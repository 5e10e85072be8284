#pragma once

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <atomic>

namespace KivoBluetooth {

// The D-Bus side of the BlueZ kit: the connection to the bus BlueZ answers on
// (the system bus, or the private bus a test names in KIVO_BLUEZ_BUS_ADDRESS)
// and the few queries of BlueZ's object tree the kit needs. Every call is
// bounded by a timeout, so a missing or stuck daemon costs seconds, never a
// hang. Thread-safe: QDBusConnection may be used from any thread.
class BlueZBus
{
public:
    static constexpr int CallTimeoutMs = 3000;
    static const char* const AddressVariable;
    static const char* const Service;
    static const char* const AdapterInterface;
    static const char* const DeviceInterface;

    BlueZBus();

    bool isConnected() const;
    QDBusConnection connection() const { return m_connection; }
    // Whether BlueZ owns its name on the bus.
    bool hasBlueZ() const;

    // One bounded method call to BlueZ; an error reply or a timeout comes
    // back as a message of type ErrorMessage.
    QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& args = {}, int timeoutMs = CallTimeoutMs) const;
    QDBusMessage message(const QString& path, const QString& interface, const QString& method,
                         const QVariantList& args = {}) const;

    struct Object
    {
        QString path;
        QVariantMap properties; // of the one interface asked for
    };
    // BlueZ's objects that carry the interface (sorted by path); empty when
    // BlueZ does not answer.
    QList<Object> objects(const QString& interface) const;
    // The first adapter's object path, or empty.
    QString adapterPath() const;
    QVariantMap adapterProperties(const QString& adapterPath) const;
    // The device object of an address under the adapter, or empty.
    QString devicePath(const QString& adapterPath, const QBluetoothAddress& address) const;
    QVariantMap deviceProperties(const QString& devicePath) const;

    // A fresh object path for one of our own exported objects.
    QString ownObjectPath(const char* kind);

    // One open manager per machine's BlueZ (per bus); false when one is open.
    bool claimManager() { return !m_managerOpen.exchange(true); }
    void releaseManager() { m_managerOpen.store(false); }

    // The RFCOMM channel a listening service of ours asks BlueZ for: the
    // lowest one this process does not use yet (0 when all are taken).
    quint8 claimChannel(quint8 from = 1);
    void releaseChannel(quint8 channel);

    // BlueZ keeps RFCOMM channels to itself: the kit numbers a device's
    // services by their place in its UUID list, and a client's channel is
    // turned back into the UUID to connect to.
    static quint8 channelAt(int index) { return static_cast<quint8>(index + 1); }
    static QBluetoothUuid uuidOnChannel(const QList<QBluetoothUuid>& uuids, quint8 channel);

    // Device object paths end in dev_XX_XX_XX_XX_XX_XX.
    static QBluetoothAddress addressOfPath(const QString& devicePath);
    static QList<QBluetoothUuid> uuidsOf(const QVariantMap& deviceProperties);
    // The error name of a failed reply, or empty.
    static QString errorName(const QDBusMessage& reply);

private:
    QDBusConnection m_connection;
    std::atomic<quint64> m_nextObject{1};
    std::atomic<bool> m_managerOpen{false};
    std::atomic<quint32> m_channelsInUse{0}; // bit n: channel n
};

} // namespace KivoBluetooth
