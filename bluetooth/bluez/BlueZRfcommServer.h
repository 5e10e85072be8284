#pragma once

#include "bluetooth/kit/BtLinkSettings.h"
#include "bluetooth/kit/BtRfcommServer.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <vector>

namespace KivoBluetooth {

class BlueZBus;
class BlueZProfile;
class BlueZServerConnection;
class BlueZWatch;

// A listening RFCOMM service over BlueZ: a server profile registered on a
// channel of its own; every link a device opens to it is handed over as a
// socket. When the radio is lost every connection is dropped as lost, and
// when BlueZ itself has gone the service is closed too. Lives on the thread
// that made it, which receives its events and BlueZ's calls.
class BlueZRfcommServer : public BtRfcommServer
{
public:
    explicit BlueZRfcommServer(std::shared_ptr<BlueZBus> bus);
    ~BlueZRfcommServer() override;

    int setServiceUuid(const QBluetoothUuid& uuid) override;
    int setServiceName(const QString& name) override;
    int setAuthentication(bool on) override;
    int setEncryption(bool on) override;

    int listen(BtRadio* radio) override;
    int close() override;
    BtServerState state() const override;
    int connectionCount() const override;
    BtServerConnection* connection(int index) override;
    int getChannel(quint8& channel) const override;

    void setEvents(BtRfcommServerEvents* events) override;

private:
    bool accept(const QString& devicePath, int fd);
    void connectionLeft(BlueZServerConnection* connection, int reason);
    void radioLost();
    void unpublish();

    std::shared_ptr<BlueZBus> m_bus;
    std::unique_ptr<QObject> m_context;
    BtRfcommServerEvents* m_events = nullptr;
    std::atomic<BtServerState> m_state{BtServerState::Closed};
    std::atomic<quint8> m_channel{0};
    QBluetoothUuid m_uuid;
    QString m_name;
    BtLinkSettings m_settings; // authentication and encryption
    BlueZProfile* m_profile = nullptr; // in m_context
    BlueZWatch* m_watch = nullptr;     // in m_context
    std::vector<std::unique_ptr<BlueZServerConnection>> m_connections;
};

} // namespace KivoBluetooth
