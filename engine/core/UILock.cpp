/*
 * Implements the lock as one shared flag under a mutex, with a condition variable for timed waits.
 * Each UILock also remembers whether it is the holder, which decides if its release has any
 * effect.
 */
#include "engine/core/UILock.h"

#include <condition_variable>
#include <mutex>

namespace {

struct UILockState
{
    std::mutex mutex;
    std::condition_variable freed;
    bool held = false;
    QString owner;
    int waiters = 0;
};

// Made on first use; a UILock makes sure it exists before itself, so the
// state outlives every lock object, static ones included.
UILockState& state()
{
    static UILockState instance;
    return instance;
}

} // namespace

UILock::UILock()
{
    state();
}

UILock::~UILock()
{
    release();
}

// The caller must hold the state's mutex, so that testing and setting the flag are one step.
void UILock::take(const QString& owner)
{
    UILockState& s = state();
    s.held = true;
    s.owner = owner;
    m_held = true;
}

bool UILock::tryLock(const QString& owner)
{
    UILockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.held)
        return false;
    take(owner);
    return true;
}

bool UILock::tryLockFor(std::chrono::milliseconds timeout, const QString& owner)
{
    UILockState& s = state();
    // Fixed once, so repeated wake-ups cannot lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::unique_lock<std::mutex> lock(s.mutex);
    ++s.waiters;
    // The predicate is tested once more at the deadline.
    const bool freed = s.freed.wait_until(lock, deadline, [&s] { return !s.held; });
    // Runs before the result is checked, so a timed-out waiter is uncounted too.
    --s.waiters;
    if (!freed)
        return false;
    take(owner);
    return true;
}

void UILock::release()
{
    if (!m_held)
        return;
    UILockState& s = state();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.held = false;
        s.owner.clear();
        m_held = false;
    }
    // Called after the mutex is freed, so the woken thread need not block on it. Waking one is
    // enough, as only one can take the lock.
    s.freed.notify_one();
}

QString uiLockOwner()
{
    UILockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.owner;
}

int uiLockWaiters()
{
    UILockState& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.waiters;
}
