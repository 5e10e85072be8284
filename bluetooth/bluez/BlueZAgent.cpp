/*
 * Exports an object on the bus that BlueZ calls during pairing, and turns its questions into calls
 * of the pin and confirm handlers. registerAgent() puts the object on the bus and announces it;
 * unregisterAgent() or forget() takes it off again, both guarded by m_registered. A request slot
 * agrees by returning normally and refuses through reject(), which sends a D-Bus error in place of
 * the normal reply.
 */
#include "bluetooth/bluez/BlueZAgent.h"

#include "bluetooth/bluez/BlueZBus.h"

#include "KivoCommon/LogCategories.h"

#include <QDBusConnection>

namespace KivoBluetooth {

namespace {
const QString AgentManager = QStringLiteral("org.bluez.AgentManager1");
// The program shows a number and can say yes or no; it types no passkeys.
const QString Capability = QStringLiteral("KeyboardDisplay");
} // namespace

// The path is asked of m_bus because the bus parameter is empty after the move.
BlueZAgent::BlueZAgent(std::shared_ptr<BlueZBus> bus, Handlers handlers, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_handlers(std::move(handlers))
    , m_path(m_bus->ownObjectPath("agent"))
{
}

BlueZAgent::~BlueZAgent()
{
    unregisterAgent();
}

// Returns true at once when already registered. The object is exported before RegisterAgent, so it
// can be reached as soon as BlueZ knows its path.
bool BlueZAgent::registerAgent()
{
    if (m_registered)
        return true;
    if (!m_bus->isConnected() || !m_bus->connection().registerObject(m_path, this, QDBusConnection::ExportAllSlots))
        return false;
    const QVariant path = QVariant::fromValue(QDBusObjectPath(m_path));
    QDBusMessage reply = m_bus->call(QStringLiteral("/org/bluez"), AgentManager, QStringLiteral("RegisterAgent"),
                                     {path, Capability});
    // The second call is made only if the first succeeded, so the one check below covers both and
    // logs the error of whichever failed.
    if (reply.type() == QDBusMessage::ReplyMessage)
        reply = m_bus->call(QStringLiteral("/org/bluez"), AgentManager, QStringLiteral("RequestDefaultAgent"), {path});
    if (reply.type() != QDBusMessage::ReplyMessage) {
        qCWarning(logWcl()).noquote() << "BlueZAgent::registerAgent" << reply.errorName() << reply.errorMessage();
        m_bus->connection().unregisterObject(m_path);
        return false;
    }
    m_registered = true;
    return true;
}

// Does nothing unless registered, so the destructor can call it in any state. The message is sent
// without waiting for an answer.
void BlueZAgent::unregisterAgent()
{
    if (!m_registered)
        return;
    m_registered = false;
    m_bus->connection().send(m_bus->message(QStringLiteral("/org/bluez"), AgentManager,
                                            QStringLiteral("UnregisterAgent"),
                                            {QVariant::fromValue(QDBusObjectPath(m_path))}));
    m_bus->connection().unregisterObject(m_path);
}

// Drops the registration on this side only; unlike unregisterAgent, it sends BlueZ nothing.
void BlueZAgent::forget()
{
    if (!m_registered)
        return;
    m_registered = false;
    m_bus->connection().unregisterObject(m_path);
}

void BlueZAgent::reject(const QDBusMessage& message)
{
    // Keeps QtDBus from sending its automatic reply when the slot returns, so the error is the
    // only answer and the slot's return value goes nowhere.
    message.setDelayedReply(true);
    m_bus->connection().send(message.createErrorReply(QStringLiteral("org.bluez.Error.Rejected"),
                                                      QStringLiteral("refused")));
}

void BlueZAgent::Release()
{
    m_registered = false;
}

// A missing handler and an empty PIN both end in a rejection.
QString BlueZAgent::RequestPinCode(const QDBusObjectPath& device, const QDBusMessage& message)
{
    const QString pin = m_handlers.pin ? m_handlers.pin(BlueZBus::addressOfPath(device.path())) : QString();
    if (pin.isEmpty())
        reject(message);
    return pin;
}

void BlueZAgent::DisplayPinCode(const QDBusObjectPath&, const QString&)
{
}

quint32 BlueZAgent::RequestPasskey(const QDBusObjectPath&, const QDBusMessage& message)
{
    // Every passkey request is refused; the 0 returned is not sent.
    reject(message);
    return 0;
}

void BlueZAgent::DisplayPasskey(const QDBusObjectPath&, quint32, quint16)
{
}

void BlueZAgent::RequestConfirmation(const QDBusObjectPath& device, quint32 passkey, const QDBusMessage& message)
{
    // Without a handler the answer is no. On consent nothing is sent here: QtDBus replies once the
    // slot returns.
    if (!m_handlers.confirm || !m_handlers.confirm(BlueZBus::addressOfPath(device.path()), passkey))
        reject(message);
}

void BlueZAgent::RequestAuthorization(const QDBusObjectPath& device, const QDBusMessage& message)
{
    // This request carries no passkey, so the same handler is asked with 0.
    if (!m_handlers.confirm || !m_handlers.confirm(BlueZBus::addressOfPath(device.path()), 0))
        reject(message);
}

void BlueZAgent::AuthorizeService(const QDBusObjectPath&, const QString&, const QDBusMessage&)
{
    // A service of ours that the device may use: BlueZ asks only for devices
    // not marked trusted; the link itself is authenticated by pairing.
}

void BlueZAgent::Cancel()
{
}

} // namespace KivoBluetooth
