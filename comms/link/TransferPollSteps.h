#pragma once

#include "comms/link/LinkClock.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace KivoComms {

// The poll steps of one transfer. A step ends when its poll interval has
// passed or, earlier, when the medium signals (bytes arrived, its write
// buffer emptied), so the transfer looks at the medium as soon as something
// happened instead of at the next step. Only a step whose interval ran out
// adds the interval to the elapsed count: time-outs, the write window and
// the quit checks keep counting whole poll intervals, and after an early
// wake-up the next wait finishes the same step rather than starting a new
// one. On a clock moved by hand every step runs out (LinkClock::waitForMedium).
//
// Thread affinity: one per transfer, on the thread running it.
class TransferPollSteps
{
public:
    // Waits, in real time, at most the duration for the medium; true when it signalled.
    using MediumWait = std::function<bool(std::chrono::microseconds)>;

    TransferPollSteps(LinkClock& clock, int pollIntervalMs, std::function<void()> settle = {});

    // The rest of the current step, or less when the medium signals first.
    void wait(uint32_t& elapsedMs, const MediumWait& mediumWait);

private:
    LinkClock& m_clock;
    const std::chrono::milliseconds m_interval;
    const std::function<void()> m_settle;
    std::optional<LinkClock::TimePoint> m_stepEnd;
};

} // namespace KivoComms
