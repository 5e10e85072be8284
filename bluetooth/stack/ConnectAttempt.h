#pragma once

#include "bluetooth/Clock.h"

#include <functional>
#include <memory>

class QObject;

namespace KivoBluetooth {

// The connect in progress of one RFCOMM client, with its own safety timer.
// The kit may keep connecting after the time-out; its completion is then late
// and must be ignored (and a late success taken down), so that no connected
// report and no keep-awake is made for a socket its owner has discarded.
// Each client has its own, so overlapping connects on different clients do not
// disturb each other's time-outs. Bluetooth-stack thread only.
class ConnectAttempt
{
public:
    static constexpr int SafetyTimeoutMs = 30000;

    enum class Completion {
        Current,    // answers the attempt in progress: report it
        Late,       // the attempt had timed out or was abandoned: ignore it
        Unexpected, // no attempt ran
    };

    ConnectAttempt(Clock& clock, QObject* context);
    ~ConnectAttempt();

    // A connect was handed to the kit. onTimeout runs on the context's thread
    // when no completion came within timeoutMs.
    void begin(std::function<void()> onTimeout, int timeoutMs = SafetyTimeoutMs);
    // The kit refused the connect at once: nothing is pending any more.
    void cancel();
    // The owner gave up on the attempt (the link was closed while connecting):
    // a completion that still comes is late.
    void abandon();
    // The kit's completion arrived.
    Completion complete();

    bool isPending() const;
    // Timed out or abandoned; a completion is still awaited.
    bool wasGivenUp() const;

private:
    enum class Phase { Idle, Pending, GivenUp };

    void expire();

    std::unique_ptr<ClockTimer> m_timer;
    std::function<void()> m_onTimeout;
    Phase m_phase = Phase::Idle;
};

} // namespace KivoBluetooth
