#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// The running instance's end of the file hand-over: a local server on a
// per-user name (SingleInstanceLock guards it), open to this user only (UserAccessOption), that on Linux
// also refuses a peer of another user id (SO_PEERCRED). Each connection is
// read without blocking until the peer closes it or the time-out passes,
// and at most MaxPayloadBytes are taken; a longer payload is refused whole.
// received() carries what arrived (possibly nothing), once per connection.
//
// Thread affinity: GUI thread (the thread it was made on).
class HandOverReceiver : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxPayloadBytes = 32 * 1024;
    static constexpr int ReadTimeoutMs = 30000;

    explicit HandOverReceiver(QObject* parent = nullptr);
    ~HandOverReceiver() override;

    // The server name for this user, made from the program's base name (on
    // Unix a path in the user's runtime folder).
    static QString serverName(const QString& baseName);
    // Listens on serverName(baseName); a name left behind by a crashed
    // instance is taken over. False when listening failed.
    bool listen(const QString& baseName);
    QString fullServerName() const;
    // For tests: a shorter wait for a silent peer.
    void setReadTimeout(int ms) { m_readTimeoutMs = ms; }

    // Whether the peer on a connected socket runs as this user (always true
    // where the system cannot tell; the access option guards there).
    static bool peerIsThisUser(qintptr socketDescriptor);

signals:
    void received(QByteArray data);
    // A connection refused: another user, or too much data. A log text.
    void refused(QString reason);

private:
    void acceptConnections();
    void startReading(QLocalSocket* socket);

    QLocalServer* m_server;
    int m_readTimeoutMs = ReadTimeoutMs;
};
