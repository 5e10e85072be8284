#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

// One pending answer to a blocking request: the engine thread arms it and
// waits, the GUI thread answers (or dismisses it with its default), and a
// connection loss fails it with an exception. An explicit answered flag ends
// the wait, so every answer counts, also one equal to the reset value.
// Lock order: the wait mutex, then the value mutex; the waiter sleeps
// holding only the wait mutex.
template <typename T>
class AnswerSlot
{
public:
    // Engine thread: forget what came before, remember the default answer.
    void arm(T defaultAnswer)
    {
        std::lock_guard<std::mutex> value(m_valueMutex);
        m_answer = defaultAnswer;
        m_default = std::move(defaultAnswer);
        m_answered = false;
        m_failure = nullptr;
        m_armed = true;
    }

    // Engine thread: blocks until answered or failed; rethrows a failure.
    T wait()
    {
        std::unique_lock<std::mutex> waitLock(m_waitMutex);
        for (;;) {
            {
                std::lock_guard<std::mutex> value(m_valueMutex);
                if (m_failure || m_answered) {
                    m_armed = false;
                    if (m_failure)
                        std::rethrow_exception(m_failure);
                    return m_answer;
                }
            }
            m_condition.wait(waitLock);
        }
    }

    // Any thread. An answer while nothing waits is dropped by the next arm.
    void answer(T value)
    {
        std::lock_guard<std::mutex> waitLock(m_waitMutex);
        std::lock_guard<std::mutex> valueLock(m_valueMutex);
        m_answer = std::move(value);
        m_answered = true;
        m_condition.notify_all();
    }

    // Any thread: an armed, unanswered request gets its default answer.
    // True when it did.
    bool answerDefault()
    {
        std::lock_guard<std::mutex> waitLock(m_waitMutex);
        std::lock_guard<std::mutex> valueLock(m_valueMutex);
        if (!m_armed || m_answered || m_failure)
            return false;
        m_answer = m_default;
        m_answered = true;
        m_condition.notify_all();
        return true;
    }

    // Any thread: ends a pending wait with the exception.
    void fail(std::exception_ptr failure)
    {
        std::lock_guard<std::mutex> waitLock(m_waitMutex);
        std::lock_guard<std::mutex> valueLock(m_valueMutex);
        m_failure = std::move(failure);
        m_condition.notify_all();
    }

    // Armed and neither answered nor failed yet.
    bool isPending() const
    {
        std::lock_guard<std::mutex> valueLock(m_valueMutex);
        return m_armed && !m_answered && !m_failure;
    }

private:
    T m_answer{};
    T m_default{};
    bool m_answered = false;
    bool m_armed = false;
    std::exception_ptr m_failure;
    std::mutex m_waitMutex;
    mutable std::mutex m_valueMutex;
    std::condition_variable m_condition;
};
