#pragma once

#include <QString>

// Where a task goes in the engine's queue and how it is announced.
namespace QueuePriority {
enum : int {
    DEFAULT = 0,
    REFRESH = 1, // background refreshes the engine queues for itself
};
}

namespace QueueNotify {
enum : int {
    MUTE = 0,    // no task, progress or busy signals
    DEFAULT = 1, // announced; MUTE when the engine queues it for itself
    NOTIFY = 2,  // announced, also when the engine queues it
    NOBUSY = 3,  // announced, but never reported busy
};
}

namespace QueueFlags {
enum : int {
    NONE = 0,
    UNIQUE = 1, // pending items of the same name are dropped first
};
}

// The three options of one enqueue, with the text the enqueue log shows
// for them: only what differs from the defaults.
struct QueueOptions
{
    int priority = QueuePriority::DEFAULT;
    int notify = QueueNotify::DEFAULT;
    int flags = QueueFlags::NONE;

    bool isDefault() const;
    // "QueuePriority::REFRESH", "QueueNotify::MUTE", or for several
    // changes "QueueOptions(QueuePriority::REFRESH, QueueNotify::NOTIFY, QueueFlags::UNIQUE)".
    QString text() const;
};
