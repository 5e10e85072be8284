#pragma once

#include <atomic>
#include <mutex>
#include <thread>

namespace Kivo {

// A std::mutex that knows which thread holds it. Taking it again on the
// thread that holds it would deadlock; it stops the program with a message
// instead (in every build), so a nested guard shows up in tests rather than
// as a hung link.
// Meets Lockable, for LockedAccess and std::lock_guard.
// Thread-safe.
class OwnerCheckedMutex
{
public:
    OwnerCheckedMutex() = default;
    OwnerCheckedMutex(const OwnerCheckedMutex&) = delete;
    OwnerCheckedMutex& operator=(const OwnerCheckedMutex&) = delete;

    void lock();
    bool try_lock();
    void unlock();

    // The calling thread holds it.
    bool isHeldByCurrentThread() const;

private:
    std::mutex m_mutex;
    std::atomic<std::thread::id> m_owner{};
};

} // namespace Kivo
