#pragma once

#include <QString>

#include <chrono>

// The process-wide user-interface lock: one non-recursive, try-only lock
// with the name of its holder. It keeps actions that put something in front
// of the user from overlapping (a dialog or progress display of the GUI, a
// file handed over by a second instance, the update check). A UILock object
// is one would-be holder; any thread may take and release through it, and
// it carries no thread identity.
//
// release frees the lock only through the object that took it, so a stray
// release (or the destruction of an object that never took it) leaves
// another holder's lock alone. A failed try leaves an object that already
// holds the lock still holding it.
//
// Thread affinity: none; one object is not meant to be used by two threads
// at the same time. The lock's state and the holder's name are guarded by
// one mutex.
class UILock
{
public:
    UILock();
    ~UILock();
    UILock(const UILock&) = delete;
    UILock& operator=(const UILock&) = delete;

    // Takes the lock when it is free, without waiting.
    bool tryLock(const QString& owner);
    // Waits up to timeout for the lock to become free, then takes it.
    bool tryLockFor(std::chrono::milliseconds timeout, const QString& owner);
    // Frees the lock when this object holds it; otherwise nothing.
    void release();
    bool held() const { return m_held; }

private:
    void take(const QString& owner);

    bool m_held = false;
};

// The current holder's name, empty when the lock is free (for log messages).
QString uiLockOwner();
// How many threads wait in tryLockFor right now.
int uiLockWaiters();
