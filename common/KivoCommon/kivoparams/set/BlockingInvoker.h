#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace Kivo {

// Runs a call on another object's thread while the calling thread waits,
// without the deadlock of a blocking queued connection: refused at once
// while the engine waits for the user (PendingEngineRequest), and given up
// after the time-out when the call has not started by then. A call that has
// started is always waited for, so it never outlives what it writes into.
// On the target's own thread the call runs directly.
//
// Thread-safe: any thread; the target's thread must run an event loop.
class BlockingInvoker
{
public:
    static constexpr std::chrono::milliseconds defaultTimeout{5000};

    // False when refused or timed out (the call then never runs).
    static bool invoke(QObject* target, std::function<void()> call,
                       std::chrono::milliseconds timeout = defaultTimeout);
};

} // namespace Kivo
