#pragma once

#include <QBluetoothAddress>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QString>

namespace KivoBluetooth {

class BtRadio;
class BtRfcommServer;

enum class BtServerState : int { Closed = 0, Starting = 1, Listening = 2, Closing = 3 };

// One accepted connection of a server; it belongs to the server and lives
// until the server has reported its disconnection.
class BtServerConnection
{
public:
    virtual ~BtServerConnection() = default;
    virtual QBluetoothAddress address() const = 0;
    // 0: every byte was taken.
    virtual int write(const QByteArray& bytes) = 0;
};

// Events of an RFCOMM server, raised on its thread; each names the server.
class BtRfcommServerEvents
{
public:
    virtual ~BtRfcommServerEvents() = default;
    virtual void onConnect(BtRfcommServer* server, BtServerConnection* connection) = 0;
    virtual void onData(BtRfcommServer* server, BtServerConnection* connection, const QByteArray& bytes) = 0;
    virtual void onDisconnect(BtRfcommServer* server, BtServerConnection* connection, int reason) = 0;
    virtual void onClosed(BtRfcommServer* server, int reason) = 0;
    virtual void onListen(BtRfcommServer* server) = 0;
};

// A listening RFCOMM service. Lives on the thread that made it. The setters
// fail while it is open; destroying an open server closes it without events.
class BtRfcommServer
{
public:
    virtual ~BtRfcommServer() = default;

    static constexpr int MaxServiceNameLength = 127;

    virtual int setServiceUuid(const QBluetoothUuid& uuid) = 0;
    virtual int setServiceName(const QString& name) = 0;
    virtual int setAuthentication(bool on) = 0;
    virtual int setEncryption(bool on) = 0; // needs authentication

    // 0: onListen follows once the service is published; the stack picks the channel.
    virtual int listen(BtRadio* radio) = 0;
    // Only while listening: drops every connection (each reported by
    // onDisconnect before close returns), then onClosed follows.
    virtual int close() = 0;
    virtual BtServerState state() const = 0;
    virtual int connectionCount() const = 0;
    virtual BtServerConnection* connection(int index) = 0;
    // The RFCOMM channel, 0 while none is assigned.
    virtual int getChannel(quint8& channel) const = 0;

    // Attaches the event handler; null detaches.
    virtual void setEvents(BtRfcommServerEvents* events) = 0;
};

} // namespace KivoBluetooth
