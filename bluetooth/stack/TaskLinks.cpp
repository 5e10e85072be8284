#include "bluetooth/stack/TaskLinks.h"

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include "KivoCommon/LogCategories.h"

#include <QBluetoothDeviceInfo>

namespace KivoBluetooth {

namespace {
constexpr int RefusedByTask = QtBluetoothWCLError::RefusedByTask;
} // namespace

TaskLinks::TaskLinks(QtBluetoothWCLTask& task)
    : m_task(task)
{
}

void TaskLinks::reportError(uint handle, int code, int operation)
{
    emit m_task.error(handle, QtBluetoothWCLError{code, operation});
}

LinkRegistry::ServerLink* TaskLinks::serverOrReport(uint handle)
{
    LinkRegistry::ServerLink* link = m_task.links().server(handle);
    if (!link)
        reportError(handle, RefusedByTask, QtBluetoothWCLError::NoSuchHandle);
    return link;
}

void TaskLinks::linkUp(bool& held)
{
    if (held)
        return;
    held = true;
    m_task.keepAwake().request();
}

void TaskLinks::linkDown(bool& held)
{
    if (!held)
        return;
    held = false;
    m_task.keepAwake().release();
}

// Client links ---------------------------------------------------------------

void TaskLinks::connect(uint handle, const QBluetoothAddress& remote, ushort channel)
{
    LinkRegistry::ClientLink* link = m_task.links().client(handle);
    if (!link) {
        reportError(handle, RefusedByTask, QtBluetoothWCLError::NoSuchHandle);
        return;
    }
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::connect" << "connecting to device" << handle;
    BtRadio* radio = m_task.getRadio(handle);
    if (!radio)
        return;
    BtRfcommClient& client = *link->client;
    if (client.state() != BtClientState::Disconnected || link->attempt->isPending()) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::connect" << "client is in state"
                                      << static_cast<int>(client.state()) << ", aborting" << handle;
        reportError(handle, RefusedByTask, QtBluetoothWCLError::ClientBusy);
        return;
    }
    m_task.cacheRemoteKSKIfNecessary(remote);

    // Only whether the stack knows the device matters, not the paired flag.
    bool paired = false;
    if (const int code = radio->getRemotePaired(remote, paired); code != BtOk) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::connect" << "device is not paired, aborting" << handle;
        reportError(handle, code, QtBluetoothWCLError::PairedQuery);
        return;
    }

    // A channel the kit cannot take is refused here rather than connected wrongly.
    int code = channel > 0xFF ? BtInvalidArgument : client.setAddress(remote);
    if (code == BtOk)
        code = client.setAuthentication(true);
    if (code == BtOk)
        code = client.setEncryption(true);
    if (code == BtOk)
        code = client.setChannel(static_cast<quint8>(channel));
    if (code == BtOk) {
        link->attempt->begin([this, handle] { connectTimedOut(handle); });
        code = client.connect(radio);
        if (code == BtOk)
            return; // the outcome follows as the client's connect event
        link->attempt->cancel();
    }
    qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::connect" << "WCL error:" << code << handle;
    reportError(handle, code, QtBluetoothWCLError::Connect);
}

void TaskLinks::connectTimedOut(uint handle)
{
    LinkRegistry::ClientLink* link = m_task.links().client(handle);
    if (!link)
        return;
    qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::OnConnect_Client" << "safety timeout triggered" << handle;
    link->client->disconnect();
    reportError(handle, QtBluetoothWCLError::SafetyTimeout, QtBluetoothWCLError::Connect);
}

void TaskLinks::onConnect(BtRfcommClient* client, int result)
{
    const uint handle = m_task.links().handleOf(client);
    LinkRegistry::ClientLink* link = m_task.links().client(handle);
    if (!link)
        return;
    if (link->attempt->complete() != ConnectAttempt::Completion::Current) {
        // Nobody waits for this link any more (timed out or closed while
        // connecting): a late success is taken down again.
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnConnect_Client" << "late connect completion ignored"
                                    << result << handle;
        if (result == BtOk)
            client->disconnect();
        return;
    }
    if (result != BtOk) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::OnConnect_Client" << "WCL error:" << result << handle;
        reportError(handle, result, QtBluetoothWCLError::Connect);
        return;
    }
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnConnect_Client" << "connected to"
                                << client->address().toString() << handle;
    emit m_task.connected(handle, QBluetoothDeviceInfo(client->address(), QString(), 0));
    linkUp(link->keepAwakeHeld);
}

