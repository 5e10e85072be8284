#pragma once

#include <QBluetoothAddress>
#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QDBusServiceWatcher;

namespace KivoBluetooth {

class BlueZBus;

// Hears BlueZ's signals for one adapter: BlueZ leaving or coming back on the
// bus, the adapter vanishing or being powered off, and remote devices being
// seen (added, or their signal strength reported) while an inquiry runs.
// A QObject of the thread that made it, which receives its signals.
class BlueZWatch : public QObject
{
    Q_OBJECT
public:
    explicit BlueZWatch(std::shared_ptr<BlueZBus> bus, QObject* parent = nullptr);
    ~BlueZWatch() override;

signals:
    // The radio can no longer carry links: BlueZ left, the adapter went
    // away or was powered off.
    void radioLost();
    void deviceSeen(const QBluetoothAddress& address);

private slots:
    void onInterfacesAdded(const QDBusMessage& message);
    void onInterfacesRemoved(const QDBusMessage& message);
    void onPropertiesChanged(const QDBusMessage& message);
    void onOwnerLost();

private:
    std::shared_ptr<BlueZBus> m_bus;
    QDBusServiceWatcher* m_owner = nullptr;
};

} // namespace KivoBluetooth
