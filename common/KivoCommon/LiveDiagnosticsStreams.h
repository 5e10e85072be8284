#pragma once

#include "KivoCommon/CommonDefs.h"

#include <array>
#include <cstdint>
#include <map>

// The catalogue of live-diagnostics streams: for every stream id a chair may
// offer, how its value is shown, on which screen, and which chair channel
// (channel reason and prefix) it measures. Drive streams have reason and
// prefix 0; every other stream has a prefix of 1 or more.
//
// Thread affinity: none; the catalogue is built on first use (thread-safe)
// and never changed.

// A stream id (16 bits on the wire). Ids missing from the catalogue, such as
// 11, are not streams; NOT_USED marks "no stream" in a view's row.
enum LD_Dictionary : uint16_t {
    NOT_USED = 1024,
};

struct StreamInfo
{
    CommonDefs::LD_DataType dataType;
    CommonDefs::LDScreens screen;
    int channelReason; // the measured channel's reason as the metadata database numbers it
    uint8_t prefix;    // the measured channel's prefix (instance number)

    friend bool operator==(const StreamInfo& a, const StreamInfo& b)
    {
        return a.dataType == b.dataType && a.screen == b.screen
            && a.channelReason == b.channelReason && a.prefix == b.prefix;
    }
    friend bool operator!=(const StreamInfo& a, const StreamInfo& b) { return !(a == b); }
};

// The 188 streams, ordered by id.
const std::map<LD_Dictionary, StreamInfo>& ldStreamDescriptors();

// The catalogue entry of a stream; {LD_UNITLESS, LD_Drive, 0, 0} for an id
// that is not in the catalogue.
StreamInfo ldStreamInfo(LD_Dictionary id);

// The streams that carry chair angles: the 16 angle sources and the linear
// sensor offsets, in this order.
inline constexpr std::array<uint16_t, 34> chairAngleLDStreamIds = {
    204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 214, 215, 216, 217, 218, 219,
    252, 253, 254, 255, 256, 257, 258, 259, 260, 261, 262, 263,
    279, 280, 287, 288, 295, 296,
};
