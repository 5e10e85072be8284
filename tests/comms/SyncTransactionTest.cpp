#include "LinkRig.h"
#include "ProbeMessages.h"

#include "comms/messages/Messages.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace KivoComms;
using LinkProbe::ProbeReply;
using LinkProbe::ProbeRequest;
using Step = ScriptedPeer::Step;
using Clock = std::chrono::steady_clock;

namespace {

int64_t msSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Real time: the wait is a Qt event loop and its link check a real timer.
// What a case asserts is bounded by events (which timer or which finish
// ended the wait), never by how long a loaded machine took; the time limits
// only keep a broken wait from hanging, far beyond any link check.
class SyncTransaction : public ::testing::Test
{
protected:
    SyncTransaction()
        : rig(LinkRig::Time::Steady)
    {
    }

    // Keeps the worker busy with a request nobody answers.
    std::shared_ptr<KivoTransaction> occupyWorker()
    {
        auto busy = std::make_shared<KivoTransaction>(std::make_unique<ReadParamsV2>(std::vector<uint32_t>{1}));
        rig.connection->enqueue(busy);
        EXPECT_TRUE(rig.peer->waitForRequests(1, std::chrono::seconds(10)));
        return busy;
    }

    LinkRig rig;
};

// Far beyond the 1 s link check and the 300 ms events of the cases, well
// short of the 30 s request time-out that a missed check would wait for.
constexpr int64_t hangLimitMs = 15000;

} // namespace

TEST_F(SyncTransaction, NothingIsSentWithoutALink)
{
    EXPECT_FALSE(rig.connection->sync_transaction<ProbeRequest>());
    rig.connection->startWorker();
    EXPECT_FALSE(rig.connection->sync_transaction<ProbeRequest>());
    ASSERT_TRUE(rig.connect());
    rig.connection->disconnect();
    // Refused before any wait: an event posted first is still pending after.
    bool loopRan = false;
    QTimer::singleShot(0, [&loopRan]() { loopRan = true; });
    EXPECT_FALSE(rig.connection->sync_transaction<ProbeRequest>(ByteVector{1}));
    EXPECT_FALSE(loopRan) << "refused at once, without a nested event loop";
    QCoreApplication::processEvents();
    EXPECT_TRUE(loopRan);
    EXPECT_EQ(rig.peer->requestCount(), 0u);
}

TEST_F(SyncTransaction, CallerGetsTheReplyOrWhatCameInstead)
{
    ASSERT_TRUE(rig.connect());
    rig.peer->answerNext({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x0C})}});
    rig.peer->answerNext({Step{0, ScriptedPeer::generalStatus(0x31, 1)}});
    rig.peer->answerNext({Step{0, ScriptedPeer::programmingStatus(0x10)}});

    const std::unique_ptr<ProbeReply> expected = rig.connection->sync_transaction<ProbeRequest>(ByteVector{1});
    ASSERT_TRUE(expected);
    EXPECT_TRUE(isReplyOk(expected));
    EXPECT_EQ(expected->payload, (ByteVector{0x0C}));

    const std::unique_ptr<ProbeReply> general = rig.connection->sync_transaction<ProbeRequest>(ByteVector{2});
    ASSERT_TRUE(general);
    EXPECT_FALSE(isReplyOk(general));
    EXPECT_EQ(general->status, RecvType::GeneralStatusInstead);
    ASSERT_TRUE(general->gsr);
    EXPECT_EQ(general->gsr->statusCode, GenericStatusResponse::Failure);

    const std::unique_ptr<ProbeReply> programming = rig.connection->sync_transaction<ProbeRequest>(ByteVector{3});
    ASSERT_TRUE(programming);
    EXPECT_EQ(programming->status, RecvType::ProgrammingStatusInstead);

    ASSERT_EQ(rig.peer->requestCount(), 3u);
    EXPECT_EQ(rig.peer->requests()[2].frame.payload(), (ByteVector{3})) << "one transaction per call, in call order";
}

TEST_F(SyncTransaction, KindThatExpectsTheGeneralStatusGetsItWithItsCode)
{
    ASSERT_TRUE(rig.connect());
    rig.peer->answerNext({Step{0, ScriptedPeer::generalStatus(0x40, 5)}});
    const std::unique_ptr<GenericStatusResponse> reply = rig.connection->sync_transaction<LDStopSession>();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->requestType, 0x40);
    EXPECT_EQ(reply->statusCode, GenericStatusResponse::ChairNotStopped);
}

