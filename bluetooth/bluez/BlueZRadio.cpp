/*
 * Answers questions about the adapter and its devices from BlueZ's current properties, and runs
 * pairings and inquiries. pair() and discover() only start the work; the outcome comes later as an
 * event posted through the manager. An entry in m_pairing marks a Pair call under way, and a
 * non-null m_inquiryTimer marks a running inquiry, so both also serve to turn away a second start.
 * The agent's answers reach the radio through answered().
 */
#include "bluetooth/bluez/BlueZRadio.h"

#include "bluetooth/bluez/BlueZBus.h"
#include "bluetooth/bluez/BlueZManager.h"
#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtManager.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>

namespace KivoBluetooth {

namespace {
const QString Adapter = QLatin1String(BlueZBus::AdapterInterface);
const QString Device = QLatin1String(BlueZBus::DeviceInterface);

// How a failed Pair call reads as a kit code.
int pairCode(const QString& error)
{
    // An empty name is a call that succeeded. AlreadyExists means the device is paired already,
    // which is what the caller wanted.
    if (error.isEmpty() || error == QLatin1String("org.bluez.Error.AlreadyExists"))
        return BtOk;
    if (error == QLatin1String("org.bluez.Error.AuthenticationRejected"))
        return BtAuthenticationRejected;
    if (error == QLatin1String("org.bluez.Error.ConnectionAttemptFailed")
        || error == QLatin1String("org.freedesktop.DBus.Error.NoReply")
        || error == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown"))
        return BtHostUnreachable;
    return BtAuthenticationFailed;
}
} // namespace

BlueZRadio::BlueZRadio(std::shared_ptr<BlueZBus> bus, BlueZManager& manager)
    : m_bus(std::move(bus))
    , m_manager(manager)
{
}

BlueZRadio::~BlueZRadio() = default;

bool BlueZRadio::isAvailable() const
{
    if (!m_bus->hasBlueZ())
        return false;
    const QString adapter = m_bus->adapterPath();
    return !adapter.isEmpty() && m_bus->adapterProperties(adapter).value(QStringLiteral("Powered")).toBool();
}

BtStackKind BlueZRadio::stackKind() const
{
    return BtStackKind::Other;
}

int BlueZRadio::getAddress(QBluetoothAddress& address) const
{
    address.clear();
    // Without an adapter the path is empty and so is the map, so the one check below covers both a
    // missing adapter and a failed query.
    const QVariantMap properties = m_bus->adapterProperties(m_bus->adapterPath());
    if (properties.isEmpty())
        return BtRadioUnavailable;
    address = QBluetoothAddress(properties.value(QStringLiteral("Address")).toString());
    return BtOk;
}

int BlueZRadio::getName(QString& name) const
{
    name.clear();
    const QVariantMap properties = m_bus->adapterProperties(m_bus->adapterPath());
    if (properties.isEmpty())
        return BtRadioUnavailable;
    // Name is used only when Alias is missing; an Alias that is present but empty is returned as
    // it is.
    name = properties.value(QStringLiteral("Alias"), properties.value(QStringLiteral("Name"))).toString();
    return BtOk;
}

// Common first step for calls about a remote device. It keeps a missing adapter
// (BtRadioUnavailable) apart from an address BlueZ has no object for (BtDeviceUnknown).
int BlueZRadio::reach(const QBluetoothAddress& device, QString& devicePath) const
{
    devicePath.clear();
    const QString adapter = m_bus->adapterPath();
    if (adapter.isEmpty())
        return BtRadioUnavailable;
    devicePath = m_bus->devicePath(adapter, device);
    return devicePath.isEmpty() ? BtDeviceUnknown : BtOk;
}

int BlueZRadio::remoteProperties(const QBluetoothAddress& device, QVariantMap& properties) const
{
    properties.clear();
    QString path;
    if (const int code = reach(device, path); code != BtOk)
        return code;
    properties = m_bus->deviceProperties(path);
    // The device can vanish between the two queries; the empty map then reads as unknown.
    return properties.isEmpty() ? BtDeviceUnknown : BtOk;
}

int BlueZRadio::getRemoteClassOfDevice(const QBluetoothAddress& device, quint32& classOfDevice)
{
    classOfDevice = 0;
    QVariantMap properties;
    const int code = remoteProperties(device, properties);
    // A device without a Class property gives 0 together with BtOk.
    if (code == BtOk)
        classOfDevice = properties.value(QStringLiteral("Class")).toUInt();
    return code;
}

int BlueZRadio::getRemoteName(const QBluetoothAddress& device, QString& name)
{
    name.clear();
    QVariantMap properties;
    if (const int code = remoteProperties(device, properties); code != BtOk)
        return code;
    // Without a name BlueZ has not heard the device's own answer yet.
    if (!properties.contains(QStringLiteral("Name")))
        return BtDeviceUnknown;
    name = properties.value(QStringLiteral("Name")).toString();
    return BtOk;
}

int BlueZRadio::getRemotePaired(const QBluetoothAddress& device, bool& paired)
{
    paired = false;
    QVariantMap properties;
    const int code = remoteProperties(device, properties);
    if (code == BtOk)
        paired = properties.value(QStringLiteral("Paired")).toBool();
    return code;
}

int BlueZRadio::pair(const QBluetoothAddress& device)
{
    QString path;
    if (const int code = reach(device, path); code != BtOk)
        return code;
    // Only a second pairing with the same device is busy; different devices may pair at the same
    // time.
    if (m_pairing.contains(device))
        return BtLinkBusy;
    m_manager.ensureAgent();
    // BtOk here means that no refusal has been noted yet. The entry must exist before the agent is
    // asked, or answered() would take the request for one the device started.
    m_pairing.insert(device, BtOk);
    // Must not block: BlueZ's questions to the agent arrive on this same thread during the
    // pairing, and a waiting thread could not answer them.
    const QDBusPendingCall call = m_bus->connection().asyncCall(
        m_bus->message(path, Device, QStringLiteral("Pair")), PairTimeoutMs);
    auto* watcher = new QDBusPendingCallWatcher(call, m_manager.context());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_manager.context(),
                     [this, device](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         pairReplied(device, done->isError() ? done->error().name() : QString());
                     });
    return BtOk;
}

void BlueZRadio::pairReplied(const QBluetoothAddress& device, const QString& errorName)
{
    const auto own = m_pairing.find(device);
    if (own == m_pairing.end())
        return; // the manager closed meanwhile
    // A comparison the program refused stays a refusal, whatever BlueZ calls it.
    int result = pairCode(errorName);
    // For example, the program refuses the number and BtAuthenticationRejected is noted; BlueZ
    // then fails the call as AuthenticationFailed, and the noted code is reported. A Pair call
    // that succeeds stays BtOk whatever was noted.
    if (result != BtOk && own.value() != BtOk)
        result = own.value();
    m_pairing.erase(own);
    m_manager.post([this, device, result](BtManagerEvents& e) { e.onAuthenticationCompleted(this, device, result); });
}

void BlueZRadio::answered(const QBluetoothAddress& address, int result)
{
    // For a pairing started by pair() the answer is only noted, as pairReplied() reports the end;
    // posting here as well would complete it twice.
    const auto own = m_pairing.find(address);
    if (own != m_pairing.end()) {
        own.value() = result;
        return;
    }
    // The device asked on its own: the answer ends it as far as the program goes.
    m_manager.post([this, address, result](BtManagerEvents& e) { e.onAuthenticationCompleted(this, address, result); });
}

// The removal is asked of the adapter that holds the device, found by cutting the last part off
// the path: /org/bluez/hci0/dev_00_11_22_33_44_55 gives /org/bluez/hci0.
int BlueZRadio::unpair(const QBluetoothAddress& device)
{
    QString path;
    if (const int code = reach(device, path); code != BtOk)
        return code;
    // Checked first because the removal below would also delete a device that was merely
    // discovered.
    if (!m_bus->deviceProperties(path).value(QStringLiteral("Paired")).toBool())
        return BtNotPaired;
    // BlueZ forgets a pairing only with the device; a later inquiry finds it again.
    const QDBusMessage reply = m_bus->call(path.section(QLatin1Char('/'), 0, -2), Adapter,
                                           QStringLiteral("RemoveDevice"),
                                           {QVariant::fromValue(QDBusObjectPath(path))});
    return reply.type() == QDBusMessage::ReplyMessage ? BtOk : BtDeviceUnknown;
}

int BlueZRadio::discover(quint8 length)
{
    if (m_inquiryTimer)
        return BtDiscoveryRunning;
    if (!isAvailable())
        return BtRadioUnavailable;
    const QString adapter = m_bus->adapterPath();
    m_found.clear();
    // Remembered so that the stop goes to the adapter that was started, even if another has become
    // the first by then.
    m_inquiryAdapter = adapter;
    // The pointer marks the inquiry as running from here on; the countdown itself starts only once
    // BlueZ has agreed.
    m_inquiryTimer = new QTimer(m_manager.context());
    const QDBusMessage reply = m_bus->call(adapter, Adapter, QStringLiteral("StartDiscovery"));
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // A refused start is told by the return code alone, with no event, and leaves the radio
        // ready for another try.
        delete m_inquiryTimer;
        m_inquiryTimer = nullptr;
        return reply.errorName() == QLatin1String("org.bluez.Error.InProgress") ? BtDiscoveryRunning
                                                                                 : BtRadioUnavailable;
    }
    m_manager.post([this](BtManagerEvents& e) { e.onDiscoveringStarted(this); });
    m_inquiryTimer->setSingleShot(true);
    QObject::connect(m_inquiryTimer, &QTimer::timeout, m_manager.context(), [this] { finishInquiry(BtOk); });
    // A length of 8 lasts 8 * InquiryUnitMs. Even with length 0 the start event comes before the
    // completion, since both pass through the same queue.
    m_inquiryTimer->start(int(length) * InquiryUnitMs);
    return BtOk;
}

