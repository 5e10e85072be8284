#pragma once

#include "bluetooth/kit/BtLinkSettings.h"
#include "bluetooth/kit/BtRfcommClient.h"

#include <QObject>
#include <QString>

#include <memory>

namespace KivoBluetooth {

class BlueZBus;
class BlueZProfile;
class BlueZSocketLink;
class BlueZWatch;

// An outgoing RFCOMM link over BlueZ. A connect registers a client profile
// for the service on the channel (see BlueZBus::uuidOnChannel) and asks the
// device to connect it; BlueZ hands the link over to the profile as a
// socket. The radio lost (BlueZ gone, adapter off or away) takes an open
// link down as lost. Lives on the thread that made it, which receives its
// events and BlueZ's calls.
class BlueZRfcommClient : public BtRfcommClient
{
public:
    static constexpr int ConnectTimeoutMs = 30000;

    explicit BlueZRfcommClient(std::shared_ptr<BlueZBus> bus);
    ~BlueZRfcommClient() override;

    int setAddress(const QBluetoothAddress& address) override;
    int setAuthentication(bool on) override;
    int setEncryption(bool on) override;
    int setChannel(quint8 channel) override;
    QBluetoothAddress address() const override;

    int connect(BtRadio* radio) override;
    int disconnect() override;
    BtClientState state() const override;
    int write(const QByteArray& bytes) override;

    void setEvents(BtRfcommClientEvents* events) override;

private:
    bool linkOffered(const QString& devicePath, int fd);
    void connectReplied(quint64 attempt, const QString& errorName, const QString& errorMessage);
    void failAttempt(int result);
    void linkDown(int reason);
    // Drops profile, watch and link, without events.
    void tearDown();
    void post(std::function<void()> event);

    std::shared_ptr<BlueZBus> m_bus;
    std::unique_ptr<QObject> m_context;
    BtRfcommClientEvents* m_events = nullptr;
    BtClientState m_state = BtClientState::Disconnected;
    BtLinkSettings m_settings;
    quint64 m_attempt = 0; // a reply to an earlier attempt is dropped
    QString m_devicePath;
    BlueZProfile* m_profile = nullptr; // in m_context
    BlueZWatch* m_watch = nullptr;     // in m_context
    std::unique_ptr<BlueZSocketLink> m_link;
};

} // namespace KivoBluetooth
