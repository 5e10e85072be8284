#pragma once

#include "KivoCommon/system/ContainerBase.h"

#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// Which entry remove() takes for an argument: the same object. A type may
// specialise it (nodes match by module).
template <typename T>
struct ContainerMatch
{
    static bool same(const std::shared_ptr<T>& entry, const std::shared_ptr<T>& item) { return entry == item; }
};

// An observable list of shared QObjects: every change emits one signal of
// ContainerBase. Order is the order of adding; duplicates are allowed; the
// container never makes or copies elements.
//
// Thread affinity: only the owning thread changes the list. Each change holds
// the (non-recursive) mutex until its signal has been emitted, so a receiver
// connected directly must not call a locking operation of the same container.
// Readers on other threads lock `mutex` and copy `items`, after connecting to
// the signals; isEmpty(), size() and at() lock it themselves.
// The destructor emits removed() for every element still held, so a receiver
// that may end first connects with a context object of its own (a lambda
// connected without one would run after its captures are gone).
template <typename T>
class Container : public ContainerBase
{
public:
    std::vector<std::shared_ptr<T>> items;
    mutable std::mutex mutex;

    Container() = default;
    // Observers hear removed() for every element, last to first.
    ~Container() override { clear(); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // A copy of the list, taken under the lock.
    std::vector<std::shared_ptr<T>> snapshot() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return items;
    }

    void add(std::shared_ptr<T> item)
    {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(item);
        emit added(std::shared_ptr<QObject>(std::move(item)));
    }

    // Before the element at pos; pos at or above the size appends. The
    // signal carries the index the element took.
    void insert(size_t pos, std::shared_ptr<T> item)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (pos > items.size())
            pos = items.size();
        items.insert(items.begin() + std::ptrdiff_t(pos), item);
        emit inserted(std::shared_ptr<QObject>(std::move(item)), pos);
    }

    // Erases the first matching entry and emits it (not the argument, which
    // may be another object standing for the same element); nothing when no
    // entry matches.
    void remove(const std::shared_ptr<T>& item)
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = items.begin(); it != items.end(); ++it) {
            if (ContainerMatch<T>::same(*it, item)) {
                std::shared_ptr<T> erased = std::move(*it);
                items.erase(it);
                emit removed(std::shared_ptr<QObject>(std::move(erased)));
                return;
            }
        }
    }

    // clear(), then the vector's elements become the list (the caller's
    // vector is left empty) and each is announced, first to last.
    void replaceAll(std::vector<std::shared_ptr<T>>&& newItems)
    {
        clear();
        std::lock_guard<std::mutex> lock(mutex);
        if (&newItems != &items) {
            std::vector<std::shared_ptr<T>>().swap(items);
            items = std::move(newItems);
            newItems.clear();
        }
        for (const std::shared_ptr<T>& item : items)
            emit added(std::shared_ptr<QObject>(item));
    }

    // Removes the elements from the last to the first, one signal each.
    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        while (!items.empty()) {
            std::shared_ptr<T> last = std::move(items.back());
            items.pop_back();
            emit removed(std::shared_ptr<QObject>(std::move(last)));
        }
    }

    bool isEmpty() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return items.empty();
    }

    size_t size() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return items.size();
    }

    // Null for an index at or above the size.
    std::shared_ptr<T> at(size_t i) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return i < items.size() ? items[i] : nullptr;
    }
};

// Range-based loops over a container pointer, on the owning thread only and
// without the lock: the loop must not change the same container.
template <typename T>
auto begin(std::shared_ptr<Container<T>> container)
{
    return container->items.begin();
}

template <typename T>
auto end(std::shared_ptr<Container<T>> container)
{
    return container->items.end();
}
