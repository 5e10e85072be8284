#pragma once

#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

#include "comms/link/StreamConnection.h"

#include <memory>

// The simulated chair on a thread of its own and a link to it over a byte
// stream, its worker started; connecting is left to the bench.
class ChairStreamLink
{
public:
    explicit ChairStreamLink(std::shared_ptr<KivoChairSim::SimulatedChair> chair,
                             const KivoComms::KivoWheelchair& record = {"bench", "bench", 0, 0});
    ~ChairStreamLink();
    ChairStreamLink(const ChairStreamLink&) = delete;
    ChairStreamLink& operator=(const ChairStreamLink&) = delete;

    const std::shared_ptr<KivoComms::StreamConnection>& link() const { return m_link; }
    // Lets the link go; the endpoint stops only after it.
    void close() { m_link.reset(); }

private:
    KivoChairSim::ChairStreamEndpoint m_endpoint;
    std::shared_ptr<KivoComms::StreamConnection> m_link;
};
