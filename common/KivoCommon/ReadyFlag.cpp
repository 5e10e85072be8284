/*
 * Guards the flag with one mutex at every access and lets waiters sleep on a condition variable
 * that set() notifies after releasing the lock.
 */
#include "KivoCommon/ReadyFlag.h"

void ReadyFlag::set()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set = true;
    }
    // The flag is sticky, so every waiter may go on, not just one.
    m_condition.notify_all();
}

void ReadyFlag::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_set = false;
}

bool ReadyFlag::isSet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_set;
}

void ReadyFlag::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Rechecked under the lock, so a waiter overtaken by clear() sleeps on.
    m_condition.wait(lock, [this] { return m_set; });
}

bool ReadyFlag::wait(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_condition.wait_for(lock, timeout, [this] { return m_set; });
}
