#include "comms/link/TransferPollSteps.h"

namespace KivoComms {

TransferPollSteps::TransferPollSteps(LinkClock& clock, int pollIntervalMs, std::function<void()> settle)
    : m_clock(clock)
    , m_interval(pollIntervalMs)
    , m_settle(std::move(settle))
{
}

void TransferPollSteps::wait(uint32_t& elapsedMs, const MediumWait& mediumWait)
{
    const LinkClock::TimePoint now = m_clock.now();
    if (!m_stepEnd)
        m_stepEnd = now + m_interval;
    const auto left = std::chrono::ceil<std::chrono::microseconds>(*m_stepEnd - now);
    if (left.count() > 0 && m_clock.waitForMedium(left, m_settle, mediumWait))
        return; // the same step goes on at the next wait
    m_stepEnd.reset();
    elapsedMs += static_cast<uint32_t>(m_interval.count());
}

} // namespace KivoComms
