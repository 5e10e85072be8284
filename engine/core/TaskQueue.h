#pragma once

#include "engine/core/QueueItem.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <functional>
#include <map>

// The engine's pending tasks: by descending priority, each priority in
// order of arrival. Items of one priority share a bucket, so an insert is a
// lookup and an append whatever the length; the count of pending items per
// name lets a unique insert skip the walk when nothing of that name waits,
// and stop once every namesake is found. Not thread-safe: the engine's queue
// mutex guards it.
class TaskQueue
{
public:
    // With unique, pending items of the same name are dropped first and the
    // item takes the highest notify mode among them.
    void insert(QueueItem item, bool unique);
    // The front item, moved out; the queue must not be empty.
    QueueItem pop();
    bool empty() const { return m_size == 0; }
    size_t size() const { return m_size; }
    QStringList names() const;
    // Moves every pending item out (to be destroyed outside the lock).
    std::deque<QueueItem> takeAll();

private:
    void dropNamesakes(QueueItem& item);

    std::map<int, std::deque<QueueItem>, std::greater<int>> m_buckets;
    QHash<QString, int> m_pendingByName;
    size_t m_size = 0;
};
