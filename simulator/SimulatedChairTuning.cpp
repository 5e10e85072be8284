// The simulated chair's tuning settings for tests and tools.
#include "simulator/SimulatedChair.h"

namespace KivoChairSim {

void SimulatedChair::setTuningBehaviour(const TuningBehaviour& behaviour)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.tuning.behaviour = behaviour;
}

void SimulatedChair::setTuningClock(std::function<int64_t()> nowMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_state.tuning.clock = std::move(nowMs);
}

TuningState SimulatedChair::tuning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_state.tuning;
}

} // namespace KivoChairSim
