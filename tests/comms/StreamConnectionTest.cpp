/*
 * Drives write_read and the worker of a StreamConnection against a ScriptedPeer and checks what
 * comes back, when, and what is logged. Most tests use a virtual clock: the waits of a transfer
 * move it, each move lets the peer read and answer, and times can therefore be compared exactly.
 * One test runs on real time with a clock that counts how its waits ended. The last one opens a
 * real Unix socket instead of using the rig.
 */
#include "LinkRig.h"
#include "ProbeMessages.h"

#include "comms/messages/Messages.h"

#include "KivoCommon/ReadyFlag.h"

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

// Real time, but a poll step only ends when the socket signals (or after a
// bound no reply takes): how each wait ended is recorded, so a transfer that
// would have waited for a step to run out shows without timing anything.
class MediumWaitClock : public LinkClock
{
public:
    TimePoint now() const override { return steady()->now(); }
    // A plain sleep can only end by running out, so it counts against the transfer.
    void sleepFor(std::chrono::milliseconds duration) override
    {
        ++stepsRunOut;
        steady()->sleepFor(duration);
    }
    // Not counted, since this wait is on a condition variable and not on the socket.
    void waitFor(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                 std::chrono::milliseconds duration) override
    {
        steady()->waitFor(condition, lock, duration);
    }
    // The requested step is ignored and 20 seconds are used instead, so a wait that misses its
    // signal ends up in stepsRunOut and cannot pass as a short poll.
    bool waitForMedium(std::chrono::microseconds, const std::function<void()>&,
                       const std::function<bool(std::chrono::microseconds)>& mediumWait) override
    {
        const bool signalled = mediumWait(std::chrono::seconds(20));
        // The conditional selects one of the two counters itself, and that counter is incremented.
        ++(signalled ? mediumWakes : stepsRunOut);
        return signalled;
    }

    std::atomic<int> mediumWakes{0};
    std::atomic<int> stepsRunOut{0};
};

} // namespace

TEST(StreamConnection, TimeoutZeroWritesTheRequestAndReadsNothing)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    // These bytes are in the socket before the request is written, so they cannot be its answer;
    // they must be logged and dropped, not returned.
    rig.peer->sendNow(ScriptedPeer::frame(ProbeReply::Type, {0x0A}));
    rig.peer->answerNext({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x0B})}});
    // Starts as true so that the check below proves write_read sets it.
    bool quit = true;
    const LinkClock::TimePoint start = rig.clock->now();
    EXPECT_TRUE(rig.connection->write_read(request, 0, quit).empty()) << "even with a reply waiting";
    EXPECT_FALSE(quit);
    EXPECT_EQ(rig.clock->now(), start) << "no poll step";
    EXPECT_EQ(rig.logs.count(QStringLiteral("bytes left in socket F0 32 00 01 0A")), 1);
    // With a timeout of 0 the transfer never moved the clock, so the peer gets to read the request
    // and send its answer only here.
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
    // Due 45 ms after the start, but the peer acts only when the clock moves, and the clock moves
    // in steps of 10.
    rig.peer->answerNext({Step{35, reply}});
    bool quit = true;
    const LinkClock::TimePoint start = rig.clock->now();
    EXPECT_EQ(rig.connection->write_read(request, 200, quit), reply);
    EXPECT_FALSE(quit);
    // Arrival at the first step (10 ms), the reply 35 ms later: seen at 50.
    EXPECT_EQ(rig.clock->msSinceStart(rig.clock->now()) - rig.clock->msSinceStart(start), 50);
}

TEST(StreamConnection, ReplyAndRoomToWriteEndTheWaitAsTheyCome)
{
    LinkRig rig(LinkRig::Time::Steady);
    auto clock = std::make_shared<MediumWaitClock>();
    // Replaces the rig's clock before connecting, so the whole transfer is counted.
    rig.connection->setClock(clock);
    ASSERT_TRUE(rig.connect());
    // More than the socket holds, so the write waits for the peer to read;
    // the reply comes a moment after the last frame.
    ByteVector large;
    // 40 frames of 30000 payload bytes make 1.2 million bytes in a single write.
    for (int i = 0; i < 40; ++i) {
        const ByteVector frame = ScriptedPeer::frame(0x31, ByteVector(30000, uint8_t(i)));
        large.insert(large.end(), frame.begin(), frame.end());
    }
    const ByteVector reply = ScriptedPeer::frame(ProbeReply::Type, {0x0B});
    // Each frame takes one answer from the script, so 39 silent ones tie the reply to the last
    // frame. A reply after an earlier frame could arrive while the write is still going on.
    rig.peer->answerNext(39, {});
    rig.peer->answerNext({Step{30, reply}});
    bool quit = true;
    EXPECT_EQ(rig.connection->write_read(large, 5000, quit), reply);
    EXPECT_FALSE(quit);
    EXPECT_EQ(rig.peer->requestCount(), 40u);
    EXPECT_GE(clock->mediumWakes.load(), 1) << "the transfer waited on the socket";
    EXPECT_EQ(clock->stepsRunOut.load(), 0) << "no wait lasted until its step ran out";
}

TEST(StreamConnection, NothingWithinTheTimeoutGivesNoBytes)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    bool quit = true;
    const LinkClock::TimePoint start = rig.clock->now();
    EXPECT_TRUE(rig.connection->write_read(request, 200, quit).empty());
    EXPECT_FALSE(quit);
    // The wait ends exactly at the timeout, with no further step added.
    EXPECT_EQ(rig.clock->msSinceStart(rig.clock->now()) - rig.clock->msSinceStart(start), 200);
}

