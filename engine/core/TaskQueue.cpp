/*
 * Keeps pending items in one bucket per priority, with a count per name and a total. Every change
 * must update all three together, and no empty bucket may stay behind, because pop takes the front
 * of the first bucket unchecked.
 */
#include "engine/core/TaskQueue.h"

#include <algorithm>

void TaskQueue::insert(QueueItem item, bool unique)
{
    if (unique)
        dropNamesakes(item);
    // Counted before the move below, which empties the item's name.
    ++m_pendingByName[item.name()];
    m_buckets[item.priority()].push_back(std::move(item));
    ++m_size;
}

void TaskQueue::dropNamesakes(QueueItem& item)
{
    const auto counted = m_pendingByName.find(item.name());
    if (counted == m_pendingByName.end())
        return;
    int left = counted.value();
    int notify = item.notify();
    for (auto& [priority, bucket] : m_buckets) {
        // The latest namesake is usually near the back.
        for (auto it = bucket.end(); left > 0 && it != bucket.begin();) {
            --it;
            if (it->name() != item.name())
                continue;
            // The highest mode wins: a MUTE item (0) that replaces a pending NOTIFY one (2)
            // becomes NOTIFY.
            notify = std::max(notify, it->notify());
            // erase returns the position after the removed item, so the next decrement lands on
            // the one before it.
            it = bucket.erase(it);
            --m_size;
            --left;
        }
        if (left == 0)
            break;
    }
    m_pendingByName.erase(counted);
    for (auto it = m_buckets.begin(); it != m_buckets.end();)
        it = it->second.empty() ? m_buckets.erase(it) : std::next(it);
    item.setNotify(notify);
}

QueueItem TaskQueue::pop()
{
    const auto first = m_buckets.begin();
    QueueItem item = std::move(first->second.front());
    first->second.pop_front();
    if (first->second.empty())
        m_buckets.erase(first);
    --m_size;
    const auto counted = m_pendingByName.find(item.name());
    // A name is removed at zero, so dropNamesakes can return early for it.
    if (counted != m_pendingByName.end() && --counted.value() == 0)
        m_pendingByName.erase(counted);
    return item;
}

QStringList TaskQueue::names() const
{
    QStringList names;
    for (const auto& [priority, bucket] : m_buckets)
        for (const QueueItem& item : bucket)
            names << item.name();
    return names;
}

std::deque<QueueItem> TaskQueue::takeAll()
{
    std::deque<QueueItem> all;
    for (auto& [priority, bucket] : m_buckets)
        for (QueueItem& item : bucket)
            all.push_back(std::move(item));
    m_buckets.clear();
    m_pendingByName.clear();
    m_size = 0;
    return all;
}
