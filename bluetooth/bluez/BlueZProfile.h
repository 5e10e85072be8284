#pragma once

#include <QBluetoothUuid>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace KivoBluetooth {

class BlueZBus;

// One RFCOMM profile registered with BlueZ's profile manager and exported as
// org.bluez.Profile1: BlueZ hands every link of the profile over as a file
// descriptor through NewConnection. The handler takes the descriptor (it owns
// it from then on) or refuses it (-1 back: BlueZ is told no). A QObject of
// the thread that made it, on which BlueZ's calls arrive.
class BlueZProfile : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.Profile1")
public:
    struct Handlers
    {
        // Returns false to refuse the link; the descriptor is then closed here.
        std::function<bool(const QString& devicePath, int fd)> newConnection;
        std::function<void(const QString& devicePath)> disconnectRequested;
    };

    BlueZProfile(std::shared_ptr<BlueZBus> bus, Handlers handlers, QObject* parent = nullptr);
    ~BlueZProfile() override;

    // Exports the object and registers it for the UUID with the options
    // ("Role", "Channel", ...). 0 on success, else the kit's code.
    int registerProfile(const QBluetoothUuid& uuid, const QVariantMap& options);
    void unregisterProfile();
    bool isRegistered() const { return m_registered; }
    QString path() const { return m_path; }

public slots:
    void Release();
    void NewConnection(const QDBusObjectPath& device, const QDBusUnixFileDescriptor& fd, const QVariantMap& properties,
                       const QDBusMessage& message);
    void RequestDisconnection(const QDBusObjectPath& device);

private:
    std::shared_ptr<BlueZBus> m_bus;
    Handlers m_handlers;
    QString m_path;
    bool m_registered = false;
};

} // namespace KivoBluetooth
