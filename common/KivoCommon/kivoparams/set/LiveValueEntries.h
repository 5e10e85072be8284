#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>

namespace Kivo {

// One live-diagnostics value as the set sees it (the protocol's record lives
// in the comms layer, above this one).
struct LiveValueEntry
{
    uint8_t address = 0;
    uint16_t streamId = 0;
    double value = 0.0;
};

// A live-diagnostics stream a chair offers: the node and its stream id.
struct LiveStreamEntry
{
    uint8_t nodeId = 0;
    uint16_t streamId = 0;
};

// Which parameter takes the value of one live-diagnostics stream.
struct PositionUpdateEntry
{
    uint8_t nodeId = 0;
    uint16_t streamId = 0;
    PId target;
};

} // namespace Kivo
