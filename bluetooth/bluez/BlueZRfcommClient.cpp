/*
 * Opens one outgoing RFCOMM link at a time and reports its outcome through events. connect
 * resolves the channel to a service UUID, registers a client profile and sends ConnectProfile
 * without waiting for the answer. The link arrives separately through linkOffered, and
 * connectReplied only settles an attempt that got none. m_state decides which of these paths may
 * still act, and m_attempt tells a late reply from the current attempt. Each ending runs tearDown
 * first, then sets the state, then raises the event. Queued work hangs on m_context and so dies
 * with the client.
 */
#include "bluetooth/bluez/BlueZRfcommClient.h"

#include "bluetooth/bluez/BlueZBus.h"
#include "bluetooth/bluez/BlueZProfile.h"
#include "bluetooth/bluez/BlueZSocketLink.h"
#include "bluetooth/bluez/BlueZWatch.h"
#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtRadio.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace KivoBluetooth {

namespace {

// How a failed ConnectProfile reads as a kit code.
int connectCode(const QString& error, const QString& message)
{
    // The message text is searched as well, because a refusal can come under a general name:
    // org.bluez.Error.Failed with "Connection refused" misses all three names but still gives
    // BtConnectionRefused.
    if (error == QLatin1String("org.bluez.Error.NotAvailable") || error == QLatin1String("org.bluez.Error.DoesNotExist")
        || error == QLatin1String("org.bluez.Error.NotSupported")
        || message.contains(QLatin1String("refused"), Qt::CaseInsensitive))
        return BtConnectionRefused;
    // A prefix match takes in the whole family, such as AuthenticationFailed,
    // AuthenticationCanceled and AuthenticationTimeout.
    if (error.startsWith(QLatin1String("org.bluez.Error.Authentication")))
        return BtAuthenticationFailed;
    // The rest lands here, including a D-Bus call that ran into its timeout.
    return BtHostUnreachable;
}
} // namespace

// m_context is the parent of the profile, the watch and the call watchers, and the receiver of
// queued events. It belongs to the constructing thread, so they all run there.
BlueZRfcommClient::BlueZRfcommClient(std::shared_ptr<BlueZBus> bus)
    : m_bus(std::move(bus))
    , m_context(std::make_unique<QObject>())
{
}

BlueZRfcommClient::~BlueZRfcommClient()
{
    // Raises no event. What tearDown leaves for a later turn is deleted with m_context, its
    // parent.
    tearDown();
}

int BlueZRfcommClient::setAddress(const QBluetoothAddress& address)
{
    // The flag says whether the settings are in use; anything but Disconnected counts, so
    // Disconnecting does too.
    return m_settings.setAddress(address, m_state != BtClientState::Disconnected);
}

int BlueZRfcommClient::setAuthentication(bool on)
{
    return m_settings.setAuthentication(on, m_state != BtClientState::Disconnected);
}

int BlueZRfcommClient::setEncryption(bool on)
{
    return m_settings.setEncryption(on, m_state != BtClientState::Disconnected);
}

int BlueZRfcommClient::setChannel(quint8 channel)
{
    return m_settings.setChannel(channel, m_state != BtClientState::Disconnected);
}

QBluetoothAddress BlueZRfcommClient::address() const
{
    return m_settings.address();
}

void BlueZRfcommClient::post(std::function<void()> event)
{
    // Queued even on the same thread, so the caller has its return value before the event arrives.
    // Destroying m_context drops what is still waiting.
    QMetaObject::invokeMethod(m_context.get(), std::move(event), Qt::QueuedConnection);
}

int BlueZRfcommClient::connect(BtRadio* radio)
{
    // These checks return their code directly and raise no event. After BtOk the outcome comes
    // through onConnect.
    if (!radio || !radio->isAvailable())
        return BtRadioUnavailable;
    if (m_state != BtClientState::Disconnected)
        return BtLinkBusy;
    if (m_settings.address().isNull())
        return BtInvalidArgument;

    // Counted up before anything is queued or sent, so the lambdas below carry a number that a
    // later connect or disconnect outdates.
    const quint64 attempt = ++m_attempt;
    m_state = BtClientState::Connecting;
    m_devicePath = m_bus->devicePath(m_bus->adapterPath(), m_settings.address());
    const QBluetoothUuid uuid = m_devicePath.isEmpty()
                                    ? QBluetoothUuid()
                                    : BlueZBus::uuidOnChannel(BlueZBus::uuidsOf(m_bus->deviceProperties(m_devicePath)),
                                                              m_settings.channel());
    if (m_devicePath.isEmpty() || uuid.isNull()) {
        // Unknown device, or nothing on the channel: the outcome follows, as for a remote refusal.
        const int result = m_devicePath.isEmpty() ? BtHostUnreachable : BtConnectionRefused;
        post([this, attempt, result] {
            // A disconnect may have come before this turn; it raises m_attempt and reports the
            // abort itself.
            if (attempt == m_attempt && m_state == BtClientState::Connecting)
                failAttempt(result);
        });
        return BtOk;
    }

    // The second callback ignores other devices, and ignores our own until the link is up; before
    // that the ConnectProfile reply settles the attempt.
    m_profile = new BlueZProfile(m_bus,
                                 {[this](const QString& path, int fd) { return linkOffered(path, fd); },
                                  [this](const QString& path) {
                                      if (path == m_devicePath && m_state == BtClientState::Connected)
                                          linkDown(BtRemoteLeft);
                                  }},
                                 m_context.get());
    const QVariantMap options{{QStringLiteral("Role"), QStringLiteral("client")},
                              {QStringLiteral("RequireAuthentication"), m_settings.authentication()},
                              {QStringLiteral("RequireAuthorization"), false},
                              {QStringLiteral("AutoConnect"), false}};
    // A failed registration is answered by the return code alone. The state goes back to
    // Disconnected so that connect can be called again.
    if (const int code = m_profile->registerProfile(uuid, options); code != BtOk) {
        tearDown();
        m_state = BtClientState::Disconnected;
        return code;
    }
    m_watch = new BlueZWatch(m_bus, m_context.get());
    QObject::connect(m_watch, &BlueZWatch::radioLost, m_context.get(), [this] {
        // An open link ends with onDisconnect, an unfinished attempt with onConnect and a failure
        // code.
        if (m_state == BtClientState::Connected)
            linkDown(BtLinkLost);
        else if (m_state == BtClientState::Connecting)
            failAttempt(BtRadioUnavailable);
    });

    // Qt writes a UUID in braces, BlueZ expects it bare: {00001101-0000-1000-8000-00805f9b34fb}
    // loses its first and last character.
    const QString uuidText = uuid.toString().remove(QLatin1Char('{')).remove(QLatin1Char('}'));
    const QDBusPendingCall call = m_bus->connection().asyncCall(
        m_bus->message(m_devicePath, QLatin1String(BlueZBus::DeviceInterface), QStringLiteral("ConnectProfile"),
                       {uuidText}),
        ConnectTimeoutMs);
    // As a child of m_context the watcher goes with the client, so a reply cannot reach a
    // destroyed one.
    auto* watcher = new QDBusPendingCallWatcher(call, m_context.get());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, m_context.get(),
                     [this, attempt](QDBusPendingCallWatcher* done) {
                         done->deleteLater();
                         const QDBusError error = done->isError() ? done->error() : QDBusError();
                         connectReplied(attempt, error.name(), error.message());
                     });
    return BtOk;
}

