#pragma once

#include <atomic>
#include <mutex>

// The live update switch (read from any thread) and, under mutex, whether a
// live-update packet is queued on the link and whether the switch changed
// again meanwhile.
struct LiveUpdateState
{
    std::atomic<bool> enabled{false};
    std::mutex mutex;
    bool packetQueued = false;
    bool changedAgain = false;
};
