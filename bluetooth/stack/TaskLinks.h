#pragma once

#include "bluetooth/kit/BtRfcommClient.h"
#include "bluetooth/kit/BtRfcommServer.h"
#include "bluetooth/stack/LinkRegistry.h"

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QString>
#include <QtBluetooth/qbluetooth.h>

class QtBluetoothWCLTask;

namespace KivoBluetooth {

// The link side of the Bluetooth-stack task: connecting RFCOMM clients,
// listening with RFCOMM servers, sending, taking links down, and turning the
// kit's link events into the task's signals, each keyed by the link's handle.
// While a link is up it holds one keep-awake request.
//
// Part of the task: the task's slots call it and the kit raises the link events
// on it. Bluetooth-stack thread only.
class TaskLinks : public BtRfcommClientEvents, public BtRfcommServerEvents
{
public:
    explicit TaskLinks(QtBluetoothWCLTask& task);

    void connect(uint handle, const QBluetoothAddress& remote, ushort channel);
    void disconnect(uint handle);
    void sendData(uint handle, const QByteArray& data);
    void listen(uint handle, const QBluetoothUuid& uuid, const QString& serviceName, QBluetooth::SecurityFlags flags);
    void serverAddress(uint handle, QString* remoteAddress);
    void serverPort(uint handle, int* port);
    // A link went down or was unregistered: its keep-awake request, if held, goes.
    void linkDown(bool& held);

    // BtRfcommClientEvents
    void onConnect(BtRfcommClient* client, int result) override;
    void onData(BtRfcommClient* client, const QByteArray& bytes) override;
    void onDisconnect(BtRfcommClient* client, int reason) override;

    // BtRfcommServerEvents
    void onConnect(BtRfcommServer* server, BtServerConnection* connection) override;
    void onData(BtRfcommServer* server, BtServerConnection* connection, const QByteArray& bytes) override;
    void onDisconnect(BtRfcommServer* server, BtServerConnection* connection, int reason) override;
    void onClosed(BtRfcommServer* server, int reason) override;
    void onListen(BtRfcommServer* server) override;

private:
    // The safety time-out of a connect: the kit may keep trying, so the
    // attempt is taken down and its completion will be ignored.
    void connectTimedOut(uint handle);
    // A link came up: keep-awake held once per link.
    void linkUp(bool& held);
    // Closes a server; the disconnections the close raises do not close it again.
    void closeServer(BtRfcommServer& server);
    void reportError(uint handle, int code, int operation);
    // The server with the handle, or null after reporting {-1, NoSuchHandle}.
    LinkRegistry::ServerLink* serverOrReport(uint handle);

    QtBluetoothWCLTask& m_task;
    bool m_closingServer = false;
};

} // namespace KivoBluetooth
