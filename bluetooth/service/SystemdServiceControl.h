#pragma once

#include "bluetooth/service/ServiceControl.h"

#include <QDBusConnection>
#include <QString>

namespace KivoBluetooth {

// The Bluetooth support service on Linux: systemd's "bluetooth.service" over
// the system bus. Its active state maps to the service states: active (and
// reloading) = running, activating = start pending, deactivating = stop
// pending, inactive and failed = stopped. systemd keeps no check point; the
// wait hint is the unit's start time-out. A denial by the authorisation
// service counts as access denied. Without a system bus every call fails, so
// the service reads as not running. Used on one thread at a time.
class SystemdServiceControl : public ServiceControl
{
public:
    static constexpr int NoSystemBus = 1;
    static constexpr int NoSuchService = 1060;
    static constexpr int CallFailed = 1061;
    static constexpr int CallTimeoutMs = 5000;
    // The wait hint when the unit's start time-out is unset or unlimited.
    static constexpr quint32 DefaultWaitHintMs = 90000;

    explicit SystemdServiceControl(QDBusConnection bus = QDBusConnection::systemBus(),
                                   QString unit = QStringLiteral("bluetooth.service"));

    int open(Access access) override;
    int query(ServiceStatus& status) override;
    int start() override;
    void close() override;

    // The service state for a unit's ActiveState text (0 for an unknown text).
    static quint32 stateForActiveState(const QString& activeState);

private:
    int property(const QString& interface, const QString& name, QVariant& value);

    QDBusConnection m_bus;
    QString m_unit;
    QString m_unitPath; // set while open
};

} // namespace KivoBluetooth
