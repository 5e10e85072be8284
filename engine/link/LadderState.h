#pragma once

#include "bluetooth/Clock.h"

#include <atomic>
#include <memory>

// What the initialisation ladder keeps outside the session record: whether
// the last mode check found a node without firmware (read from any thread),
// how long a reboot waits for the chair to come back, and the pending retry
// of busy angle sensors (on the link's clock; engine thread).
struct LadderState
{
    static constexpr int DefaultRebootWaitMs = 30000;

    std::atomic<bool> firmwareMissing{false};
    int rebootWaitMs = DefaultRebootWaitMs;
    std::unique_ptr<KivoBluetooth::ClockTimer> angleSensorRetry;
};
