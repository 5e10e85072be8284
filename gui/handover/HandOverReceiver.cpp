/*
 * Accepts local connections and turns each into one received or refused signal. listen opens the
 * server under a per-user name, acceptConnections checks each peer, and startReading collects its
 * bytes until it disconnects, the timer runs out or the limit is passed. Nothing waits for a peer:
 * the work is done in slots on the event loop. The state of a read is shared by its own lambdas
 * only, so several connections can be read side by side.
 */
#include "gui/handover/HandOverReceiver.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_UNIX
#include <unistd.h>
#else
#include <QRegularExpression>
#endif

HandOverReceiver::HandOverReceiver(QObject* parent)
    : QObject(parent)
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &HandOverReceiver::acceptConnections);
}

HandOverReceiver::~HandOverReceiver() = default;

QString HandOverReceiver::serverName(const QString& baseName)
{
#ifdef Q_OS_UNIX
    // In the user's own runtime folder (mode 0700), not in the shared /tmp
    // where another user could take the name first.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return QDir(folder).filePath(baseName + QStringLiteral(".") + QString::number(::getuid()));
#else
    QString user = qEnvironmentVariable("USERNAME");
    user.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")));
    return baseName + QStringLiteral(".") + user;
#endif
}

bool HandOverReceiver::listen(const QString& baseName)
{
    const QString name = serverName(baseName);
    if (m_server->listen(name))
        return true;
    // What is left belongs to a crashed instance, or to one that stopped
    // answering (this start went on without the instance lock).
    QLocalServer::removeServer(name);
    return m_server->listen(name);
}

QString HandOverReceiver::fullServerName() const
{
    return m_server->fullServerName();
}

bool HandOverReceiver::peerIsThisUser(qintptr socketDescriptor)
{
#ifdef Q_OS_LINUX
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    // A failed or short answer counts as another user.
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0
        || length != sizeof(credentials))
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socketDescriptor)
    return true;
#endif
}

void HandOverReceiver::acceptConnections()
{
    // One newConnection signal may find several sockets waiting, so the queue is emptied; a
    // refused peer does not end the loop.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(socket->socketDescriptor())) {
            emit refused(QStringLiteral("peer of another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        startReading(socket);
    }
}

void HandOverReceiver::startReading(QLocalSocket* socket)
{
    struct Read
    {
        QByteArray data;
        bool done = false;
    };
    // Shared because take and finish are copied into several connections, and all copies must see
    // the same data and done flag.
    auto read = std::make_shared<Read>();
    auto* timer = new QTimer(socket);
    timer->setSingleShot(true);

    // Takes what is readable; false once the payload is too long.
    auto take = [socket, read] {
        // Asks for at most one byte over the limit: 32769 bytes prove the payload too long, and no
        // more is collected.
        read->data += socket->read(MaxPayloadBytes + 1 - read->data.size());
        return read->data.size() <= MaxPayloadBytes;
    };
    auto finish = [this, socket, read, timer](bool tooLong) {
        // A disconnect, the time-out and the direct calls below may all end a read; the first one
        // decides and later ones return here.
        if (read->done)
            return;
        read->done = true;
        timer->stop();
        // Comes before abort, which may emit disconnected and so enter finish again.
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
        if (tooLong)
            emit refused(QStringLiteral("more than %1 bytes").arg(MaxPayloadBytes));
        else
            emit received(read->data);
    };
    connect(socket, &QLocalSocket::readyRead, this, [take, finish] {
        if (!take())
            finish(true);
    });
    connect(socket, &QLocalSocket::disconnected, this, [take, finish] { finish(!take()); });
    // A time-out is not a refusal: what has arrived by then, even nothing, is handed over as
    // received.
    connect(timer, &QTimer::timeout, this, [take, finish] { finish(!take()); });
    timer->start(m_readTimeoutMs);
    // Data may have come with the connection already.
    if (socket->bytesAvailable() > 0 && !take())
        finish(true);
    else if (socket->state() != QLocalSocket::ConnectedState)
        finish(!take());
}
