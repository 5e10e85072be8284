#pragma once

#include <QBluetoothAddress>
#include <QHash>
#include <QString>
#include <QVector>

#include <functional>

namespace KivoBluetooth {

// The task's memory of remote devices: the known-device list (the devices of
// the latest inquiry and those used since, in the order they came, which
// decides what getPaired asks the stack and what the name poll reads) and the
// last name reported for each device an inquiry found. Bluetooth-stack thread only.
class RemoteDeviceTable
{
public:
    struct NameChange
    {
        QBluetoothAddress address;
        QString name;
    };

    // The inquiry found the device (duplicates are kept) under name.
    void addFound(const QBluetoothAddress& device, const QString& name);
    // Appends the device when it is not known yet; true when it was added.
    bool addIfAbsent(const QBluetoothAddress& device);
    void clearKnown();

    bool isKnown(const QBluetoothAddress& device) const;
    int knownCount() const;

    // Reads each known device's name and returns those that differ from the
    // name last reported, storing the new names. Devices without a stored
    // name (known only from use) are skipped.
    QVector<NameChange> takeNameChanges(const std::function<QString(const QBluetoothAddress&)>& readName);

private:
    QVector<quint64> m_known;
    QHash<quint64, QString> m_names;
};

} // namespace KivoBluetooth
