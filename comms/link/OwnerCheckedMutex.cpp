#include "comms/link/OwnerCheckedMutex.h"

#include <QtGlobal>

namespace Kivo {

void OwnerCheckedMutex::lock()
{
    // Locking again would hang the thread for good: stop with a message.
    if (isHeldByCurrentThread())
        qFatal("Kivo::OwnerCheckedMutex: a guard of this mutex is already held on this thread");
    m_mutex.lock();
    m_owner.store(std::this_thread::get_id());
}

bool OwnerCheckedMutex::try_lock()
{
    if (!m_mutex.try_lock())
        return false;
    m_owner.store(std::this_thread::get_id());
    return true;
}

void OwnerCheckedMutex::unlock()
{
    m_owner.store(std::thread::id());
    m_mutex.unlock();
}

bool OwnerCheckedMutex::isHeldByCurrentThread() const
{
    return m_owner.load() == std::this_thread::get_id();
}

} // namespace Kivo
