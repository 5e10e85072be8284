/*
 * Decides which requests a fault hits by counting, per armed fault, the requests that match its
 * type, and counts sent replies separately for the link drop. Requests go through take() and
 * replies through replySent(), so neither count disturbs the other.
 */
#include "simulator/FaultScript.h"

#include <algorithm>

namespace KivoChairSim {

void FaultScript::add(const ChairFault& fault)
{
    m_armed.push_back(Armed{fault, 0});
}

void FaultScript::dropLinkAfterReplies(int count)
{
    // At least 1, because a drop can only be reported from replySent(); 0 therefore means after
    // the next reply.
    m_repliesBeforeDrop = std::max(count, 1);
}

void FaultScript::clear()
{
    m_armed.clear();
    m_repliesBeforeDrop = -1;
}

std::optional<ChairFault> FaultScript::take(uint8_t requestType)
{
    std::optional<ChairFault> hit;
    for (Armed& armed : m_armed) {
        if (armed.fault.requestType != ChairFault::AnyRequest && armed.fault.requestType != requestType)
            continue;
        // Counts even when an earlier fault already hit. With first 2 and count 3, requests 2, 3
        // and 4 qualify, and the fault is removed once seen reaches 4.
        const int index = ++armed.seen;
        if (!hit && index >= armed.fault.first && index < int64_t(armed.fault.first) + armed.fault.count)
            hit = armed.fault;
    }
    // Spent faults go; they can never hit again.
    m_armed.erase(std::remove_if(m_armed.begin(), m_armed.end(),
                                 [](const Armed& a) { return a.seen >= int64_t(a.fault.first) + a.fault.count - 1; }),
                  m_armed.end());
    return hit;
}

bool FaultScript::replySent()
{
    if (m_repliesBeforeDrop < 0)
        return false;
    if (--m_repliesBeforeDrop > 0)
        return false;
    // Back to -1 so the drop happens once; armed with 3, the calls return false, false, true.
    m_repliesBeforeDrop = -1;
    return true;
}

} // namespace KivoChairSim
