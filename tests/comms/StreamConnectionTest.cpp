#include "LinkRig.h"
#include "ProbeMessages.h"

#include "comms/messages/Messages.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace KivoComms;
using LinkProbe::ProbeReply;
using Step = ScriptedPeer::Step;
using Clock = std::chrono::steady_clock;

namespace {

const ByteVector request = ScriptedPeer::frame(0x31, {0x01});

int64_t msBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

} // namespace

TEST(StreamConnection, TimeoutZeroWritesTheRequestAndReadsNothing)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->sendNow(ScriptedPeer::frame(ProbeReply::Type, {0x0A}));
    rig.peer->answerNext({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x0B})}});
    bool quit = true;
    const LinkClock::TimePoint start = rig.clock->now();
    EXPECT_TRUE(rig.connection->write_read(request, 0, quit).empty()) << "even with a reply waiting";
    EXPECT_FALSE(quit);
    EXPECT_EQ(rig.clock->now(), start) << "no poll step";
    EXPECT_EQ(rig.logs.count(QStringLiteral("bytes left in socket F0 32 00 01 0A")), 1);
    rig.clock->advance(std::chrono::milliseconds(10));
    EXPECT_EQ(rig.peer->requestCount(), 1u);

    // The answer now waits in the socket: the next write finds it stale.
    EXPECT_TRUE(rig.connection->write_read(request, 0, quit).empty());
    EXPECT_EQ(rig.logs.count(QStringLiteral("bytes left in socket F0 32 00 01 0B")), 1);
}

TEST(StreamConnection, ReplyIsSeenWithinOnePollStepOfItsArrival)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    const ByteVector reply = ScriptedPeer::frame(ProbeReply::Type, {0x0B});
    rig.peer->answerNext({Step{35, reply}});
    bool quit = true;
    const LinkClock::TimePoint start = rig.clock->now();
    EXPECT_EQ(rig.connection->write_read(request, 200, quit), reply);
    EXPECT_FALSE(quit);
    // Arrival at the first step (10 ms), the reply 35 ms later: seen at 50.
    EXPECT_EQ(rig.clock->msSinceStart(rig.clock->now()) - rig.clock->msSinceStart(start), 50);
}

TEST(StreamConnection, NothingWithinTheTimeoutGivesNoBytes)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    bool quit = true;
    const LinkClock::TimePoint start = rig.clock->now();
    EXPECT_TRUE(rig.connection->write_read(request, 200, quit).empty());
    EXPECT_FALSE(quit);
    EXPECT_EQ(rig.clock->msSinceStart(rig.clock->now()) - rig.clock->msSinceStart(start), 200);
}

TEST(StreamConnection, PeerClosingTheStreamIsReportedAsQuit)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->dropLinkAfter(0);
    rig.clock->advance(std::chrono::milliseconds(1));
    bool quit = false;
    EXPECT_TRUE(rig.connection->write_read(request, 200, quit).empty());
    EXPECT_TRUE(quit);
    EXPECT_FALSE(rig.connection->isConnected());
}

TEST(StreamConnection, StaleCertificateBytesAreMaskedInTheDump)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    const ByteVector certificate = ScriptedPeer::frame(0x35, ByteVector(114, 0xAB));
    rig.peer->sendNow(certificate);
    const ByteVector reply = ScriptedPeer::frame(ProbeReply::Type, {0x01});
    rig.peer->answerNext({Step{0, reply}});
    bool quit = true;
    EXPECT_EQ(rig.connection->write_read(request, 200, quit), reply);
    const QString masked = QStringLiteral("bytes left in socket F0 35 <%1 bytes masked> F0").arg(certificate.size() - 3);
    EXPECT_EQ(rig.logs.count(masked), 1)
        << rig.logs.joined().toStdString();
    EXPECT_FALSE(rig.logs.joined().contains(QStringLiteral("AB")));
}

TEST(StreamConnection, QuitDuringATransferEndsItWithinOnePollStep)
{
    LinkRig rig(LinkRig::Time::Steady);
    ASSERT_TRUE(rig.connect());
    std::atomic<int64_t> quitAt{0};
    const Clock::time_point start = Clock::now();
    std::thread quitter([&]() {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        quitAt.store(msBetween(start, Clock::now()));
        rig.connection->setQuit(true);
    });
    bool quit = false;
    EXPECT_TRUE(rig.connection->write_read(request, 30000, quit).empty());
    const int64_t returnedAt = msBetween(start, Clock::now());
    quitter.join();
    EXPECT_TRUE(quit);
    EXPECT_LE(returnedAt - quitAt.load(), 10 + 40);
}

TEST(StreamConnection, StopWorkerDuringALongReadReturnsWithinOnePollStep)
{
    LinkRig rig(LinkRig::Time::Steady);
    ASSERT_TRUE(rig.connect());
    auto silent = std::make_shared<KivoTransaction>(std::make_unique<ReadParamsV2>(std::vector<uint32_t>{1}));
    rig.connection->enqueue(silent);
    ASSERT_TRUE(rig.peer->waitForRequests(1, std::chrono::seconds(10)));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const Clock::time_point start = Clock::now();
    rig.connection->stopWorker();
    EXPECT_LE(msBetween(start, Clock::now()), 10 + 40);
    EXPECT_EQ(silent->error(), KivoTransaction::LinkLost);
}

TEST(StreamConnection, UnixSocketConnectorReachesAListeningSocket)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("chair.sock")).toStdString();
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(server, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(server, 1), 0);

    const int client = StreamConnection::unixSocketConnector(path)();
    EXPECT_GE(client, 0);
    const int accepted = ::accept(server, nullptr, nullptr);
    EXPECT_GE(accepted, 0);
    ::close(accepted);
    ::close(client);
    ::close(server);

    EXPECT_EQ(StreamConnection::unixSocketConnector(path + ".missing")(), -1);
    EXPECT_EQ(StreamConnection::unixSocketConnector(std::string(200, 'x'))(), -1) << "too long for a socket path";
    EXPECT_EQ(StreamConnection::unixSocketConnector("")(), -1);
}
