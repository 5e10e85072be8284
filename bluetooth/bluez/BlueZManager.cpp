/*
 * Opens and closes the kit's manager and carries traffic between BlueZ and the program's event
 * handler. While open, the watch's signals drive the radio, and the agent's questions arrive in
 * confirm() and pin(). These call the handler directly, because the answer is their return value;
 * notifications go through post() and arrive later, in the order posted.
 */
#include "bluetooth/bluez/BlueZManager.h"

#include "bluetooth/bluez/BlueZAgent.h"
#include "bluetooth/bluez/BlueZBus.h"
#include "bluetooth/bluez/BlueZRadio.h"
#include "bluetooth/bluez/BlueZWatch.h"
#include "bluetooth/kit/BtKit.h"

namespace KivoBluetooth {

BlueZManager::BlueZManager(std::shared_ptr<BlueZBus> bus)
    : m_bus(std::move(bus))
    , m_context(std::make_unique<QObject>())
    , m_radio(std::make_unique<BlueZRadio>(m_bus, *this))
{
}

BlueZManager::~BlueZManager()
{
    close();
}

int BlueZManager::open()
{
    if (m_open)
        return BtOk;
    if (!m_bus->claimManager())
        return BtAlreadyOpen;
    m_watch = new BlueZWatch(m_bus, m_context.get());
    QObject::connect(m_watch, &BlueZWatch::deviceSeen, m_context.get(),
                     [this](const QBluetoothAddress& address) { m_radio->deviceSeen(address); });
    QObject::connect(m_watch, &BlueZWatch::radioLost, m_context.get(), [this] {
        m_radio->lost();
        // A BlueZ that starts again knows no agent; the next pairing registers it anew.
        if (m_agent && !m_bus->hasBlueZ())
            m_agent->forget();
    });
    m_agent = new BlueZAgent(m_bus,
                             {[this](const QBluetoothAddress& a, quint32 n) { return confirm(a, n); },
                              [this](const QBluetoothAddress& a) { return pin(a); }},
                             m_context.get());
    // Opening succeeds without BlueZ too; the agent is then registered by ensureAgent() when a
    // pairing starts.
    if (m_bus->hasBlueZ())
        m_agent->registerAgent();
    m_open = true;
    return BtOk;
}

int BlueZManager::close()
{
    if (!m_open)
        return BtNotOpen;
    // The radio drops its timer and pairings while agent and watch still exist, and the claim is
    // given back last, so no other manager can open on this bus before this one has let go.
    m_open = false;
    m_radio->closing();
    delete m_agent;
    m_agent = nullptr;
    delete m_watch;
    m_watch = nullptr;
    m_bus->releaseManager();
    return BtOk;
}

bool BlueZManager::isOpen() const
{
    return m_open;
}

int BlueZManager::radioCount() const
{
    return m_open ? 1 : 0;
}

BtRadio* BlueZManager::radio(int index)
{
    return m_open && index == 0 ? m_radio.get() : nullptr;
}

void BlueZManager::setEvents(BtManagerEvents* events)
{
    m_events = events;
}

void BlueZManager::post(std::function<void(BtManagerEvents&)> event)
{
    // The handler is looked up when the event runs, not when it is posted, so a setEvents() in
    // between takes effect. Destroying the context discards what is still queued; close() alone
    // does not.
    QMetaObject::invokeMethod(
        m_context.get(),
        [this, event = std::move(event)] {
            if (m_events)
                event(*m_events);
        },
        Qt::QueuedConnection);
}

void BlueZManager::ensureAgent()
{
    if (m_agent)
        m_agent->registerAgent();
}

bool BlueZManager::confirm(const QBluetoothAddress& address, quint32 number)
{
    bool confirmed = false;
    if (m_events)
        m_events->onNumericComparison(m_radio.get(), address, number, confirmed);
    // No handler means refusal. The radio learns the answer before BlueZ does, so a refusal is
    // already noted when the Pair call fails because of it.
    m_radio->answered(address, confirmed ? BtOk : BtAuthenticationRejected);
    return confirmed;
}

QString BlueZManager::pin(const QBluetoothAddress& address)
{
    QString answer;
    if (m_events)
        m_events->onPinRequest(m_radio.get(), address, answer);
    // Whether the PIN was right only the outcome of the pairing tells.
    if (answer.isEmpty())
        m_radio->answered(address, BtAuthenticationFailed);
    else
        m_radio->answered(address, BtOk);
    return answer;
}

} // namespace KivoBluetooth
