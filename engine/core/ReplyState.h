#pragma once

#include "engine/core/PendingReply.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The answer to one blocking request, shared by the asking task and the
// function object handed to the user interface. The first answer wins; later
// ones, and answers after the asker gave up, change nothing. When every copy
// of the function object is gone unanswered, the default answer is given,
// so a receiver that drops the request (or none at all) cannot hang the
// engine. Thread-safe.
template <typename T>
class ReplyState : public PendingReply, public std::enable_shared_from_this<ReplyState<T>>
{
public:
    explicit ReplyState(T defaultAnswer)
        : m_default(std::move(defaultAnswer))
    {
    }

    // True for the answer that counted.
    bool set(T answer)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_answer)
                return false;
            m_answer = std::move(answer);
        }
        m_answered.notify_all();
        return true;
    }

    void cancel() override { set(m_default); }

    T wait()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_answered.wait(lock, [this] { return m_answer.has_value(); });
        return *m_answer;
    }

    bool answered() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_answer.has_value();
    }

    // The function object for the user interface; copies share one guard,
    // whose end gives the default answer.
    std::function<void(T)> replyFunction()
    {
        auto guard = std::make_shared<Guard>(this->shared_from_this());
        return [guard](T answer) { guard->state->set(std::move(answer)); };
    }

    // As replyFunction for a request without an answer (an acknowledgement).
    std::function<void()> acknowledgeFunction(T acknowledged)
    {
        auto guard = std::make_shared<Guard>(this->shared_from_this());
        return [guard, acknowledged] { guard->state->set(acknowledged); };
    }

private:
    struct Guard
    {
        explicit Guard(std::shared_ptr<ReplyState> s)
            : state(std::move(s))
        {
        }
        ~Guard() { state->cancel(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        std::shared_ptr<ReplyState> state;
    };

    const T m_default;
    mutable std::mutex m_mutex;
    std::condition_variable m_answered;
    std::optional<T> m_answer;
};