TEST_F(SyncTransaction, LinkDroppingDuringALongRequestEndsTheWaitBeforeTheRequestTimesOut)
{
    ASSERT_TRUE(rig.connect());
    rig.peer->answerNext({Step{300, {}, true}});
    const Clock::time_point start = Clock::now();
    const std::unique_ptr<ReadParamsReplyV2> reply
        = rig.connection->sync_transaction<ReadParamsV2>(std::vector<uint32_t>{0x01800006});
    EXPECT_FALSE(reply);
    EXPECT_GE(msSince(start), 300);
    EXPECT_LT(msSince(start), hangLimitMs);
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Disconnected);
}

TEST_F(SyncTransaction, LinkGoneWhileQueuedEndsTheWaitAndIsNotSentLater)
{
    ASSERT_TRUE(rig.connect());
    const std::shared_ptr<KivoTransaction> busy = occupyWorker();
    // The queued request never runs: the link's change (or else a link
    // check) ends the wait.
    QTimer::singleShot(300, [this]() { rig.connection->disconnect(); });
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(rig.connection->sync_transaction<ProbeRequest>(ByteVector{9}));
    EXPECT_GE(msSince(start), 300);
    EXPECT_LT(msSince(start), hangLimitMs);

    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    // Connected again once the worker has seen the old link's loss (the
    // request it ran ended with it): what counts here is that the abandoned
    // request is not sent on the new link.
    const Clock::time_point lost = Clock::now();
    while (busy->state() != KivoTransaction::Finished && msSince(lost) < hangLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(busy->state(), KivoTransaction::Finished);
    ASSERT_TRUE(rig.connection->connect({}));
    while (!rig.connection->isConnected() && msSince(lost) < hangLimitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(rig.connection->sync_transaction<ProbeRequest>(ByteVector{8}));
    const std::vector<ScriptedPeer::Request> requests = rig.peer->requests();
    ASSERT_EQ(requests.size(), 2u) << "the abandoned request never went out";
    EXPECT_EQ(requests[1].frame.payload(), (ByteVector{8}));
}

TEST_F(SyncTransaction, WorkerStoppingEndsTheWait)
{
    ASSERT_TRUE(rig.connect());
    occupyWorker();
    // Queued requests stay unfinished at a stop: the stop (or else a link
    // check) ends the wait.
    QTimer::singleShot(300, [this]() { rig.connection->stopWorker(); });
    const Clock::time_point start = Clock::now();
    EXPECT_FALSE(rig.connection->sync_transaction<ProbeRequest>());
    EXPECT_GE(msSince(start), 300);
    EXPECT_LT(msSince(start), hangLimitMs);
    EXPECT_FALSE(rig.connection->isWorkerRunning());
}

TEST_F(SyncTransaction, ReplyThatComesAtOnceEndsTheWaitAtOnce)
{
    // However the finish and the start of the wait fall, the wait ends with
    // the finish, never at a link check (which would not end it at all
    // while the link is up: only the watchdog's disconnect would).
    ASSERT_TRUE(rig.connect());
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    QTimer watchdog;
    watchdog.setSingleShot(true);
    bool watchdogFired = false;
    QObject::connect(&watchdog, &QTimer::timeout, [this, &watchdogFired]() {
        watchdogFired = true;
        rig.connection->disconnect();
    });
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        watchdog.start(int(hangLimitMs));
        EXPECT_TRUE(rig.connection->sync_transaction<ProbeRequest>());
        ASSERT_FALSE(watchdogFired) << "the wait outlived its finish";
    }
    watchdog.stop();
}

TEST_F(SyncTransaction, RequestFromTheWorkersOwnThreadIsRefusedAtOnce)
{
    ASSERT_TRUE(rig.connect());
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    auto outer = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    std::atomic<bool> refused{false};
    outer->setOnFinished([this, &refused](KivoTransaction&) {
        refused.store(!rig.connection->sync_transaction<ProbeRequest>());
    });
    auto done = std::make_shared<ReadyFlag>();
    auto after = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    after->setOnFinished([done](KivoTransaction&) { done->set(); });
    rig.connection->enqueue(outer);
    rig.connection->enqueue(after);
    ASSERT_TRUE(done->wait(std::chrono::seconds(10)));
    EXPECT_TRUE(refused.load());
    EXPECT_EQ(rig.peer->requestCount(), 2u);
}
