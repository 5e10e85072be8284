#pragma once

#include <QBluetoothAddress>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace KivoBluetooth {

class BlueZBus;

// The pairing agent BlueZ asks for a PIN or a numeric comparison, exported
// as org.bluez.Agent1 and registered as the default agent. It decides
// nothing itself: each request goes to the handlers (the manager's events)
// and their answer goes back to BlueZ. A QObject of the thread that made it,
// on which BlueZ's calls arrive.
class BlueZAgent : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.bluez.Agent1")
public:
    struct Handlers
    {
        // Numeric comparison (number) or a plain authorization (no number).
        std::function<bool(const QBluetoothAddress&, quint32 number)> confirm;
        // The PIN to answer; empty refuses.
        std::function<QString(const QBluetoothAddress&)> pin;
    };

    BlueZAgent(std::shared_ptr<BlueZBus> bus, Handlers handlers, QObject* parent = nullptr);
    ~BlueZAgent() override;

    // Exports the agent and makes it BlueZ's default; false when BlueZ refused.
    bool registerAgent();
    void unregisterAgent();
    // BlueZ has left and forgotten the agent: the next registerAgent starts afresh.
    void forget();

public slots:
    void Release();
    QString RequestPinCode(const QDBusObjectPath& device, const QDBusMessage& message);
    void DisplayPinCode(const QDBusObjectPath& device, const QString& pin);
    quint32 RequestPasskey(const QDBusObjectPath& device, const QDBusMessage& message);
    void DisplayPasskey(const QDBusObjectPath& device, quint32 passkey, quint16 entered);
    void RequestConfirmation(const QDBusObjectPath& device, quint32 passkey, const QDBusMessage& message);
    void RequestAuthorization(const QDBusObjectPath& device, const QDBusMessage& message);
    void AuthorizeService(const QDBusObjectPath& device, const QString& uuid, const QDBusMessage& message);
    void Cancel();

private:
    void reject(const QDBusMessage& message);

    std::shared_ptr<BlueZBus> m_bus;
    Handlers m_handlers;
    QString m_path;
    bool m_registered = false;
};

} // namespace KivoBluetooth