void BlueZRadio::finishInquiry(int result)
{
    if (!m_inquiryTimer)
        return;
    // This can run inside the timer's own timeout signal, where deleting it at once would pull it
    // from under the emitter. The pointer is cleared right away, so a new inquiry may start.
    m_inquiryTimer->deleteLater();
    m_inquiryTimer = nullptr;
    // After a loss there is nothing left to stop, so only an inquiry that ran its time sends this,
    // without waiting for a reply.
    if (result == BtOk)
        m_bus->connection().send(m_bus->message(m_inquiryAdapter, Adapter, QStringLiteral("StopDiscovery")));
    m_manager.post([this, result](BtManagerEvents& e) { e.onDiscoveringCompleted(this, result); });
}

void BlueZRadio::deviceSeen(const QBluetoothAddress& address)
{
    // Reports a device once per inquiry, however often it is seen; discover() empties the set.
    // Sightings outside an inquiry are dropped.
    if (!m_inquiryTimer || address.isNull() || m_found.contains(address.toUInt64()))
        return;
    m_found.insert(address.toUInt64());
    m_manager.post([this, address](BtManagerEvents& e) { e.onDeviceFound(this, address); });
}

// Ends the inquiry only. Pairings under way finish through the reply, error or timeout of their
// own Pair call.
void BlueZRadio::lost()
{
    finishInquiry(BtRadioUnavailable);
}

