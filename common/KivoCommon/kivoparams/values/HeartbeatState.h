#pragma once

#include <cstdint>

namespace Kivo {

// What the live-update decision reads of the chair's latest heartbeat: the
// active user function (valid flag, index, purpose as one of the three
// "active" flags, channel prefix), the primary input, and the drive flag.
// The engine copies these fields one by one from the decoded heartbeat reply
// and the parameter set keeps the latest copy.
//
// Value type, reentrant.
struct HeartbeatState
{
    bool activeFunctionValid = false;
    int32_t functionIndex = 0;
    bool primaryInputValid = false;
    int32_t primaryInputId = 0;
    // The active function's purpose: drive, actuators or mouse mover; each
    // prefix is the active function's channel prefix.
    bool driveActive = false;
    int32_t drivePrefix = 0;
    bool actuatorsActive = false;
    int32_t actuatorsPrefix = 0;
    bool mouseMoverActive = false;
    int32_t mouseMoverPrefix = 0;
    bool driveFlag = false;
};

} // namespace Kivo
