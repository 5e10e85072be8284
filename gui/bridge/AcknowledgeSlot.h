#pragma once

#include <condition_variable>
#include <mutex>

// A notification the engine thread waits on until the user acknowledges it.
// It cannot be failed: a lost connection leaves it waiting. Any thread.
class AcknowledgeSlot
{
public:
    void arm();
    void wait();
    void acknowledge();
    bool isPending() const;

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_acknowledged = true;
};
