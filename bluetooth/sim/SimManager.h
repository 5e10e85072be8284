#pragma once

#include "bluetooth/kit/BtManager.h"
#include "bluetooth/sim/SimEventQueue.h"

#include <memory>
#include <mutex>
#include <vector>

namespace KivoBluetooth {

class SimRadio;
class SimWorld;

// The simulated manager. Lives on the thread that made it; radioCount and
// radio are thread-safe. Its radios raise their events through it.
class SimManager : public BtManager
{
public:
    explicit SimManager(std::shared_ptr<SimWorld> world);
    ~SimManager() override;

    int open() override;
    int close() override;
    bool isOpen() const override;
    int radioCount() const override;
    BtRadio* radio(int index) override;
    void setEvents(BtManagerEvents* events) override;

    // For the radios: raise an event on the manager's thread (null handler: dropped).
    void post(std::function<void(BtManagerEvents&)> event);
    void postAfter(int delayMs, std::function<void(BtManagerEvents&)> event);
    void postTask(int delayMs, std::function<void()> task);
    // From any thread (the world's lock held): the device asks the first radio to pair.
    void remotePairingRequest(const QBluetoothAddress& device);

private:
    std::shared_ptr<SimWorld> m_world;
    SimEventQueue m_queue;
    mutable std::mutex m_radiosMutex;
    std::vector<std::unique_ptr<SimRadio>> m_radios;
    BtManagerEvents* m_events = nullptr; // manager's thread only
    bool m_open = false;
};

} // namespace KivoBluetooth
