#pragma once

#include <QDateTime>

#include <functional>

// What the heartbeat handling remembers between beats: the active user
// function and the calibrations running on the chair, and the computer's
// clock the chair's time is checked against (the system clock when empty).
// Engine thread.
struct HeartbeatState
{
    int lastActiveUserFunction = -1;
    bool sipAndPuffCalibrationActive = false;
    bool joystickShapeCalibrationActive = false;
    std::function<QDateTime()> wallClock;
};