void TaskLinks::onData(BtRfcommClient* client, const QByteArray& bytes)
{
    const uint handle = m_task.links().handleOf(client);
    if (handle == 0)
        return;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnData_Client" << "client data received" << handle;
    emit m_task.dataReceived(handle, bytes);
}

void TaskLinks::onDisconnect(BtRfcommClient* client, int)
{
    const uint handle = m_task.links().handleOf(client);
    LinkRegistry::ClientLink* link = m_task.links().client(handle);
    if (!link)
        return;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnDisconnect_Client" << "client disconnected" << handle;
    // A late success that was taken down was never reported as connected.
    if (!link->keepAwakeHeld)
        return;
    // Released before the report, so whoever hears of the drop sees the
    // machine free to sleep again.
    linkDown(link->keepAwakeHeld);
    emit m_task.disconnected(handle);
}

// Taking links down ------------------------------------------------------------

void TaskLinks::disconnect(uint handle)
{
    LinkRegistry::ServerLink* serverLink = m_task.links().server(handle);
    LinkRegistry::ClientLink* clientLink = m_task.links().client(handle);
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::disconnect" << "disconnecting..." << handle;
    if (clientLink) {
        BtRfcommClient& client = *clientLink->client;
        switch (client.state()) {
        case BtClientState::Disconnected:
            qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::disconnect" << "client already disconnected" << handle;
            emit m_task.disconnected(handle);
            return;
        case BtClientState::Disconnecting:
            return;
        case BtClientState::Preparing:
        case BtClientState::Connecting:
            // The link never came up: the connect is given up and the caller
            // hears at once that the link is down, whatever the kit reports later.
            qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::disconnect" << "connect given up" << handle;
            clientLink->attempt->abandon();
            client.disconnect();
            emit m_task.disconnected(handle);
            return;
        case BtClientState::Connected:
            qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::disconnect" << "disconnecting client" << handle;
            client.disconnect();
            return;
        }
        return;
    }
    if (!serverLink)
        return;
    BtRfcommServer& server = *serverLink->server;
    switch (server.state()) {
    case BtServerState::Closing:
        return;
    case BtServerState::Closed:
    case BtServerState::Listening:
        // An accepted connection stays until the remote leaves or the server is unregistered.
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::disconnect" << "closing already closed or listening"
                                    << handle;
        emit m_task.disconnected(handle);
        return;
    case BtServerState::Starting:
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::disconnect" << "closing server" << handle;
        closeServer(server);
        return;
    }
}

void TaskLinks::closeServer(BtRfcommServer& server)
{
    if (m_closingServer)
        return;
    m_closingServer = true;
    server.close();
    m_closingServer = false;
}

// Sending ----------------------------------------------------------------------

void TaskLinks::sendData(uint handle, const QByteArray& data)
{
    int code = BtOk;
    if (LinkRegistry::ClientLink* link = m_task.links().client(handle)) {
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "sending client data" << handle;
        if (link->client->state() != BtClientState::Connected) {
            qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "client is not connected, aborting"
                                          << handle;
            reportError(handle, RefusedByTask, QtBluetoothWCLError::NotConnected);
            return;
        }
        code = link->client->write(data);
    } else if (LinkRegistry::ServerLink* link = m_task.links().server(handle)) {
        qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "sending server data" << handle;
        BtRfcommServer& server = *link->server;
        if (server.state() != BtServerState::Listening) {
            qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "server not connected, aborting"
                                          << handle;
            reportError(handle, RefusedByTask, QtBluetoothWCLError::NotConnected);
            return;
        }
        // A listening server without a connection takes the bytes and writes nothing.
        if (BtServerConnection* connection = server.connectionCount() > 0 ? server.connection(0) : nullptr)
            code = connection->write(data);
    } else {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "no client or server matching that handle";
        reportError(handle, RefusedByTask, QtBluetoothWCLError::Send);
        return;
    }
    if (code != BtOk) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "WCL error:" << code << handle;
        reportError(handle, code, QtBluetoothWCLError::Send);
        return;
    }
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::sendData" << "data sent" << handle;
    emit m_task.dataSent(handle, data.size());
}

