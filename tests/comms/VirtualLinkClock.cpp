/*
 * Keeps link time as a stored value and moves it on request. sleepFor, waitFor and advance all end
 * in advance, which changes the time under the mutex and then calls the listeners on the same
 * thread.
 */
#include "VirtualLinkClock.h"

#include <thread>
#include <vector>

VirtualLinkClock::VirtualLinkClock()
    : m_start(std::chrono::steady_clock::time_point(std::chrono::hours(24)))
    , m_now(m_start)
{
}

VirtualLinkClock::TimePoint VirtualLinkClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_now;
}

void VirtualLinkClock::sleepFor(std::chrono::milliseconds duration)
{
    advance(duration);
}

void VirtualLinkClock::waitFor(std::condition_variable&, std::unique_lock<std::mutex>& lock,
                               std::chrono::milliseconds duration)
{
    // The caller's lock is given up as a real wait would do, so a listener can take that mutex.
    // The condition is not waited on.
    lock.unlock();
    advance(duration);
    lock.lock();
}

void VirtualLinkClock::advance(std::chrono::microseconds duration)
{
    // Listeners are copied first and called without the lock, because now, addListener and
    // removeListener take the same non-recursive mutex.
    std::vector<std::function<void()>> listeners;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += duration;
        for (const auto& entry : m_listeners)
            listeners.push_back(entry.second);
    }
    for (const std::function<void()>& listener : listeners)
        listener();
    std::this_thread::yield();
}

int64_t VirtualLinkClock::msSinceStart(TimePoint t) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t - m_start).count();
}

int VirtualLinkClock::addListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int key = m_nextKey++;
    m_listeners.emplace(key, std::move(listener));
    return key;
}

void VirtualLinkClock::removeListener(int key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.erase(key);
}
