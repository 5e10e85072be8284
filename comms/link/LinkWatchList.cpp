#include "comms/link/LinkWatchList.h"

#include <QMetaObject>
#include <QObject>

namespace KivoComms {

int LinkWatchList::add(QObject* context, std::function<void()> check)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int key = m_nextKey++;
    m_watches.emplace(key, Watch{context, std::move(check)});
    return key;
}

void LinkWatchList::remove(int key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_watches.erase(key);
}

void LinkWatchList::wake()
{
    // Posted under the lock: a context is removed before it goes, so none
    // is posted to once it is being destroyed.
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_watches)
        QMetaObject::invokeMethod(entry.second.context, entry.second.check, Qt::QueuedConnection);
}

} // namespace KivoComms
