/*
 * Runs a call on the thread of a target object and blocks the calling thread until it has
 * finished, or until the timeout passes before it has started. True means that the call ran to its
 * end.
 */
#include "KivoCommon/kivoparams/set/BlockingInvoker.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/PendingEngineRequest.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Kivo {

namespace {

// Shared by the waiting thread and the posted call, which may run after
// the wait was given up.
struct CallState
{
    // Guards the three flags. Since started and abandoned are tested and set under it, a call
    // either runs or is given up, never both.
    std::mutex mutex;
    std::condition_variable finished;
    bool started = false;
    bool done = false;
    bool abandoned = false;
};

} // namespace

bool BlockingInvoker::invoke(QObject* target, std::function<void()> call, std::chrono::milliseconds timeout)
{
    if (!target || !call)
        return false;
    // A call queued to the own thread could not run while that thread waits here, so it is made
    // directly.
    if (QThread::currentThread() == target->thread()) {
        call();
        return true;
    }
    if (PendingEngineRequest::isPending()) {
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::BlockingInvoker::invoke", __LINE__)
                                             << "refused: the engine waits for an answer";
        return false;
    }
    auto state = std::make_shared<CallState>();
    const bool posted = QMetaObject::invokeMethod(
        target,
        [state, call = std::move(call)] {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                if (state->abandoned)
                    return;
                state->started = true;
            }
            // Runs without the lock, so the waiting thread can wake at its timeout and see that
            // the call has started.
            call();
            std::lock_guard<std::mutex> lock(state->mutex);
            state->done = true;
            state->finished.notify_all();
        },
        Qt::QueuedConnection);
    if (!posted)
        return false;
    std::unique_lock<std::mutex> lock(state->mutex);
    if (state->finished.wait_for(lock, timeout, [&state] { return state->done; }))
        return true;
    if (!state->started) {
        state->abandoned = true;
        qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::BlockingInvoker::invoke", __LINE__)
                                             << "gave up after" << timeout.count() << "ms";
        return false;
    }
    // A started call cannot be taken back and may still use what it captured from the caller, so
    // this wait has no limit and can outlast the timeout.
    state->finished.wait(lock, [&state] { return state->done; });
    return true;
}

} // namespace Kivo
