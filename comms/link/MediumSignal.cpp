/*
 * Latches notifications into one pending flag under a mutex, so several that come before a wait
 * collapse into a single wake-up, which that wait consumes.
 */
#include "comms/link/MediumSignal.h"

namespace KivoComms {

void MediumSignal::notify()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pending = true;
    }
    m_signal.notify_all();
}

bool MediumSignal::waitFor(std::chrono::microseconds duration)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const bool signalled = m_signal.wait_for(lock, duration, [this] { return m_pending; });
    m_pending = false;
    return signalled;
}

} // namespace KivoComms
