#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace KivoComms {

// Wakes a transfer waiting for its medium: the medium's threads notify when
// bytes arrived or its write buffer emptied, and the waiting transfer then
// looks at the medium itself (a signal carries nothing). A notification
// that comes while nobody waits is kept for the next wait, so one that falls
// between the transfer's look and its wait is not lost; a kept one that has
// become stale only makes the transfer look once more.
//
// Thread-safe: notify from any thread, wait on the transfer's.
class MediumSignal
{
public:
    void notify();
    // True when a notification came (or was kept) within the duration.
    bool waitFor(std::chrono::microseconds duration);

private:
    std::mutex m_mutex;
    std::condition_variable m_signal;
    bool m_pending = false;
};

} // namespace KivoComms
