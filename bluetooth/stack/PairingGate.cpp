/*
 * Holds two sets of device addresses, and a device in either one may be answered. They end
 * differently: a new inquiry empties m_found, while m_picked loses a device when its pairing ends.
 */
#include "bluetooth/stack/PairingGate.h"

namespace KivoBluetooth {

void PairingGate::allowFound(const QBluetoothAddress& device)
{
    m_found.insert(device.toUInt64());
}

void PairingGate::clearFound()
{
    m_found.clear();
}

void PairingGate::allowPicked(const QBluetoothAddress& device)
{
    m_picked.insert(device.toUInt64());
}

void PairingGate::pairingEnded(const QBluetoothAddress& device)
{
    m_picked.remove(device.toUInt64());
}

bool PairingGate::mayAnswer(const QBluetoothAddress& device) const
{
    const quint64 key = device.toUInt64();
    // The null address is refused even if it was added to a set.
    return !device.isNull() && (m_found.contains(key) || m_picked.contains(key));
}

} // namespace KivoBluetooth
