#pragma once

#include "simulator/ChairFault.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace KivoChairSim {

// The faults armed on a simulated chair, with the request counts that decide
// which request each one hits, and the one link-level fault that counts
// replies ("drop the link after the 3rd reply").
// Not thread-safe: the chair's lock guards it.
class FaultScript
{
public:
    void add(const ChairFault& fault);
    // After count more replies have been sent, the link is dropped.
    void dropLinkAfterReplies(int count);
    void clear();

    // The fault that hits this request (the first armed one whose turn it
    // is), or none. Every armed fault of a matching type counts the request.
    std::optional<ChairFault> take(uint8_t requestType);
    // One reply went out; true when the link must drop after it.
    bool replySent();

    bool empty() const { return m_armed.empty() && m_repliesBeforeDrop < 0; }

private:
    struct Armed
    {
        ChairFault fault;
        int seen = 0; // matching requests so far
    };

    std::vector<Armed> m_armed;
    int m_repliesBeforeDrop = -1;
};

} // namespace KivoChairSim
