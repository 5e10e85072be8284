/*
 * Tracks open waits so that all can be cancelled together. Both add() and cancelAll() call
 * cancel() with the mutex released.
 */
#include "engine/core/PendingReplies.h"

#include <algorithm>

void PendingReplies::add(const std::shared_ptr<PendingReply>& reply)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_closed) {
        lock.unlock();
        reply->cancel();
        return;
    }
    // Drops finished requests, so the list does not grow with each question.
    m_replies.erase(std::remove_if(m_replies.begin(), m_replies.end(),
                                   [](const std::weak_ptr<PendingReply>& r) { return r.expired(); }),
                    m_replies.end());
    m_replies.push_back(reply);
}

void PendingReplies::cancelAll()
{
    std::vector<std::weak_ptr<PendingReply>> replies;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Closing and swapping under one lock means a concurrent add() is either in the swapped
        // list or sees m_closed.
        m_closed = true;
        replies.swap(m_replies);
    }
    for (const auto& weak : replies)
        if (const auto reply = weak.lock())
            reply->cancel();
}

void PendingReplies::reopen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = false;
}
