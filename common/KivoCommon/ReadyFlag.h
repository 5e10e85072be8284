#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A sticky "ready" event: set() wakes every waiter and stays set until clear().
// Thread-safe; any thread may set, wait or clear.
class ReadyFlag
{
public:
    void set();
    void clear();
    bool isSet() const;

    // Blocks until the flag is set; does not reset it.
    void wait();
    // As wait(), but gives up after the time-out; true when the flag was set.
    bool wait(std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_set = false;
};