void BlueZRadio::closing()
{
    // Closing is silent: the inquiry ends without a completion event.
    if (m_inquiryTimer) {
        delete m_inquiryTimer;
        m_inquiryTimer = nullptr;
    }
    // With the entries gone, a Pair reply that still arrives is ignored by pairReplied().
    m_pairing.clear();
}

// Lists the UUIDs BlueZ already holds for the device, without asking the device itself. A device
// BlueZ does not know therefore counts as unreachable.
int BlueZRadio::enumerateServices(const QBluetoothAddress& device, const std::optional<QBluetoothUuid>& uuid,
                                  QVector<BtServiceRecord>& records)
{
    records.clear();
    if (!isAvailable())
        return BtRadioUnavailable;
    QVariantMap properties;
    if (remoteProperties(device, properties) != BtOk)
        return BtHostUnreachable;
    const QList<QBluetoothUuid> uuids = BlueZBus::uuidsOf(properties);
    // The channel comes from the place in the whole list, not among the matches: asking for the
    // third of three UUIDs yields one record on channel 3, which uuidOnChannel() turns back into
    // that UUID while the list stays the same.
    for (int index = 0; index < uuids.size(); ++index)
        if (!uuid || uuids.at(index) == *uuid)
            records.append({uuids.at(index), BlueZBus::channelAt(index), QString()});
    return BtOk;
}

} // namespace KivoBluetooth
