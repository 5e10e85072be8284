#include "engine/tuning/TuningRun.h"

#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/PeriodicReplacement.h"

void TuningRun::replace(Repeating procedure, KivoComms::KivoWheelchairConnection& link,
                        std::shared_ptr<KivoComms::KivoTransaction> next)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    KivoComms::replacePeriodicTransaction(link, m_held[procedure], std::move(next));
}

std::shared_ptr<KivoComms::KivoTransaction> TuningRun::take(
    Repeating procedure, const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::shared_ptr<KivoComms::KivoTransaction> held = std::move(m_held[procedure]);
    m_held[procedure].reset();
    if (held && link)
        link->dequeue(held);
    return held;
}

bool TuningRun::holds(Repeating procedure) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held[procedure] != nullptr;
}

std::shared_ptr<KivoComms::KivoTransaction> TuningRun::held(Repeating procedure) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_held[procedure];
}
