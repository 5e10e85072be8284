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

void TuningRun::pollingBegins()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_polling = true;
}

void TuningRun::pollingEnds()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_polling = false;
    }
    m_pollingEnded.notify_all();
}

bool TuningRun::waitUntilNotPolling(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_pollingEnded.wait_for(lock, limit, [this] { return !m_polling; });
}

bool TuningRun::anyRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_polling || m_held[SipAndPuff] || m_held[JoystickShaping];
}
