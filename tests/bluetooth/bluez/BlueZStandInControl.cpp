#include "BlueZStandInControl.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

namespace KivoTest {

// connectToBus needs m_name, which is ready because it is declared before m_connection.
BlueZStandInControl::BlueZStandInControl(const QString& busAddress)
    : m_name(QStringLiteral("kivo-test-control-") + busAddress)
    , m_connection(QDBusConnection::connectToBus(busAddress, m_name))
{
}

BlueZStandInControl::~BlueZStandInControl()
{
    QDBusConnection::disconnectFromBus(m_name);
}

QString BlueZStandInControl::call(const QString& method, const QVariantList& args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                          QStringLiteral("org.bluez.Mock"), method);
    message.setArguments(args);
    QDBusPendingCallWatcher watcher(m_connection.asyncCall(message, 30000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
        loop.exec();
    const QDBusMessage reply = watcher.reply();
    // An error reply and a timeout after 30000 ms both end up here, since neither has the type
    // ReplyMessage.
    if (reply.type() != QDBusMessage::ReplyMessage)
        return QStringLiteral("error: ") + reply.errorName();
    return reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString();
}

} // namespace KivoTest
