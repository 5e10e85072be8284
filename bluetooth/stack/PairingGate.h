#pragma once

#include <QBluetoothAddress>
#include <QSet>

namespace KivoBluetooth {

// Decides which devices the task answers pairing requests for: a numeric
// comparison is confirmed, and the PIN given, only for a device that passed the
// access-key filter in the latest inquiry or that the user asked to pair with.
// Any other device asking to pair is refused. Bluetooth-stack thread only.
class PairingGate
{
public:
    // A device the latest inquiry found and kept.
    void allowFound(const QBluetoothAddress& device);
    // A new inquiry starts: forget the devices of the last one.
    void clearFound();
    // The user asked to pair with the device.
    void allowPicked(const QBluetoothAddress& device);
    // The pairing with the device ended.
    void pairingEnded(const QBluetoothAddress& device);

    bool mayAnswer(const QBluetoothAddress& device) const;

private:
    QSet<quint64> m_found;
    QSet<quint64> m_picked;
};

} // namespace KivoBluetooth
