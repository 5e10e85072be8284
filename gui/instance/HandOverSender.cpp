/*
 * Works out the bytes that name a file and delivers them over a local socket in one blocking call.
 * payloadFor needs no connection; send opens a new socket each time, so it can be repeated after a
 * failure.
 */
#include "gui/instance/HandOverSender.h"

#include "gui/handover/HandOverReceiver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QUrl>

#include <utility>

QByteArray HandOverSender::payloadFor(const QString& fileArgument, const QString& workingFolder)
{
    if (fileArgument.isEmpty() || fileArgument.startsWith(QLatin1Char('-')))
        return QByteArray();
    QString path = fileArgument;
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    // An empty path would otherwise resolve to the working folder itself.
    if (path.isEmpty())
        return QByteArray();
    // The running instance has another working folder.
    return QDir::cleanPath(QDir(workingFolder).absoluteFilePath(path)).toUtf8();
}

HandOverSender::HandOverSender(QString serverName)
    : m_serverName(std::move(serverName))
{
}

void HandOverSender::setWaits(int connectMs, int writeMs)
{
    m_connectWaitMs = connectMs;
    m_writeWaitMs = writeMs;
}

HandOverSender::Result HandOverSender::send(const QByteArray& payload) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName, QIODevice::ReadWrite);
    if (!socket.waitForConnected(m_connectWaitMs))
        return Result::NoAnswer;
    // Must come before the first write, so that another user's server never receives the path.
    if (!HandOverReceiver::peerIsThisUser(socket.socketDescriptor())) {
        socket.abort();
        return Result::Stranger;
    }
    Result result = Result::Sent;
    // One deadline covers both writing and closing, so the close gets only the time the write left
    // over.
    const QDeadlineTimer deadline(m_writeWaitMs);
    if (!payload.isEmpty()) {
        socket.write(payload);
        // A wait can return after part of the data has gone out, hence the loop.
        while (socket.bytesToWrite() > 0) {
            if (deadline.hasExpired() || !socket.waitForBytesWritten(int(deadline.remainingTime()))) {
                result = Result::WriteTimedOut;
                break;
            }
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired())
        socket.waitForDisconnected(int(deadline.remainingTime()));
    return result;
}
