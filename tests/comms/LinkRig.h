#pragma once

#include "LinkLogCapture.h"
#include "ScriptedPeer.h"
#include "VirtualLinkClock.h"

#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/StreamConnection.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

// A stream connection to a scripted peer, with its log captured and every
// state change recorded. On virtual time (the default) the worker's waits
// take no real time and the peer acts on the clock's moves; on steady time
// the peer runs its own thread.
class LinkRig
{
public:
    enum class Time { Virtual, Steady };
    using State = KivoComms::KivoWheelchairConnection::State;

    explicit LinkRig(Time time = Time::Virtual);
    ~LinkRig();

    // Starts the worker and connects; true once connected.
    bool connect();
    std::vector<State> states() const;

    // Queues the transaction and waits (a real-time bound) for its finished
    // callback; false when it did not come.
    bool runToEnd(const std::shared_ptr<KivoComms::KivoTransaction>& transaction,
                  std::chrono::milliseconds bound = std::chrono::seconds(20));

    // Milliseconds from the first request's arrival to the n-th one's.
    int64_t msBetweenRequests(std::size_t first, std::size_t second) const;

    const std::shared_ptr<VirtualLinkClock> clock; // null on steady time
    LinkLogCapture logs;
    std::unique_ptr<ScriptedPeer> peer;
    std::shared_ptr<KivoComms::StreamConnection> connection;

private:
    mutable std::mutex m_statesMutex;
    std::vector<State> m_states;
};
