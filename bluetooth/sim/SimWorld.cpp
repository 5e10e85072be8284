/*
 * Answers lookups on the state shared by the simulated Bluetooth objects and prunes its link list.
 * Nothing here locks, so the caller must already hold mutex.
 */
#include "bluetooth/sim/SimWorld.h"

#include "bluetooth/sim/SimLink.h"
#include "bluetooth/sim/SimRfcommServer.h"

#include <algorithm>

namespace KivoBluetooth {

SimWorld::SimWorld(std::shared_ptr<Clock> clock)
    : clock(std::move(clock))
{
}

SimWorld::Device* SimWorld::device(const QBluetoothAddress& address)
{
    // The returned pointer refers into the vector, so adding or removing devices can leave it
    // dangling.
    for (Device& d : devices)
        if (d.spec.address == address)
            return &d;
    return nullptr;
}

bool SimWorld::radioAvailable(int index) const
{
    return managerOpen && index >= 0 && index < static_cast<int>(radios.size()) && radios[index].available;
}

quint8 SimWorld::freeChannel() const
{
    std::set<quint8> used;
    for (const SimRfcommServer* server : servers)
        used.insert(server->assignedChannel());
    // With servers on channels 1 and 3 the result is 2. Channel 0 is not tried, which leaves it
    // free to mean none.
    for (quint8 channel = 1; channel <= 30; ++channel)
        if (!used.count(channel))
            return channel;
    return 0;
}

void SimWorld::addLink(const std::shared_ptr<SimLink>& link)
{
    links.erase(std::remove_if(links.begin(), links.end(),
                               [](const std::weak_ptr<SimLink>& l) {
                                   auto open = l.lock();
                                   return !open || !open->isOpen();
                               }),
                links.end());
    links.push_back(link);
}

} // namespace KivoBluetooth
