#pragma once

#include "engine/core/PendingReply.h"

#include <memory>
#include <mutex>
#include <vector>

// The requests the engine is waiting on, so that quitting can end every wait
// with its default answer, and any request made after it at once (until
// reopened). Holds them weakly. Thread-safe.
class PendingReplies
{
public:
    void add(const std::shared_ptr<PendingReply>& reply);
    void cancelAll();
    void reopen();

private:
    std::mutex m_mutex;
    bool m_closed = false;
    std::vector<std::weak_ptr<PendingReply>> m_replies;
};
