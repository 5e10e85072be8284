#include "bluetooth/service/BluetoothSupportService.h"

#include <algorithm>

namespace KivoBluetooth {

namespace {
// Closes the service on every path out of a function.
class OpenService
{
public:
    OpenService(ServiceControl& control, ServiceControl::Access access)
        : m_control(control)
        , m_result(control.open(access))
    {
    }
    ~OpenService() { m_control.close(); }
    int result() const { return m_result; }

private:
    ServiceControl& m_control;
    int m_result;
};
} // namespace

BluetoothSupportService::BluetoothSupportService(ServiceControl& control, Clock& clock, ElevatedStarter& elevated)
    : m_control(control)
    , m_clock(clock)
    , m_elevated(elevated)
{
}

quint32 BluetoothSupportService::ticks() const
{
    // A 32-bit tick count that wraps; differences are taken unsigned.
    return static_cast<quint32>(m_clock.nowMs());
}

bool BluetoothSupportService::isRunning()
{
    OpenService service(m_control, ServiceControl::Access::Query);
    ServiceStatus status;
    return service.result() == 0 && m_control.query(status) == 0 && status.state == ServiceStatus::Running;
}

bool BluetoothSupportService::start(bool elevateIfDenied)
{
    bool denied = false;
    const bool running = startOpened(denied);
    if (!denied)
        return running;
    if (elevateIfDenied)
        m_elevated.launch(); // declined or not, the service's own state decides
    return isRunning();
}

bool BluetoothSupportService::startOpened(bool& denied)
{
    OpenService service(m_control, ServiceControl::Access::QueryAndStart);
    if (service.result() != 0) {
        denied = service.result() == ServiceControl::AccessDenied;
        return false;
    }
    ServiceStatus status;
    if (m_control.query(status) != 0)
        return false;
    if (status.state == ServiceStatus::Running)
        return true;
    // A start or stop already under way is not waited for.
    if (status.state != ServiceStatus::Stopped)
        return false;

    quint32 progressTicks = ticks();
    quint32 checkPoint = status.checkPoint;
    const int started = m_control.start();
    if (started == ServiceControl::AccessDenied) {
        // Some platforms decide on the rights only when asked to start.
        denied = true;
        return false;
    }
    if (started != 0 || m_control.query(status) != 0)
        return false;

    while (status.state == ServiceStatus::StartPending) {
        const quint32 poll = std::clamp<quint32>(status.waitHintMs / 10, MinPollMs, MaxPollMs);
        m_clock.sleepMs(static_cast<int>(poll));
        if (m_control.query(status) != 0)
            return false;
        // Up (or down) now: a running service reports check point and wait hint 0,
        // which must not read as a stalled start.
        if (status.state != ServiceStatus::StartPending)
            break;
        if (status.checkPoint > checkPoint) {
            progressTicks = ticks();
            checkPoint = status.checkPoint;
            continue;
        }
        // No progress for longer than the service said it might take.
        if (ticks() - progressTicks > status.waitHintMs)
            return false;
    }
    if (m_control.query(status) != 0)
        return false;
    return status.state == ServiceStatus::Running;
}

} // namespace KivoBluetooth
