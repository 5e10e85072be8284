#pragma once

#include <QtGlobal>

#include <atomic>
#include <mutex>

// The live update switch (read from any thread) and, under mutex, whether a
// packet task is queued or running, whether changes wait that it does not
// carry, and whether it finished its packet (the chair took it, or there was
// nothing to send; a packet without a valid reply leaves it clear, so no
// follow-up is queued for it).
// The session time is the last successful session refresh in 100-ns ticks
// of the system clock (0: none yet); engine thread.
struct LiveUpdateState
{
    std::atomic<bool> enabled{false};
    std::mutex mutex;
    bool packetQueued = false;
    bool changedAgain = false;
    bool packetDone = false;
    qint64 sessionTime = 0;
};
