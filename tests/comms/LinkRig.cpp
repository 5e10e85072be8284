/*
 * Joins a stream connection to a scripted peer and runs transactions over it. The constructor
 * picks the clock and hands the peer's connector to the connection, connect() starts the worker
 * and records states under a mutex, and runToEnd() queues one transaction and blocks until it
 * finishes or the bound passes. Call connect() before runToEnd(), since it starts the worker.
 */
#include "LinkRig.h"

#include "KivoCommon/ReadyFlag.h"

LinkRig::LinkRig(Time time)
    : clock(time == Time::Virtual ? std::make_shared<VirtualLinkClock>() : nullptr)
{
    if (clock) {
        peer = std::make_unique<ScriptedPeer>(clock);
    } else {
        peer = std::make_unique<ScriptedPeer>(KivoComms::LinkClock::steady());
        peer->runOnOwnThread();
    }
    KivoComms::KivoWheelchair chair{"Test chair", "02:11:22:33:44:55", KivoComms::KivoWheelchair::Bluetooth, 0};
    connection = std::make_shared<KivoComms::StreamConnection>(std::weak_ptr<KivoComms::IncomingLinkBroker>(), chair,
                                                               peer->connector());
    if (clock)
        connection->setClock(clock);
}

// m_states and its mutex are declared last, so by default they would be destroyed before the
// connection whose callback uses them; the resets here run while they still exist.
LinkRig::~LinkRig()
{
    // The worker goes first: it logs, and on virtual time it drives the peer.
    connection.reset();
    peer.reset();
}

bool LinkRig::connect()
{
    connection->startWorker();
    return connection->connect([this](State state) {
        std::lock_guard<std::mutex> lock(m_statesMutex);
        m_states.push_back(state);
    }) && connection->state() == KivoComms::KivoWheelchairConnection::Connected;
}

std::vector<LinkRig::State> LinkRig::states() const
{
    std::lock_guard<std::mutex> lock(m_statesMutex);
    return m_states;
}

bool LinkRig::runToEnd(const std::shared_ptr<KivoComms::KivoTransaction>& transaction,
                       std::chrono::milliseconds bound)
{
    auto finished = std::make_shared<ReadyFlag>();
    // The callback shares ownership of the flag, so one that fires after the bound has passed
    // still finds it alive.
    transaction->setOnFinished([finished](KivoComms::KivoTransaction&) { finished->set(); });
    if (clock)
        transaction->setClock(clock);
    connection->enqueue(transaction);
    const bool ended = finished->wait(bound);
    transaction->setOnFinished({});
    return ended;
}

int64_t LinkRig::msBetweenRequests(std::size_t first, std::size_t second) const
{
    const std::vector<ScriptedPeer::Request> requests = peer->requests();
    if (first >= requests.size() || second >= requests.size())
        return -1;
    return std::chrono::duration_cast<std::chrono::milliseconds>(requests[second].at - requests[first].at).count();
}
