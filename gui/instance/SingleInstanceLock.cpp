#include "gui/instance/SingleInstanceLock.h"

#include "gui/handover/HandOverReceiver.h"

#include <QDir>
#include <QLocalServer>
#include <QStandardPaths>

SingleInstanceLock::SingleInstanceLock(const QString& baseName)
    : SingleInstanceLock(lockPathFor(baseName), HandOverReceiver::serverName(baseName))
{
}

SingleInstanceLock::SingleInstanceLock(const QString& lockPath, const QString& serverName)
    : m_path(lockPath)
    , m_serverName(serverName)
    , m_lock(lockPath)
{
    // Only a lock whose process is gone is stale: the default age limit
    // would let a second start take the lock of an instance running for
    // longer than 30 s.
    m_lock.setStaleLockTime(0);
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

QString SingleInstanceLock::lockPathFor(const QString& baseName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(baseName + QStringLiteral(".lock"));
}

SingleInstanceLock::State SingleInstanceLock::tryAcquire()
{
    if (m_held)
        return State::Held;
    if (!m_lock.tryLock(0))
        return m_lock.error() == QLockFile::LockFailedError ? State::HeldElsewhere : State::Unavailable;
    m_held = true;
    // No instance holds the name now: a socket there is a crashed one's.
    if (!m_serverName.isEmpty())
        QLocalServer::removeServer(m_serverName);
    return State::Held;
}

void SingleInstanceLock::release()
{
    if (!m_held)
        return;
    m_lock.unlock();
    m_held = false;
}
