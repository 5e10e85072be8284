#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace KivoComms {
class KivoTransaction;
class KivoWheelchairConnection;
} // namespace KivoComms

// What the running tuning procedures share between threads: the interrupt
// flag that the ALC and gyro polling loops test, and the repeating status
// transactions of sip and puff and of joystick shaping.
//
// Any thread. The flag is a sequentially consistent atomic; the two holders
// and the polling state are guarded by one mutex, held for each store and
// each take. A link's
// dequeue may run under it; the Stop commands run after it is released.
class TuningRun
{
public:
    // The procedures followed by a repeating status transaction.
    enum Repeating { SipAndPuff, JoystickShaping, RepeatingCount };

    void requestInterrupt() { m_interruptRequested.exchange(true); }
    void clearInterrupt() { m_interruptRequested.exchange(false); }
    bool interruptRequested() const { return m_interruptRequested.load(); }

    // An ALC or gyro polling loop runs (engine thread) from pollingBegins
    // to pollingEnds; another thread may wait, at most limit, until none
    // does (false when one still runs).
    void pollingBegins();
    void pollingEnds();
    bool waitUntilNotPolling(std::chrono::milliseconds limit);
    // A polling loop runs or a repeating status transaction is held.
    bool anyRunning() const;

    // Puts next in the procedure's holder, withdrawing the one held before
    // from link first.
    void replace(Repeating procedure, KivoComms::KivoWheelchairConnection& link,
                 std::shared_ptr<KivoComms::KivoTransaction> next);
    // Empties the holder and returns what it held, withdrawn from link
    // (when there is one); null when it held nothing.
    std::shared_ptr<KivoComms::KivoTransaction> take(
        Repeating procedure, const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link);
    bool holds(Repeating procedure) const;
    // What the holder holds now (null when empty).
    std::shared_ptr<KivoComms::KivoTransaction> held(Repeating procedure) const;

private:
    std::atomic<bool> m_interruptRequested{false};
    mutable std::mutex m_mutex;
    std::shared_ptr<KivoComms::KivoTransaction> m_held[RepeatingCount];
    std::condition_variable m_pollingEnded;
    bool m_polling = false; // under m_mutex
};