// Server links -----------------------------------------------------------------

void TaskLinks::listen(uint handle, const QBluetoothUuid& uuid, const QString& serviceName,
                       QBluetooth::SecurityFlags flags)
{
    LinkRegistry::ServerLink* link = serverOrReport(handle);
    if (!link)
        return;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::listen" << "listening for incoming connections" << handle;
    BtRadio* radio = m_task.getRadio(handle);
    if (!radio)
        return;
    BtRfcommServer& server = *link->server;
    if (server.state() != BtServerState::Closed) {
        qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::listen" << "server is in state"
                                      << static_cast<int>(server.state()) << ", aborting" << handle;
        reportError(handle, RefusedByTask, QtBluetoothWCLError::Listen);
        return;
    }
    // Other flag bits are ignored; the stack chooses the channel. A value the
    // kit refuses (a name too long, encryption without authentication) fails the listen.
    int code = server.setServiceUuid(uuid);
    if (code == BtOk)
        code = server.setAuthentication(flags.testFlag(QBluetooth::Authentication));
    if (code == BtOk)
        code = server.setEncryption(flags.testFlag(QBluetooth::Encryption));
    if (code == BtOk)
        code = server.setServiceName(serviceName);
    if (code == BtOk)
        code = server.listen(radio);
    if (code == BtOk)
        return; // the listen event follows
    qCWarning(logWcl()).noquote() << "QtBluetoothWCLTask::listen" << "WCL error:" << code << handle;
    reportError(handle, code, QtBluetoothWCLError::Listen);
}

void TaskLinks::serverAddress(uint handle, QString* remoteAddress)
{
    LinkRegistry::ServerLink* link = serverOrReport(handle);
    if (!link)
        return;
    if (remoteAddress && link->server->connectionCount() > 0)
        *remoteAddress = link->server->connection(0)->address().toString();
}

void TaskLinks::serverPort(uint handle, int* port)
{
    LinkRegistry::ServerLink* link = serverOrReport(handle);
    if (!link)
        return;
    quint8 channel = 0;
    link->server->getChannel(channel);
    if (port)
        *port = channel;
}

void TaskLinks::onConnect(BtRfcommServer* server, BtServerConnection* connection)
{
    const uint handle = m_task.links().handleOf(server);
    LinkRegistry::ServerLink* link = m_task.links().server(handle);
    if (!link)
        return;
    // A device that called in is known to the stack, so its pairing can be asked.
    m_task.cacheRemoteKSKIfNecessary(connection->address());
    QString name;
    if (BtRadio* radio = m_task.selectedRadio())
        radio->getRemoteName(connection->address(), name);
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnConnected_Server" << "server connected to"
                                << connection->address().toString() << "with handle" << handle;
    emit m_task.connected(handle, QBluetoothDeviceInfo(connection->address(), name, 0));
    linkUp(link->keepAwakeHeld);
}

void TaskLinks::onData(BtRfcommServer* server, BtServerConnection*, const QByteArray& bytes)
{
    const uint handle = m_task.links().handleOf(server);
    if (handle == 0)
        return;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnData_Server" << "server data received" << handle;
    emit m_task.dataReceived(handle, bytes);
}

void TaskLinks::onDisconnect(BtRfcommServer* server, BtServerConnection*, int)
{
    const uint handle = m_task.links().handleOf(server);
    LinkRegistry::ServerLink* link = m_task.links().server(handle);
    if (!link)
        return;
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnDisconnected_Server" << "server disconnected" << handle;
    linkDown(link->keepAwakeHeld);
    emit m_task.disconnected(handle);
    // A server carries one connection: when it goes, the server closes and
    // must be told to listen again.
    closeServer(*server);
}

void TaskLinks::onClosed(BtRfcommServer* server, int)
{
    qCDebug(logWcl()).noquote() << "QtBluetoothWCLTask::OnClosed_Server" << "server closed"
                                << m_task.links().handleOf(server);
}

void TaskLinks::onListen(BtRfcommServer* server)
{
    const uint handle = m_task.links().handleOf(server);
    if (handle != 0)
        emit m_task.listening(handle);
}

} // namespace KivoBluetooth
