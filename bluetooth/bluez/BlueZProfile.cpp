/*
 * Keeps one object registered as a BlueZ profile and offers the links arriving on it to the
 * owner's handler. Registration exports the object and then announces it; unregistering withdraws
 * both, and m_registered keeps either from being done twice. Each link comes as a descriptor in
 * NewConnection, and a refusal goes back to BlueZ as an error reply.
 */
#include "bluetooth/bluez/BlueZProfile.h"

#include "bluetooth/bluez/BlueZBus.h"
#include "bluetooth/kit/BtKit.h"

#include "KivoCommon/LogCategories.h"

#include <QDBusConnection>

#include <unistd.h>

namespace KivoBluetooth {

namespace {
const QString ProfileManager = QStringLiteral("org.bluez.ProfileManager1");
} // namespace

BlueZProfile::BlueZProfile(std::shared_ptr<BlueZBus> bus, Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_handlers(std::move(handlers))
    , m_path(m_bus->ownObjectPath("profile"))
{
}

BlueZProfile::~BlueZProfile()
{
    unregisterProfile();
}

int BlueZProfile::registerProfile(const QBluetoothUuid& uuid, const QVariantMap& options)
{
    if (m_registered)
        return BtLinkBusy;
    if (!m_bus->isConnected())
        return BtRadioUnavailable;
    QDBusConnection connection = m_bus->connection();
    // Exported before BlueZ hears of the path, so a callback finds the object as soon as the
    // profile is known.
    if (!connection.registerObject(m_path, this, QDBusConnection::ExportAllSlots))
        return BtInvalidArgument;
    // Qt writes a UUID in braces; BlueZ is given the bare text.
    const QString uuidText = uuid.toString().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QDBusMessage reply = m_bus->call(QStringLiteral("/org/bluez"), ProfileManager,
                                           QStringLiteral("RegisterProfile"),
                                           {QVariant::fromValue(QDBusObjectPath(m_path)), uuidText, options});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        // Takes the export back, since a path still occupied would make the next attempt fail at
        // registerObject.
        connection.unregisterObject(m_path);
        qCWarning(logWcl()).noquote() << "BlueZProfile::registerProfile" << reply.errorName() << reply.errorMessage();
        // Tells a BlueZ that refused the profile from one that is not there.
        return m_bus->hasBlueZ() ? BtInvalidArgument : BtRadioUnavailable;
    }
    m_registered = true;
    return BtOk;
}

void BlueZProfile::unregisterProfile()
{
    if (!m_registered)
        return;
    m_registered = false;
    // Not waited for: BlueZ may be gone, and the object leaves the bus anyway.
    m_bus->connection().send(m_bus->message(QStringLiteral("/org/bluez"), ProfileManager,
                                            QStringLiteral("UnregisterProfile"),
                                            {QVariant::fromValue(QDBusObjectPath(m_path))}));
    m_bus->connection().unregisterObject(m_path);
}

void BlueZProfile::Release()
{
    m_registered = false;
}

void BlueZProfile::NewConnection(const QDBusObjectPath& device, const QDBusUnixFileDescriptor& fd,
                                 const QVariantMap&, const QDBusMessage& message)
{
    // Qt's wrapper closes its own descriptor when the message goes, so the handler needs a
    // duplicate that outlives this call. An invalid descriptor or a failed dup gives -1 and ends
    // in the refusal below.
    const int own = fd.isValid() ? ::dup(fd.fileDescriptor()) : -1;
    const bool taken = own >= 0 && m_handlers.newConnection && m_handlers.newConnection(device.path(), own);
    if (taken)
        return;
    if (own >= 0)
        ::close(own);
    // Stops Qt from sending its automatic success reply when the slot returns; the error stays the
    // only answer.
    message.setDelayedReply(true);
    m_bus->connection().send(message.createErrorReply(QStringLiteral("org.bluez.Error.Rejected"),
                                                      QStringLiteral("no link waits for this connection")));
}

void BlueZProfile::RequestDisconnection(const QDBusObjectPath& device)
{
    if (m_handlers.disconnectRequested)
        m_handlers.disconnectRequested(device.path());
}

} // namespace KivoBluetooth
