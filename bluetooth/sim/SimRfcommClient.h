#pragma once

#include "bluetooth/kit/BtLinkSettings.h"
#include "bluetooth/kit/BtRfcommClient.h"
#include "bluetooth/sim/SimEventQueue.h"

#include <memory>

namespace KivoBluetooth {

class SimLink;
class SimWorld;

// A simulated outgoing RFCOMM link. Lives on the thread that made it, which
// receives its events. A connect follows the device's next connect plan
// (connected at once when it has none); a connected link is a byte pipe to a
// fresh peer of the device's channel.
class SimRfcommClient : public BtRfcommClient
{
public:
    explicit SimRfcommClient(std::shared_ptr<SimWorld> world);
    ~SimRfcommClient() override;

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
    void complete(quint64 attempt, int result);
    void peerLeft(int reason);

    std::shared_ptr<SimWorld> m_world;
    SimEventQueue m_queue;
    BtRfcommClientEvents* m_events = nullptr;
    BtClientState m_state = BtClientState::Disconnected;
    BtLinkSettings m_settings;
    quint64 m_attempt = 0; // a completion of an earlier attempt is dropped
    std::shared_ptr<SimLink> m_link;
};

} // namespace KivoBluetooth
