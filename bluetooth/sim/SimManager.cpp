#include "bluetooth/sim/SimManager.h"

#include "bluetooth/kit/BtKit.h"
#include "bluetooth/sim/SimRadio.h"
#include "bluetooth/sim/SimWorld.h"

namespace KivoBluetooth {

SimManager::SimManager(std::shared_ptr<SimWorld> world)
    : m_world(std::move(world))
    , m_queue(m_world->clock)
{
}

SimManager::~SimManager()
{
    close();
}

int SimManager::open()
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    if (m_open)
        return BtOk;
    ++m_world->stats.managerOpens;
    if (m_world->managerOpenFailure != 0)
        return m_world->managerOpenFailure;
    if (m_world->managerOpen)
        return BtAlreadyOpen;
    m_world->managerOpen = true;
    m_world->openManager = this;
    m_open = true;
    return BtOk;
}

int SimManager::close()
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    if (!m_open)
        return BtNotOpen;
    m_open = false;
    m_world->managerOpen = false;
    m_world->openManager = nullptr;
    m_world->discoveringRadios.clear();
    return BtOk;
}

bool SimManager::isOpen() const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_open;
}

int SimManager::radioCount() const
{
    std::lock_guard<std::mutex> lock(m_world->mutex);
    return m_open ? static_cast<int>(m_world->radios.size()) : 0;
}

BtRadio* SimManager::radio(int index)
{
    if (index < 0 || index >= radioCount())
        return nullptr;
    std::lock_guard<std::mutex> lock(m_radiosMutex);
    while (static_cast<int>(m_radios.size()) <= index)
        m_radios.push_back(std::make_unique<SimRadio>(m_world, *this, static_cast<int>(m_radios.size())));
    return m_radios[index].get();
}

void SimManager::setEvents(BtManagerEvents* events)
{
    m_events = events;
}

void SimManager::post(std::function<void(BtManagerEvents&)> event)
{
    postAfter(0, std::move(event));
}

void SimManager::postAfter(int delayMs, std::function<void(BtManagerEvents&)> event)
{
    m_queue.postAfter(delayMs, [this, event = std::move(event)] {
        if (m_events)
            event(*m_events);
    });
}

void SimManager::remotePairingRequest(const QBluetoothAddress& device)
{
    m_queue.post([this, device] {
        if (auto* first = static_cast<SimRadio*>(radio(0)))
            first->authenticate(device);
    });
}

void SimManager::postTask(int delayMs, std::function<void()> task)
{
    m_queue.postAfter(delayMs, std::move(task));
}

} // namespace KivoBluetooth
