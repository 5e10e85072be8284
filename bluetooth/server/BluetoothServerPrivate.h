#pragma once

#include "bluetooth/server/BluetoothServer.h"

#include <QList>
#include <QObject>

class BluetoothSocket;

namespace KivoBluetooth {
class BoundedWait;
}

// The back end of a BluetoothServer: the current server handle, its listening
// socket and the queue of accepted sockets. Lives on its server's thread.
class BluetoothServerPrivate : public QObject
{
    Q_OBJECT

public:
    BluetoothServerPrivate(BluetoothServer* server, QtBluetoothWCLTask* task);
    ~BluetoothServerPrivate() override;

    // Registers a fresh server handle and a listening socket that carries it;
    // the previous listening socket, if any, is deleted (releasing its handle).
    void registerHandle();
    // Hands the listening socket over; a new one must be registered next.
    BluetoothSocket* takeListeningSocket();

    const int maxPendingConnections = 1;
    const int securityFlags = 0;
    BluetoothServer::Error lastError = BluetoothServer::NoError;
    BluetoothSocket* listeningSocket = nullptr; // owned
    QtBluetoothWCLTask* const task;
    QList<BluetoothSocket*> pending; // owned until taken
    uint handle = 0;
    KivoBluetooth::BoundedWait* listenWait = nullptr; // while listen waits
};
