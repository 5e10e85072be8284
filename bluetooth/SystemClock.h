#pragma once

#include "bluetooth/Clock.h"

#include <QElapsedTimer>

namespace KivoBluetooth {

// Real time: QElapsedTimer for the count, QThread sleeps, QTimer timers.
// Thread-safe; each timer belongs to its context's thread.
class SystemClock : public Clock
{
public:
    SystemClock();

    qint64 nowMs() const override;
    void sleepMs(int ms) override;
    std::unique_ptr<ClockTimer> createTimer(QObject* context, TimerKind kind,
                                            std::function<void()> callback) override;

private:
    QElapsedTimer m_origin;
};

} // namespace KivoBluetooth
