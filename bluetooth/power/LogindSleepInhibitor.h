#pragma once

#include "bluetooth/power/SleepInhibitor.h"

#include <QDBusConnection>

namespace KivoBluetooth {

// Keeps the machine awake through the login manager's sleep inhibitor on the
// system bus: Inhibit("sleep", ..., "block") hands back a file descriptor, and
// the hold lasts until that descriptor is closed. Without a system bus or a
// login manager acquire() fails quietly. Not thread-safe on its own; KeepAwake
// serialises it.
class LogindSleepInhibitor : public SleepInhibitor
{
public:
    explicit LogindSleepInhibitor(QDBusConnection bus = QDBusConnection::systemBus());
    ~LogindSleepInhibitor() override;

    bool acquire() override;
    void release() override;

    static constexpr int CallTimeoutMs = 5000;

private:
    QDBusConnection m_bus;
    int m_fd = -1;
};

} // namespace KivoBluetooth
