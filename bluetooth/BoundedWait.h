#pragma once

#include "bluetooth/Clock.h"

#include <QEventLoop>

#include <memory>

namespace KivoBluetooth {

// Waits on the calling thread for one outcome while its other events keep
// being delivered (a local event loop), with a time limit on the Bluetooth
// layer's clock. The awaited signal calls succeed(); link loss, or anything
// else that makes the outcome impossible, calls fail(). Connections made with
// context() end with the wait. Calling thread only.
class BoundedWait
{
public:
    explicit BoundedWait(Clock& clock);
    ~BoundedWait();

    QObject* context() { return &m_loop; }
    void succeed();
    void fail();
    // Runs until succeed, fail or limitMs on the clock (negative: no limit);
    // true when it succeeded. An outcome reached before run counts at once.
    bool run(int limitMs);
    bool timedOut() const { return m_timedOut; }

private:
    void end(bool outcome);

    Clock& m_clock;
    QEventLoop m_loop;
    std::unique_ptr<ClockTimer> m_timer;
    bool m_ended = false;
    bool m_outcome = false;
    bool m_timedOut = false;
};

} // namespace KivoBluetooth
