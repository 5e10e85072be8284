#pragma once

#include <memory>
#include <mutex>

// The second, non-QObject base of the model's list entries (active errors,
// log records, statistics, chair-configuration slots): a way back to the
// owning shared pointer and a recursive mutex for the entry's own readers.
// T derives from it and from std::enable_shared_from_this<T>; Tag tells
// several proxies of one class apart.
//
// Thread affinity: the weak reference is set once by the owner before the
// entry is shared; sharedSelf() may then be called from any thread.
template <typename T, int Tag = 0>
class QObjectProxy
{
public:
    QObjectProxy() = default;
    virtual ~QObjectProxy() = default;
    QObjectProxy(const QObjectProxy&) = delete;
    QObjectProxy& operator=(const QObjectProxy&) = delete;

    // Hooks for entries that follow their owner; nothing here.
    virtual void proxyAttached(std::shared_ptr<T> self) { (void)self; }
    virtual void proxyDetached() {}

    void setProxySelf(std::weak_ptr<T> self) { m_self = std::move(self); }

    // The owning shared pointer: the weak reference when it is alive, else
    // shared_from_this(); std::bad_weak_ptr when no shared pointer owns it.
    std::shared_ptr<T> sharedSelf() const
    {
        if (std::shared_ptr<T> self = m_self.lock())
            return self;
        T* object = const_cast<T*>(static_cast<const T*>(this));
        return object->shared_from_this();
    }

protected:
    std::recursive_mutex& proxyMutex() const { return m_mutex; }

private:
    std::weak_ptr<T> m_self;
    mutable std::recursive_mutex m_mutex;
};
