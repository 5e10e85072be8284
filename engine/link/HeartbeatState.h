#pragma once

#include <QDateTime>

#include <functional>

// What the heartbeat handling remembers between beats: the active user
// function, and the computer's clock the chair's time is checked against
// (the system clock when empty).
// Engine thread.
struct HeartbeatState
{
    int lastActiveUserFunction = -1;
    std::function<QDateTime()> wallClock;
};
