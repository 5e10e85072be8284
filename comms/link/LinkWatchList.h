#pragma once

#include <functional>
#include <map>
#include <mutex>

class QObject;

namespace KivoComms {

// Waiters on a link that want to look at it again as soon as it changes
// (a state change, the quit flag, the worker's stop), rather than only at
// their next periodic look: each watch names a context object and a check,
// and wake() posts every check, queued, to its context's thread.
//
// Thread-safe: wake from any thread; add on the context's thread and remove
// there before the context goes. A check posted before its removal is
// dropped with the context (or runs, harmlessly, if the context's thread
// handles events in between).
class LinkWatchList
{
public:
    int add(QObject* context, std::function<void()> check);
    void remove(int key);
    void wake();

private:
    struct Watch
    {
        QObject* context;
        std::function<void()> check;
    };

    std::mutex m_mutex;
    std::map<int, Watch> m_watches;
    int m_nextKey = 1;
};

} // namespace KivoComms
