#include "gui/bridge/AcknowledgeSlot.h"

void AcknowledgeSlot::arm()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_acknowledged = false;
}

void AcknowledgeSlot::wait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_condition.wait(lock, [this] { return m_acknowledged; });
}

void AcknowledgeSlot::acknowledge()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_acknowledged = true;
    m_condition.notify_all();
}

bool AcknowledgeSlot::isPending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_acknowledged;
}
