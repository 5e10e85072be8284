#pragma once

#include <QByteArray>
#include <QString>

// The second instance's end of the file hand-over: connects to the running
// instance's server, checks that it runs as this user, writes the file's
// name (UTF-8, no framing) and closes. Every wait is bounded.
//
// Thread affinity: the thread that made it (main's, before the event loop
// runs); it blocks that thread for at most the two waits.
class HandOverSender
{
public:
    static constexpr int ConnectWaitMs = 1000;
    static constexpr int WriteWaitMs = 30000;

    enum class Result {
        Sent,          // connected; the bytes (possibly none) went out
        NoAnswer,      // nobody accepted within the connect wait
        Stranger,      // the server runs as another user: nothing sent
        WriteTimedOut, // connected, but the bytes did not go out in time
    };

    // What a command line's file argument hands over: its absolute, cleaned
    // path (a relative one resolved against workingFolder, a local file URL
    // as its path) in UTF-8; nothing for no argument or an option ("-...").
    static QByteArray payloadFor(const QString& fileArgument, const QString& workingFolder);

    explicit HandOverSender(QString serverName);
    // For tests: shorter waits.
    void setWaits(int connectMs, int writeMs);

    Result send(const QByteArray& payload) const;

private:
    QString m_serverName;
    int m_connectWaitMs = ConnectWaitMs;
    int m_writeWaitMs = WriteWaitMs;
};
