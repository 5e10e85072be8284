#pragma once

#include <QLockFile>
#include <QString>

// The guard that keeps a second instance of the program out, per user: a
// lock file in the user's runtime folder (XDG_RUNTIME_DIR, or Qt's own
// per-user fallback when it is unset). Nobody else can make or hold it, so
// another user or session can neither block a start nor share an instance.
// A lock left by a crashed instance is taken over (its process is gone);
// a lock of a live instance is never taken, however old. Whoever holds the
// lock owns the hand-over server's name: a socket found there is a crashed
// instance's and is removed.
//
// Thread affinity: the thread that made it (main's).
class SingleInstanceLock
{
public:
    enum class State {
        Held,          // this process is the first instance
        HeldElsewhere, // a live instance holds it
        Unavailable,   // the lock file cannot be made (folder, permissions)
    };

    // The lock for the program's base name ("appSocketName"): the file
    // "<base>.lock" in the runtime folder, guarding the server name of
    // HandOverReceiver::serverName(base).
    explicit SingleInstanceLock(const QString& baseName);
    // serverName empty: no server to clear.
    SingleInstanceLock(const QString& lockPath, const QString& serverName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    static QString lockPathFor(const QString& baseName);

    // Tries once, without waiting.
    State tryAcquire();
    bool isHeld() const { return m_held; }
    // Lets the next start be a first instance; the process may still be
    // shutting down.
    void release();

    const QString& path() const { return m_path; }
    const QString& serverName() const { return m_serverName; }

private:
    QString m_path;
    QString m_serverName;
    QLockFile m_lock;
    bool m_held = false;
};
