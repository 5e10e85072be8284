#pragma once

#include <atomic>

// The chair's power as the heartbeat reports it and where a power cycle
// stands (0: none), with what to do when it ends: resume live update, or
// disconnect at power-off. Any thread reads them.
struct PowerCycleState
{
    std::atomic<bool> chairPowered{false};
    std::atomic<int> cycle{0};
    std::atomic<bool> resumeLiveUpdate{false};
    std::atomic<bool> disconnectOnPowerOff{false};
};
