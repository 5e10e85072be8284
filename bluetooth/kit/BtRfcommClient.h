#pragma once

#include <QBluetoothAddress>
#include <QByteArray>

namespace KivoBluetooth {

class BtRadio;
class BtRfcommClient;

enum class BtClientState : int { Disconnected = 0, Preparing = 1, Connecting = 2, Connected = 3, Disconnecting = 4 };

// Events of an RFCOMM client, raised on its thread; each names the client.
class BtRfcommClientEvents
{
public:
    virtual ~BtRfcommClientEvents() = default;
    virtual void onConnect(BtRfcommClient* client, int result) = 0;
    virtual void onData(BtRfcommClient* client, const QByteArray& bytes) = 0;
    virtual void onDisconnect(BtRfcommClient* client, int reason) = 0;
};

// An outgoing RFCOMM link. Lives on the thread that made it. The setters fail
// while the link is open; destroying an open link closes it without events.
class BtRfcommClient
{
public:
    virtual ~BtRfcommClient() = default;

    virtual int setAddress(const QBluetoothAddress& address) = 0;
    virtual int setAuthentication(bool on) = 0;
    virtual int setEncryption(bool on) = 0; // needs authentication
    virtual int setChannel(quint8 channel) = 0; // 0 to 32
    virtual QBluetoothAddress address() const = 0;

    // 0: the outcome follows as onConnect (0 = connected). A disconnect before
    // then ends the attempt with onConnect(BtConnectAborted).
    virtual int connect(BtRadio* radio) = 0;
    // While connecting or connected; a connected link reports onDisconnect.
    virtual int disconnect() = 0;
    virtual BtClientState state() const = 0;
    // 0: every byte was taken.
    virtual int write(const QByteArray& bytes) = 0;

    // Attaches the event handler; null detaches.
    virtual void setEvents(BtRfcommClientEvents* events) = 0;
};

} // namespace KivoBluetooth
