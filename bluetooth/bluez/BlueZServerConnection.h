#pragma once

#include "bluetooth/kit/BtRfcommServer.h"

#include <memory>

namespace KivoBluetooth {

class BlueZSocketLink;

// One link a remote device opened to a listening BlueZ service. Belongs to
// its server's thread.
class BlueZServerConnection : public BtServerConnection
{
public:
    BlueZServerConnection(const QBluetoothAddress& address, std::unique_ptr<BlueZSocketLink> link);
    ~BlueZServerConnection() override;

    QBluetoothAddress address() const override;
    int write(const QByteArray& bytes) override;

    // Closes the link from this side, without callbacks.
    void close();

private:
    QBluetoothAddress m_address;
    std::unique_ptr<BlueZSocketLink> m_link;
};

} // namespace KivoBluetooth
