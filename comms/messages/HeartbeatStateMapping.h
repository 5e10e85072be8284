#pragma once

#include "comms/messages/HandshakeMessages.h"

#include "KivoCommon/kivoparams/values/HeartbeatState.h"

namespace KivoComms {

// The fields of a flattened heartbeat that the live-update decision reads,
// copied across in one place so the engine cannot swap two of them.
// Reentrant.
Kivo::HeartbeatState liveUpdateHeartbeatState(const HeartbeatStateInfo& info);

} // namespace KivoComms