TEST(StreamConnection, PeerClosingTheStreamIsReportedAsQuit)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->dropLinkAfter(0);
    // The drop is only queued until the clock moves and the peer pumps.
    rig.clock->advance(std::chrono::milliseconds(1));
    bool quit = false;
    EXPECT_TRUE(rig.connection->write_read(request, 200, quit).empty());
    EXPECT_TRUE(quit);
    // Finding the stream closed also ends the connection, not just this transfer.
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
    // Three bytes stay readable: the leading F0, the type 35 and the final F0. All the others,
    // including the length, are masked, hence the size minus 3.
    const QString masked = QStringLiteral("bytes left in socket F0 35 <%1 bytes masked> F0").arg(certificate.size() - 3);
    EXPECT_EQ(rig.logs.count(masked), 1)
        << rig.logs.joined().toStdString();
    // The payload is AB throughout, so a single unmasked byte anywhere in the log would show.
    EXPECT_FALSE(rig.logs.joined().contains(QStringLiteral("AB")));
}

TEST(StreamConnection, QuitDuringATransferEndsItWithinOnePollStep)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    // Set 100 ms into the transfer, between two of its steps, as another
    // thread would.
    const int64_t startMs = rig.clock->msSinceStart(rig.clock->now());
    // -1 means not yet set, which also makes the listener act only once.
    std::atomic<int64_t> quitAt{-1};
    // The transfer's own waits move the clock, so this runs in the middle of write_read.
    const int key = rig.clock->addListener([&]() {
        const int64_t now = rig.clock->msSinceStart(rig.clock->now());
        if (quitAt.load() < 0 && now - startMs >= 100) {
            quitAt.store(now);
            rig.connection->setQuit(true);
        }
    });
    bool quit = false;
    EXPECT_TRUE(rig.connection->write_read(request, 30000, quit).empty());
    const int64_t returnedAt = rig.clock->msSinceStart(rig.clock->now());
    // The listener refers to locals of this test and has to go before they do.
    rig.clock->removeListener(key);
    EXPECT_TRUE(quit);
    ASSERT_GE(quitAt.load(), 0);
    // Both times are virtual, so the bound of one 10 ms step does not depend on the machine's
    // speed.
    EXPECT_LE(returnedAt - quitAt.load(), 10);
}

TEST(StreamConnection, StopWorkerDuringALongReadReturnsWithinOnePollStep)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    // 50 ms into the read the worker's clock stands still until stopWorker
    // has asked the exchange to quit; the read then has one step to end.
    auto held = std::make_shared<ReadyFlag>();
    std::atomic<int64_t> stopAt{-1};
    const int key = rig.clock->addListener([&]() {
        // Acts once, and only for clock moves made by the worker, because blocking the test's own
        // thread here would keep it from reaching stopWorker.
        if (held->isSet() || !rig.connection->isWorkerThread())
            return;
        const std::vector<ScriptedPeer::Request> requests = rig.peer->requests();
        // The 50 ms are counted from the request's arrival at the peer, so the read is under way
        // by then.
        if (requests.empty() || rig.clock->now() - requests.front().at < std::chrono::milliseconds(50))
            return;
        // Has to come before the loop: the test thread waits for this flag before it calls
        // stopWorker, and the loop waits for the quit that follows from that call.
        held->set();
        // Bounded by the event; the limit only keeps a broken stop from hanging.
        const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
        while (!rig.connection->isQuitSet() && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        stopAt.store(rig.clock->msSinceStart(rig.clock->now()));
    });
    // No answer is scripted for this request, so the peer stays silent and only the stop can end
    // the read early.
    auto silent = std::make_shared<KivoTransaction>(std::make_unique<ReadParamsV2>(std::vector<uint32_t>{1}));
    std::atomic<int64_t> finishedAt{-1};
    silent->setOnFinished([&](KivoTransaction&) { finishedAt.store(rig.clock->msSinceStart(rig.clock->now())); });
    rig.connection->enqueue(silent);
    ASSERT_TRUE(held->wait(std::chrono::seconds(20)));
    rig.connection->stopWorker();
    rig.clock->removeListener(key);
    // A transaction cut off by the stop finishes with an error and still runs its callback, which
    // fills finishedAt.
    EXPECT_EQ(silent->error(), KivoTransaction::LinkLost);
    ASSERT_GE(stopAt.load(), 0);
    ASSERT_GE(finishedAt.load(), 0);
    EXPECT_LE(finishedAt.load() - stopAt.load(), 10);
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
    // Copies at most one byte less than the field holds; the address was zeroed, so the path stays
    // terminated.
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // Once the socket listens, a connect completes as soon as it is queued, so one thread can
    // connect first and accept afterwards.
    ASSERT_EQ(::listen(server, 1), 0);

    // The factory only returns a connector; the second pair of parentheses runs it and gives a
    // descriptor, or -1 on failure.
    const int client = StreamConnection::unixSocketConnector(path)();
    EXPECT_GE(client, 0);
    const int accepted = ::accept(server, nullptr, nullptr);
    EXPECT_GE(accepted, 0);
    ::close(accepted);
    ::close(client);
    ::close(server);

    EXPECT_EQ(StreamConnection::unixSocketConnector(path + ".missing")(), -1);
    // 200 characters do not fit in sun_path, and the connector must fail rather than try a
    // shortened path.
    EXPECT_EQ(StreamConnection::unixSocketConnector(std::string(200, 'x'))(), -1) << "too long for a socket path";
    EXPECT_EQ(StreamConnection::unixSocketConnector("")(), -1);
}
