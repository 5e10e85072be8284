#include "comms/messages/HeartbeatStateMapping.h"

namespace KivoComms {

Kivo::HeartbeatState liveUpdateHeartbeatState(const HeartbeatStateInfo& info)
{
    Kivo::HeartbeatState state;
    state.activeFunctionValid = info.activeFunctionValid;
    state.functionIndex = info.functionIndex;
    state.primaryInputValid = info.primaryInputValid;
    state.primaryInputId = info.primaryInputId;
    state.driveActive = info.driveActive;
    state.drivePrefix = info.drivePrefix;
    state.actuatorsActive = info.actuatorsActive;
    state.actuatorsPrefix = info.actuatorsPrefix;
    state.mouseMoverActive = info.mouseMoverActive;
    state.mouseMoverPrefix = info.mouseMoverPrefix;
    state.driveFlag = info.driveFlag;
    return state;
}

} // namespace KivoComms
