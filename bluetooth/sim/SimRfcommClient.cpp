/*
 * Simulates the program's end of an outgoing link. connect() picks a plan and schedules its
 * outcome on m_queue, and complete() turns a success into a SimLink joined to a peer. The link's
 * callbacks then bring in data and the peer's departure, while disconnect() goes through
 * Disconnecting until its posted task raises the event. The world's mutex is held to read or
 * change the world, never while an event handler runs.
 */
#include "bluetooth/sim/SimRfcommClient.h"

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/sim/SimLink.h"
#include "bluetooth/sim/SimWorld.h"

namespace KivoBluetooth {

namespace {

// Takes whatever it is sent: a device channel with a record but no peer.
class SinkPeer : public SimPeer
{
public:
    void received(const QByteArray&) override {}
};
} // namespace

SimRfcommClient::SimRfcommClient(std::shared_ptr<SimWorld> world)
    : m_world(std::move(world))
    , m_queue(m_world->clock)
{
}

// The callbacks given to the link capture this, and the link was handed the address of m_queue, so
// it is detached before either is destroyed.
SimRfcommClient::~SimRfcommClient()
{
    if (m_link)
        m_link->detachProgram();
}

int SimRfcommClient::setAddress(const QBluetoothAddress& address)
{
    // The settings decide the result. They are told whether the client is in any state but
    // Disconnected, so Connecting and Disconnecting count as in use too.
    return m_settings.setAddress(address, m_state != BtClientState::Disconnected);
}

int SimRfcommClient::setAuthentication(bool on)
{
    return m_settings.setAuthentication(on, m_state != BtClientState::Disconnected);
}

int SimRfcommClient::setEncryption(bool on)
{
    return m_settings.setEncryption(on, m_state != BtClientState::Disconnected);
}

int SimRfcommClient::setChannel(quint8 channel)
{
    return m_settings.setChannel(channel, m_state != BtClientState::Disconnected);
}

QBluetoothAddress SimRfcommClient::address() const
{
    return m_settings.address();
}

int SimRfcommClient::connect(BtRadio* radio)
{
    // Asked before the world's mutex is taken below, because SimRadio::isAvailable() locks that
    // same mutex.
    if (!radio || !radio->isAvailable())
        return BtRadioUnavailable;
    if (m_state != BtClientState::Disconnected)
        return BtLinkBusy;
    if (m_settings.address().isNull())
        return BtInvalidArgument;

    // This default stands when the world doesn't know the address: connect() still returns BtOk
    // and the failure comes as an event. A known device uses up its next plan, or succeeds without
    // delay when it has none.
    SimConnectPlan plan = SimConnectPlan::failAfter(0, BtHostUnreachable);
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        ++m_world->stats.connects;
        if (SimWorld::Device* device = m_world->device(m_settings.address())) {
            plan = SimConnectPlan::succeedAfter(0);
            if (!device->connectPlans.empty()) {
                plan = device->connectPlans.front();
                device->connectPlans.pop_front();
            }
        }
    }
    // Returns before the state changes, so the client stays Disconnected and no event follows,
    // though the plan is used up.
    if (plan.outcome == SimConnectPlan::Outcome::FailAtOnce)
        return plan.code;

    m_state = BtClientState::Connecting;
    // Each attempt takes its own number into the queue. If attempt 1 is disconnected while
    // connecting, m_attempt becomes 2 and the late completion of 1 no longer matches; the next
    // connect gets 3.
    const quint64 attempt = ++m_attempt;
    switch (plan.outcome) {
    case SimConnectPlan::Outcome::Succeed:
        m_queue.postAfter(plan.delayMs, [this, attempt] { complete(attempt, BtOk); });
        break;
    case SimConnectPlan::Outcome::Fail: {
        const int code = plan.code;
        m_queue.postAfter(plan.delayMs, [this, attempt, code] { complete(attempt, code); });
        break;
    }
    // Nothing is posted for Never, so only disconnect() ends the attempt. FailAtOnce has already
    // returned above.
    case SimConnectPlan::Outcome::Never:
    case SimConnectPlan::Outcome::FailAtOnce:
        break;
    }
    return BtOk;
}

