#pragma once

#include "tests/comms/LinkLogCapture.h"
#include "tests/comms/VirtualLinkClock.h"

#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

#include "comms/link/KivoTransaction.h"
#include "comms/link/StreamConnection.h"

#include <chrono>
#include <memory>

// A stream connection to the simulated chair over a socket pair, with the
// link's log captured. On virtual time (the default) the worker's waits take
// no real time and the chair acts whenever the clock moves; on steady time
// the chair's endpoint runs a thread of its own.
class ChairRig
{
public:
    enum class Time { Virtual, Steady };

    explicit ChairRig(Time time = Time::Virtual,
                      KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample());
    ~ChairRig();

    // Starts the worker (once) and connects; true once connected.
    bool connect();
    // Queues the transaction and waits (a real-time bound) for its finished
    // callback; false when it did not come. On virtual time the chair then
    // reads what is left, such as a last packet that awaits no reply.
    bool runToEnd(const std::shared_ptr<KivoComms::KivoTransaction>& transaction,
                  std::chrono::milliseconds bound = std::chrono::seconds(60));
    // Milliseconds on the link's clock.
    int64_t nowMs() const;
    // Moves virtual time on by hand (a chair rebooting while the link idles).
    void advance(std::chrono::milliseconds duration);

    const std::shared_ptr<VirtualLinkClock> clock; // null on steady time
    LinkLogCapture logs{{QStringLiteral("log.comms"), QStringLiteral("log.transport"), QStringLiteral("log.engine"),
                         QStringLiteral("kivo.chairsim")}};
    const std::shared_ptr<KivoChairSim::SimulatedChair> chair;
    std::unique_ptr<KivoChairSim::ChairStreamEndpoint> endpoint;
    std::shared_ptr<KivoComms::StreamConnection> connection;

private:
    int m_listener = 0;
};
