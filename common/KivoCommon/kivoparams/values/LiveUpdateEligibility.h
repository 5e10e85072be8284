#pragma once

#include "KivoCommon/kivoparams/values/HeartbeatState.h"

#include <cstdint>
#include <optional>

namespace Kivo {

class Parameter;

// Whether a parameter may be changed while the chair is connected and
// driving (property LiveUpdatable, role 32). The parameter set runs it for
// every parameter it adds and for all of them on each new heartbeat state,
// calibration state or user-function status.
//
// The decision, in order (prefix = the parameter's channel prefix):
//   1. a definition that is not live-updatable: not live;
//   2. the parameter set is gone: nothing changes;
//   3. stored base ids 224..227 are live while sip-and-puff calibration
//      runs, 228..231 while joystick-shape calibration runs;
//   4. a primary-input page parameter (metaprofile 868257) is live only in
//      the channel of the valid primary input;
//   5. without valid function details a profiled parameter is live when the
//      set lacks the NAPI feature flag, else only in the channel of a
//      non-zero function index;
//   6. otherwise a relation to 7, 9, 15, 17, 22, 27, 28, 29 or 30 makes it
//      live; an active drive, actuator or mouse-mover function keeps profiled
//      parameters to its own channel while the user-function status is 0 and
//      lifts the blocking relation of its purpose (8 drive, plus 10 with the
//      drive flag, 14 actuators, 21 mouse mover); the drive flag also blocks
//      the drive-restricted ids 90, 101..114; any blocking relation left
//      (8, 10, 14, 21) makes it not live.
//
// Thread affinity: the thread of the parameter set (the engine thread).

// The decision alone: none when the parameter set is gone.
std::optional<bool> liveUpdatableDecision(const Parameter& parameter, const HeartbeatState& state,
                                          int32_t userFunctionStatus, bool sipAndPuffCalibrationActive,
                                          bool joystickShapeCalibrationActive);

// Applies the decision through setLiveUpdatable (role 32 is published only
// when it changes).
void updateLiveUpdatableFlags(Parameter& parameter, const HeartbeatState& state, int32_t userFunctionStatus,
                              bool sipAndPuffCalibrationActive, bool joystickShapeCalibrationActive);

} // namespace Kivo
