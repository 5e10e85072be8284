#pragma once

#include <functional>
#include <utility>

namespace Util {

// A movable guard for nested bulk updates: the guard that owns the busy flag
// clears it and runs the final step when it goes; guards made while the flag
// was already set own nothing and do nothing.
//
// Not thread-safe: used on the thread of the object it updates.
class UniqueUpdater
{
public:
    UniqueUpdater() = default;
    // busy null: a guard that does nothing.
    UniqueUpdater(std::function<void()> finalStep, bool* busy)
        : m_finalStep(std::move(finalStep))
        , m_busy(busy)
    {
    }
    ~UniqueUpdater() { release(); }

    UniqueUpdater(UniqueUpdater&& other) noexcept
        : m_finalStep(std::move(other.m_finalStep))
        , m_busy(std::exchange(other.m_busy, nullptr))
    {
    }
    UniqueUpdater& operator=(UniqueUpdater&& other) noexcept
    {
        if (this != &other) {
            release();
            m_finalStep = std::move(other.m_finalStep);
            m_busy = std::exchange(other.m_busy, nullptr);
        }
        return *this;
    }
    UniqueUpdater(const UniqueUpdater&) = delete;
    UniqueUpdater& operator=(const UniqueUpdater&) = delete;

    bool ownsFlag() const { return m_busy != nullptr; }

private:
    void release()
    {
        if (!m_busy)
            return;
        *std::exchange(m_busy, nullptr) = false;
        if (m_finalStep)
            m_finalStep();
    }

    std::function<void()> m_finalStep;
    bool* m_busy = nullptr;
};

} // namespace Util