bool BlueZRfcommClient::linkOffered(const QString& devicePath, int fd)
{
    // Takes a single link per attempt, from the device asked for. A refused offer leaves fd
    // untouched here.
    if (m_state != BtClientState::Connecting || devicePath != m_devicePath || m_link)
        return false;
    m_link = std::make_unique<BlueZSocketLink>(
        fd, BlueZSocketLink::Callbacks{[this](const QByteArray& bytes) {
                                           if (m_events)
                                               m_events->onData(this, bytes);
                                       },
                                       [this](int reason) { linkDown(reason); }});
    // Set before the event, so a handler can write or disconnect from inside onConnect.
    m_state = BtClientState::Connected;
    if (m_events)
        m_events->onConnect(this, BtOk);
    return true;
}

void BlueZRfcommClient::connectReplied(quint64 attempt, const QString& errorName, const QString& errorMessage)
{
    // The usual success ends here: linkOffered has already made the state Connected, so the reply
    // has nothing left to do.
    if (attempt != m_attempt || m_state != BtClientState::Connecting)
        return;
    // BlueZ answers after it has handed the link over; a success without one refused it.
    failAttempt(errorName.isEmpty() ? BtConnectionRefused : connectCode(errorName, errorMessage));
}

void BlueZRfcommClient::failAttempt(int result)
{
    // Everything is released and the state is Disconnected before the event, so the handler may
    // start the next connect at once.
    tearDown();
    m_state = BtClientState::Disconnected;
    if (m_events)
        m_events->onConnect(this, result);
}

void BlueZRfcommClient::linkDown(int reason)
{
    // The socket, the profile and the radio watch can each report the same loss. The first one
    // changes the state and the others stop here, so onDisconnect comes once.
    if (m_state != BtClientState::Connected)
        return;
    tearDown();
    m_state = BtClientState::Disconnected;
    if (m_events)
        m_events->onDisconnect(this, reason);
}

void BlueZRfcommClient::tearDown()
{
    // Possibly inside one of their own signals or calls: they go on the next turn.
    if (m_profile) {
        // Unregistered right away, though the object itself lives on until the event loop runs.
        m_profile->unregisterProfile();
        m_profile->deleteLater();
        m_profile = nullptr;
    }
    if (m_watch) {
        m_watch->deleteLater();
        m_watch = nullptr;
    }
    // The link can go at once even inside its own callback: it calls a copy of the function and
    // touches nothing of itself afterwards.
    m_link.reset();
}

int BlueZRfcommClient::disconnect()
{
    switch (m_state) {
    case BtClientState::Preparing:
    case BtClientState::Connecting:
        ++m_attempt; // a reply already on its way is dropped
        tearDown();
        // Disconnecting lasts until the queued event has run. Meanwhile connect answers BtLinkBusy
        // and a second disconnect BtNotConnected.
        m_state = BtClientState::Disconnecting;
        post([this] {
            m_state = BtClientState::Disconnected;
            if (m_events)
                m_events->onConnect(this, BtConnectAborted);
        });
        return BtOk;
    case BtClientState::Connected:
        // Dropping the link closes the socket without callbacks, so the queued onDisconnect is the
        // only report.
        tearDown();
        m_state = BtClientState::Disconnecting;
        post([this] {
            m_state = BtClientState::Disconnected;
            if (m_events)
                m_events->onDisconnect(this, BtLocalDisconnect);
        });
        return BtOk;
    case BtClientState::Disconnected:
    case BtClientState::Disconnecting:
        break;
    }
    return BtNotConnected;
}

BtClientState BlueZRfcommClient::state() const
{
    return m_state;
}

int BlueZRfcommClient::write(const QByteArray& bytes)
{
    if (m_state != BtClientState::Connected || !m_link)
        return BtNotConnected;
    return m_link->write(bytes);
}

void BlueZRfcommClient::setEvents(BtRfcommClientEvents* events)
{
    // A plain pointer, not owned. Null is allowed and turns events off, as each use tests it.
    m_events = events;
}

} // namespace KivoBluetooth
