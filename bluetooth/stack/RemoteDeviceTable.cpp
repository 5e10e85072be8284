#include "bluetooth/stack/RemoteDeviceTable.h"

namespace KivoBluetooth {

void RemoteDeviceTable::addFound(const QBluetoothAddress& device, const QString& name)
{
    m_names.insert(device.toUInt64(), name);
    m_known.append(device.toUInt64());
}

bool RemoteDeviceTable::addIfAbsent(const QBluetoothAddress& device)
{
    if (isKnown(device))
        return false;
    m_known.append(device.toUInt64());
    return true;
}

void RemoteDeviceTable::clearKnown()
{
    m_known.clear();
}

bool RemoteDeviceTable::isKnown(const QBluetoothAddress& device) const
{
    return m_known.contains(device.toUInt64());
}

int RemoteDeviceTable::knownCount() const
{
    return m_known.size();
}

QVector<RemoteDeviceTable::NameChange>
RemoteDeviceTable::takeNameChanges(const std::function<QString(const QBluetoothAddress&)>& readName)
{
    QVector<NameChange> changes;
    for (const quint64 key : m_known) {
        const QBluetoothAddress address(key);
        const QString name = readName(address);
        const auto stored = m_names.find(key);
        if (stored == m_names.end() || *stored == name)
            continue;
        *stored = name;
        changes.append({address, name});
    }
    return changes;
}

} // namespace KivoBluetooth
