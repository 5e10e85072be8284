#pragma once

#include <cstdint>

namespace KivoComms {

// The chair's time: seconds since 2010-01-01 00:00:00 UTC (30 bits used) and
// milliseconds (10 bits used); 5 bytes on the wire.
// Value type; reentrant.
struct TimeStamp
{
    uint32_t seconds = 0;
    uint16_t milliseconds = 0;
};

} // namespace KivoComms
