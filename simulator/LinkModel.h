#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace KivoChairSim {

// How long the link between the tool and the simulated chair takes: a fixed
// latency per exchange (the round trip through the key and the chair's bus)
// and a byte rate for the bytes of request and reply. The default costs
// nothing, so tests run as fast as the link code lets them.
// Value type; reentrant.
struct LinkModel
{
    std::chrono::microseconds latency{0};
    // 0: no limit.
    uint64_t bitsPerSecond = 0;

    static LinkModel none() { return {}; }
    static LinkModel of(std::chrono::milliseconds latency, uint64_t bitsPerSecond)
    {
        return LinkModel{latency, bitsPerSecond};
    }

    std::chrono::microseconds transferTime(std::size_t bytes) const
    {
        if (bitsPerSecond == 0)
            return std::chrono::microseconds(0);
        return std::chrono::microseconds(uint64_t(bytes) * 8u * 1000000u / bitsPerSecond);
    }

    // From the request's last byte leaving the tool to the reply's last byte
    // arriving there.
    std::chrono::microseconds exchangeTime(std::size_t requestBytes, std::size_t replyBytes) const
    {
        return latency + transferTime(requestBytes + replyBytes);
    }
};

} // namespace KivoChairSim
