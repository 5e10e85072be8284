#pragma once

#include <atomic>

// What the initialisation ladder keeps outside the session record: whether
// the last mode check found a node without firmware (read from any thread)
// and how long a reboot waits for the chair to come back.
struct LadderState
{
    static constexpr int DefaultRebootWaitMs = 30000;

    std::atomic<bool> firmwareMissing{false};
    int rebootWaitMs = DefaultRebootWaitMs;
};
