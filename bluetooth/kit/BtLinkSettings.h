#pragma once

#include <QBluetoothAddress>

namespace KivoBluetooth {

// What an RFCOMM link of any kit is set to before it opens: the remote
// address, authentication, encryption (needs authentication) and the channel.
// Each setter takes whether the link is open and then fails with BtLinkOpen,
// as the kit interfaces promise. A plain value; it belongs to the thread of
// the link that holds it.
class BtLinkSettings
{
public:
    static constexpr quint8 MaxChannel = 32;

    int setAddress(const QBluetoothAddress& address, bool open);
    // Authentication off takes encryption with it.
    int setAuthentication(bool on, bool open);
    int setEncryption(bool on, bool open);
    int setChannel(quint8 channel, bool open);

    QBluetoothAddress address() const { return m_address; }
    bool authentication() const { return m_authentication; }
    bool encryption() const { return m_encryption; }
    quint8 channel() const { return m_channel; }

private:
    QBluetoothAddress m_address;
    bool m_authentication = false;
    bool m_encryption = false;
    quint8 m_channel = 0;
};

} // namespace KivoBluetooth
