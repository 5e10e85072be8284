/*
 * Tracks one connect through three phases: begin() makes it Pending, a time-out or abandon() makes
 * it GivenUp, and complete() or cancel() returns it to Idle. The phase found by complete() decides
 * how the completion is classed.
 */
#include "bluetooth/stack/ConnectAttempt.h"

namespace KivoBluetooth {

ConnectAttempt::ConnectAttempt(Clock& clock, QObject* context)
    : m_timer(clock.createTimer(context, Clock::TimerKind::SingleShot, [this] { expire(); }))
{
}

ConnectAttempt::~ConnectAttempt() = default;

void ConnectAttempt::begin(std::function<void()> onTimeout, int timeoutMs)
{
    m_onTimeout = std::move(onTimeout);
    m_phase = Phase::Pending;
    m_timer->start(timeoutMs);
}

void ConnectAttempt::cancel()
{
    m_timer->stop();
    m_phase = Phase::Idle;
    m_onTimeout = nullptr;
}

void ConnectAttempt::abandon()
{
    m_timer->stop();
    // An idle attempt stays Idle, so a stray completion counts as Unexpected and not as Late.
    if (m_phase == Phase::Pending)
        m_phase = Phase::GivenUp;
    m_onTimeout = nullptr;
}

ConnectAttempt::Completion ConnectAttempt::complete()
{
    // Read before the reset below, since the answer depends on it.
    const Phase phase = m_phase;
    m_timer->stop();
    m_phase = Phase::Idle;
    m_onTimeout = nullptr;
    switch (phase) {
    case Phase::Pending:
        return Completion::Current;
    case Phase::GivenUp:
        return Completion::Late;
    case Phase::Idle:
        break;
    }
    return Completion::Unexpected;
}

bool ConnectAttempt::isPending() const
{
    return m_phase == Phase::Pending;
}

bool ConnectAttempt::wasGivenUp() const
{
    return m_phase == Phase::GivenUp;
}

void ConnectAttempt::expire()
{
    if (m_phase != Phase::Pending)
        return;
    // Set before the handler runs, so that the handler already sees wasGivenUp().
    m_phase = Phase::GivenUp;
    // Moved out first: the handler may begin a new attempt.
    auto onTimeout = std::move(m_onTimeout);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_onTimeout = nullptr;
    if (onTimeout)
        onTimeout();
}

} // namespace KivoBluetooth
