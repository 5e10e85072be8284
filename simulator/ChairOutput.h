#pragma once

#include "comms/messages/ByteVector.h"

#include <chrono>
#include <vector>

namespace KivoChairSim {

// What the simulated chair does on its link after a request, and when: send
// bytes, or close the link (and stay away for offline, as a rebooting chair
// does). A close may reach the radio linger after the chair left the link.
// Delays count from the moment the request's last byte arrived. Value type.
struct ChairOutput
{
    enum class Kind { Send, Close };

    Kind kind = Kind::Send;
    std::chrono::microseconds delay{0};
    KivoComms::ByteVector bytes;
    std::chrono::milliseconds offline{0};
    std::chrono::milliseconds linger{0};

    static ChairOutput send(std::chrono::microseconds delay, KivoComms::ByteVector bytes)
    {
        return ChairOutput{Kind::Send, delay, std::move(bytes), {}, {}};
    }
    static ChairOutput close(std::chrono::microseconds delay, std::chrono::milliseconds offline = {},
                             std::chrono::milliseconds linger = {})
    {
        return ChairOutput{Kind::Close, delay, {}, offline, linger};
    }
};

using ChairOutputs = std::vector<ChairOutput>;

} // namespace KivoChairSim
