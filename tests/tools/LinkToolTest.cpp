/*
 * Runs the tool's link command against a small chair that a thread of the test plays on a Unix
 * socket. The reply is first encoded by the tool's own frame command, then sent back when a
 * request frame has arrived, and the test compares what the tool prints about it. The socket must
 * be listening before the tool starts, which ready() confirms.
 */
#include "ToolRunner.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A chair behind a Unix socket that answers the first frame it gets with
// fixed bytes and then waits for the tool to hang up (at most 20 s).
class AnsweringChair
{
public:
    AnsweringChair(const std::string& path, QByteArray reply)
    {
        m_server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts out zeroed and at most size minus one bytes are copied, so the path
        // keeps its closing null.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        // Done before the thread starts: a client can connect from here on and waits in the queue
        // until accept. The thread reads m_ready but does not change it, so no lock is needed.
        m_ready = m_server >= 0 && ::bind(m_server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0
            && ::listen(m_server, 1) == 0;
        m_thread = std::thread([this, reply]() { serve(reply); });
    }
    ~AnsweringChair()
    {
        // The thread polls and accepts on m_server, so it has to end before the socket is closed.
        // A thread that is still running when its object is destroyed would end the program.
        m_thread.join();
        ::close(m_server);
    }
    bool ready() const { return m_ready; }

private:
    bool waitReadable(int socket)
    {
        pollfd entry{socket, POLLIN, 0};
        // A hang-up also counts as readable; the read that follows then returns 0 and ends the
        // loop. A timeout or an error gives false.
        return ::poll(&entry, 1, 20000) == 1;
    }

    void serve(const QByteArray& reply)
    {
        // If the socket could not be set up the thread ends at once, so the destructor does not
        // have to wait.
        if (!m_ready || !waitReadable(m_server))
            return;
        const int link = ::accept(m_server, nullptr, nullptr);
        char buffer[256];
        QByteArray received;
        while (waitReadable(link)) {
            const ssize_t count = ::read(link, buffer, sizeof(buffer));
            if (count <= 0)
                break;
            received.append(buffer, int(count));
            // A stream may deliver a frame in pieces, so bytes are gathered until the closing F0.
            // The opening F0 alone ends the same way, hence the size check. An F0 within the frame
            // is sent escaped and cannot be taken for the end.
            if (reply.size() > 0 && received.size() > 1 && received.endsWith('\xF0')) {
                if (::write(link, reply.constData(), std::size_t(reply.size())) < 0)
                    break;
                received.clear();
            }
        }
        ::close(link);
    }

    int m_server = -1;
    bool m_ready = false;
    std::thread m_thread;
};

// fromHex skips the spaces between the bytes. If encoding fails the result is empty, and the chair
// then sends no answer.
QByteArray wireBytes(const QStringList& encodeArgs)
{
    const ToolResult frame = runKivoTool(QStringList{"frame", "encode"} + encodeArgs);
    return QByteArray::fromHex(frame.lines().value(0).toLatin1());
}

} // namespace

TEST(LinkTool, RequestPrintsTheReplyTheChairSent)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("chair.sock");
    // The second payload byte, 05, is what the tool prints as status code 5.
    AnsweringChair chair(path.toStdString(), wireBytes({"17", "40 05"}));
    ASSERT_TRUE(chair.ready());
    const ToolResult r = runKivoTool({"link", "request", "--socket", path, "LDStopSession"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"reply: GenericStatusResponse", "decode status: 0", "status code: 5"}));
}

TEST(LinkTool, StatusReplyInsteadOfTheExpectedOneIsShown)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("chair.sock");
    // Heartbeat expects its own kind of reply, so a frame of type 17 gives decode status 1 and the
    // code 1 from the second byte. The tool still counts this as an answer and exits with 0.
    AnsweringChair chair(path.toStdString(), wireBytes({"17", "10 01"}));
    ASSERT_TRUE(chair.ready());
    const ToolResult r = runKivoTool({"link", "request", "--socket", path, "Heartbeat"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.lines(), (QStringList{"reply: HeartbeatReply", "decode status: 1", "status reply instead, code: 1"}));
}

TEST(LinkTool, UnreachableSocketFails)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("nobody.sock");
    const ToolResult r = runKivoTool({"link", "request", "--socket", path, "Heartbeat"});
    expectFailure(r, "cannot connect to " + path);
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
}

TEST(LinkTool, BadArgumentsAreOneLineUsageErrors)
{
    const struct
    {
        QStringList args;
        QString message;
    } cases[] = {
        {{"link"}, "form"},
        {{"link", "explode"}, "unknown link form"},
        {{"link", "request", "Heartbeat"}, "missing --socket"},
        {{"link", "request", "--socket"}, "socket path"},
        {{"link", "request", "--socket", "/tmp/x.sock"}, "missing request kind"},
        {{"link", "request", "--socket", "/tmp/x.sock", "WriteParams"}, "unknown request kind: WriteParams"},
        {{"link", "request", "--socket", "/tmp/x.sock", "Heartbeat", "more"}, "unexpected argument: more"},
    };
    // No case gets as far as connecting: the command line is refused first, so no chair is set up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        expectUsageError(runKivoTool(c.args), c.message);
    }
}