void SimRfcommClient::complete(quint64 attempt, int result)
{
    if (attempt != m_attempt || m_state != BtClientState::Connecting)
        return;
    std::shared_ptr<SimPeer> peer;
    if (result == BtOk) {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        // Looked up afresh, as the device may have been removed during the delay.
        const SimWorld::Device* device = m_world->device(m_settings.address());
        if (!device) {
            result = BtHostUnreachable;
        } else if (const auto factory = device->peers.find(m_settings.channel()); factory != device->peers.end()) {
            // A peer factory for the channel takes precedence over a service record.
            peer = factory->second();
        } else {
            // A channel that has a record but no factory still connects, to a peer that discards
            // its bytes. A channel with neither is refused below.
            for (const BtServiceRecord& record : device->spec.services)
                if (record.channel == m_settings.channel())
                    peer = std::make_shared<SinkPeer>();
        }
        if (result == BtOk && !peer)
            result = BtConnectionRefused;
        if (peer) {
            m_link = std::make_shared<SimLink>(m_settings.address(), peer);
            m_world->addLink(m_link);
        }
    }
    if (result != BtOk) {
        // Set before the event, so a handler may call connect() again from inside onConnect.
        m_state = BtClientState::Disconnected;
        if (m_events)
            m_events->onConnect(this, result);
        return;
    }
    m_link->attach(&m_queue, {[this](const QByteArray& bytes) {
                                  if (m_events)
                                      m_events->onData(this, bytes);
                              },
                              [this](int reason) { peerLeft(reason); }});
    // Set before the event, so a handler can write() from inside onConnect.
    m_state = BtClientState::Connected;
    if (m_events)
        m_events->onConnect(this, BtOk);
}

void SimRfcommClient::peerLeft(int reason)
{
    // A departure that arrives after disconnect() is ignored, since that path posts its own
    // onDisconnect.
    if (m_state != BtClientState::Connected)
        return;
    m_link.reset();
    m_state = BtClientState::Disconnected;
    if (m_events)
        m_events->onDisconnect(this, reason);
}

int SimRfcommClient::disconnect()
{
    switch (m_state) {
    case BtClientState::Preparing:
    case BtClientState::Connecting: {
        ++m_attempt; // a completion already on its way is dropped
        // Until the posted task runs, another disconnect() returns BtNotConnected and a connect()
        // returns BtLinkBusy. The attempt never got connected, so its end is reported through
        // onConnect, not onDisconnect.
        m_state = BtClientState::Disconnecting;
        m_queue.post([this] {
            m_state = BtClientState::Disconnected;
            if (m_events)
                m_events->onConnect(this, BtConnectAborted);
        });
        return BtOk;
    }
    case BtClientState::Connected:
        m_link->closeFromProgram();
        // The link is let go at once, while onDisconnect waits for the queue and finds the state
        // already Disconnected.
        m_link.reset();
        m_state = BtClientState::Disconnecting;
        m_queue.post([this] {
            m_state = BtClientState::Disconnected;
            if (m_events)
                m_events->onDisconnect(this, BtLocalDisconnect);
        });
        return BtOk;
    case BtClientState::Disconnected:
    case BtClientState::Disconnecting:
        break;
    }
    return BtNotConnected;
}

BtClientState SimRfcommClient::state() const
{
    return m_state;
}

int SimRfcommClient::write(const QByteArray& bytes)
{
    if (m_state != BtClientState::Connected)
        return BtNotConnected;
    {
        std::lock_guard<std::mutex> lock(m_world->mutex);
        ++m_world->stats.writes;
        // Each scripted code is used up by one write, whose bytes are not sent: with two codes
        // queued, two writes fail in that order and the third goes through.
        if (SimWorld::Device* device = m_world->device(m_settings.address()); device && !device->writeFailures.empty()) {
            const int code = device->writeFailures.front();
            device->writeFailures.pop_front();
            return code;
        }
    }
    m_link->toPeer(bytes);
    return BtOk;
}

void SimRfcommClient::setEvents(BtRfcommClientEvents* events)
{
    m_events = events;
}

} // namespace KivoBluetooth
