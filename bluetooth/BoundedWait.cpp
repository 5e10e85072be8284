#include "bluetooth/BoundedWait.h"

namespace KivoBluetooth {

BoundedWait::BoundedWait(Clock& clock)
    : m_clock(clock)
{
}

BoundedWait::~BoundedWait()
{
    m_timer.reset(); // before the loop it is bound to
}

void BoundedWait::succeed()
{
    end(true);
}

void BoundedWait::fail()
{
    end(false);
}

void BoundedWait::end(bool outcome)
{
    if (m_ended)
        return;
    m_ended = true;
    m_outcome = outcome;
    m_loop.quit();
}

bool BoundedWait::run(int limitMs)
{
    if (m_ended)
        return m_outcome; // a loop quit before exec would run forever
    if (limitMs >= 0) {
        m_timer = m_clock.createTimer(&m_loop, Clock::TimerKind::SingleShot, [this] {
            m_timedOut = !m_ended;
            fail();
        });
        m_timer->start(limitMs);
    }
    m_loop.exec();
    if (m_timer)
        m_timer->stop();
    return m_outcome;
}

} // namespace KivoBluetooth
