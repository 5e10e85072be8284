/*
 * Asks the login manager over D-Bus to block sleep and stores a private duplicate of the returned
 * descriptor in m_fd, where -1 means no hold. Both acquire and release test m_fd first, so
 * repeating either changes nothing.
 */
#include "bluetooth/power/LogindSleepInhibitor.h"

#include "KivoCommon/LogCategories.h"

#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace KivoBluetooth {

LogindSleepInhibitor::LogindSleepInhibitor(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

LogindSleepInhibitor::~LogindSleepInhibitor()
{
    release();
}

bool LogindSleepInhibitor::acquire()
{
    if (m_fd >= 0)
        return true;
    if (!m_bus.isConnected()) {
        qCDebug(logBluetooth()).noquote() << "LogindSleepInhibitor::acquire" << "no system bus, the machine may sleep";
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
        QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
    call << QStringLiteral("sleep") << QStringLiteral("Kivo Studio")
         << QStringLiteral("A Bluetooth link to a chair is up") << QStringLiteral("block");
    // Blocks the calling thread for up to 5000 ms; KeepAwake calls this under its mutex, so its
    // other callers wait too.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, CallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(logBluetooth()).noquote() << "LogindSleepInhibitor::acquire" << "inhibit refused:" << reply.errorName();
        return false;
    }
    // The Qt descriptor objects close theirs when the last copy goes, at the latest on return from
    // here, hence the duplicate below.
    const auto descriptor = reply.arguments().constFirst().value<QDBusUnixFileDescriptor>();
    if (!descriptor.isValid())
        return false;
    // Our own copy: the hold lasts exactly as long as this descriptor is open.
    m_fd = ::fcntl(descriptor.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    return m_fd >= 0;
}

void LogindSleepInhibitor::release()
{
    if (m_fd < 0)
        return;
    ::close(m_fd);
    // Without this reset a second release, such as the destructor's, could close an unrelated file
    // that had been given the same number.
    m_fd = -1;
}

} // namespace KivoBluetooth
