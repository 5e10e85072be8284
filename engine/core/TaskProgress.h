#pragma once

#include <QString>

// What the running task shows the user: muted (no progress, no task
// signals) and the progress display it opened. Engine thread only.
struct TaskProgress
{
    bool muted = false;
    bool open = false;
    int type = -1;
    QString title;
};
