#pragma once

#include "engine/core/QueueItem.h"
#include "engine/core/TaskQueue.h"

#include <QEventLoop>

#include <atomic>
#include <memory>
#include <mutex>

// The task queue and the loop that runs it. The queue and the current item
// are guarded by mutex (any thread enqueues and asks for the names); the
// event loop the idle engine waits in is the engine thread's.
struct EngineLoopState
{
    TaskQueue queue;
    mutable std::mutex mutex;
    std::atomic<bool> running{false};
    std::unique_ptr<QEventLoop> eventLoop;
    QueueItem current;
};
