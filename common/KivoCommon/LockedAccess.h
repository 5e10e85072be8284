#pragma once

#include <mutex>
#include <utility>

// The guard handed out by locked accessors: it holds the owner's mutex and a
// pointer to the protected member until it is destroyed. Move-only. The lock
// is held even when the pointer is null ("nothing received yet").
template <typename T, typename Mutex = std::recursive_mutex>
class LockedAccess
{
public:
    LockedAccess(Mutex& mutex, T* object)
        : m_mutex(&mutex)
        , m_object(object)
    {
        m_mutex->lock();
    }

    ~LockedAccess()
    {
        if (m_mutex)
            m_mutex->unlock();
    }

    LockedAccess(LockedAccess&& other) noexcept
        : m_mutex(std::exchange(other.m_mutex, nullptr))
        , m_object(std::exchange(other.m_object, nullptr))
    {
    }

    LockedAccess& operator=(LockedAccess&& other) noexcept
    {
        if (this != &other) {
            if (m_mutex)
                m_mutex->unlock();
            m_mutex = std::exchange(other.m_mutex, nullptr);
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }

    LockedAccess(const LockedAccess&) = delete;
    LockedAccess& operator=(const LockedAccess&) = delete;

    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    T* get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    Mutex* m_mutex;
    T* m_object;
};
