#include "bluetooth/service/SystemdServiceControl.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <limits>

namespace KivoBluetooth {

namespace {
const QString Systemd = QStringLiteral("org.freedesktop.systemd1");
const QString SystemdPath = QStringLiteral("/org/freedesktop/systemd1");
const QString SystemdManager = QStringLiteral("org.freedesktop.systemd1.Manager");
const QString UnitInterface = QStringLiteral("org.freedesktop.systemd1.Unit");
const QString ServiceInterface = QStringLiteral("org.freedesktop.systemd1.Service");

bool isDenial(const QDBusMessage& reply)
{
    const QString name = reply.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied")
        || name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
}
} // namespace

SystemdServiceControl::SystemdServiceControl(QDBusConnection bus, QString unit)
    : m_bus(std::move(bus))
    , m_unit(std::move(unit))
{
}

quint32 SystemdServiceControl::stateForActiveState(const QString& activeState)
{
    if (activeState == QLatin1String("active") || activeState == QLatin1String("reloading"))
        return ServiceStatus::Running;
    if (activeState == QLatin1String("activating"))
        return ServiceStatus::StartPending;
    if (activeState == QLatin1String("deactivating"))
        return ServiceStatus::StopPending;
    if (activeState == QLatin1String("inactive") || activeState == QLatin1String("failed"))
        return ServiceStatus::Stopped;
    return 0;
}

int SystemdServiceControl::open(Access)
{
    // Whether starting is allowed is decided by the start call itself.
    close();
    if (!m_bus.isConnected())
        return NoSystemBus;
    QDBusMessage call = QDBusMessage::createMethodCall(Systemd, SystemdPath, SystemdManager, QStringLiteral("LoadUnit"));
    call << m_unit;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return isDenial(reply) ? AccessDenied : CallFailed;
    m_unitPath = reply.arguments().constFirst().value<QDBusObjectPath>().path();
    if (m_unitPath.isEmpty())
        return CallFailed;
    QVariant loadState;
    if (property(UnitInterface, QStringLiteral("LoadState"), loadState) != 0
        || loadState.toString() == QLatin1String("not-found")) {
        m_unitPath.clear();
        return NoSuchService;
    }
    return 0;
}

int SystemdServiceControl::property(const QString& interface, const QString& name, QVariant& value)
{
    value = QVariant();
    if (m_unitPath.isEmpty())
        return CallFailed;
    QDBusMessage call = QDBusMessage::createMethodCall(Systemd, m_unitPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                       QStringLiteral("Get"));
    call << interface << name;
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return isDenial(reply) ? AccessDenied : CallFailed;
    value = reply.arguments().constFirst().value<QDBusVariant>().variant();
    return 0;
}

int SystemdServiceControl::query(ServiceStatus& status)
{
    status = ServiceStatus();
    QVariant activeState;
    if (const int result = property(UnitInterface, QStringLiteral("ActiveState"), activeState); result != 0)
        return result;
    status.state = stateForActiveState(activeState.toString());
    if (status.state == 0)
        return CallFailed;
    status.waitHintMs = DefaultWaitHintMs;
    QVariant timeout;
    if (property(ServiceInterface, QStringLiteral("TimeoutStartUSec"), timeout) == 0) {
        const quint64 usec = timeout.toULongLong();
        if (usec != 0 && usec != std::numeric_limits<quint64>::max())
            status.waitHintMs = static_cast<quint32>(std::min<quint64>(usec / 1000, DefaultWaitHintMs * 10));
    }
    return 0;
}

int SystemdServiceControl::start()
{
    if (m_unitPath.isEmpty())
        return CallFailed;
    QDBusMessage call = QDBusMessage::createMethodCall(Systemd, SystemdPath, SystemdManager, QStringLiteral("StartUnit"));
    call << m_unit << QStringLiteral("replace");
    call.setInteractiveAuthorizationAllowed(false);
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return 0;
    return isDenial(reply) ? AccessDenied : CallFailed;
}

void SystemdServiceControl::close()
{
    m_unitPath.clear();
}

} // namespace KivoBluetooth
