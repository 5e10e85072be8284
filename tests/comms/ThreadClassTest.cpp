#include "LinkRig.h"
#include "ProbeMessages.h"

#include "comms/generators/PacketGenerator.h"
#include "comms/link/ThreadClass.h"
#include "comms/messages/Messages.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace KivoComms;
using LinkProbe::ProbeReply;
using LinkProbe::ProbeRequest;
using Step = ScriptedPeer::Step;

namespace {

constexpr uint8_t probeType = 0x31;

ByteVector probeReply(ByteVector payload)
{
    return ScriptedPeer::frame(ProbeReply::Type, std::move(payload));
}

std::shared_ptr<KivoTransaction> probe(ByteVector payload = {0x01})
{
    return std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>(std::move(payload)));
}

class ThreadClassTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(rig.connect()); }

    LinkRig rig;
};

} // namespace

TEST_F(ThreadClassTest, ReplyDecodedIsHandedToTheTransaction)
{
    rig.peer->answerNext({Step{0, probeReply({0x07, 0x08})}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    const std::unique_ptr<ProbeReply> reply = transaction->takeReply<ProbeReply>(0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, (ByteVector{0x07, 0x08}));
    EXPECT_FALSE(transaction->takeReply<ProbeReply>(0)) << "a reply is taken once";
    EXPECT_FALSE(transaction->takeReply<ProbeReply>(1));
    ASSERT_EQ(rig.peer->requestCount(), 1u);
    EXPECT_EQ(rig.peer->requests()[0].frame.type(), probeType);
    EXPECT_EQ(rig.peer->requests()[0].frame.payload(), (ByteVector{0x01}));
}

TEST_F(ThreadClassTest, SilenceIsWrittenThreeTimesThenTheLinkIsDropped)
{
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    ASSERT_EQ(rig.peer->requestCount(), 3u);
    // Each attempt waits time-out (200 ms) + 1000 ms; the peer sees a write
    // within one poll step.
    for (std::size_t i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(rig.msBetweenRequests(i - 1, i), 1200);
        EXPECT_LE(rig.msBetweenRequests(i - 1, i), 1210);
    }
    EXPECT_EQ(transaction->error(), KivoTransaction::LinkLost);
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Disconnected);
    EXPECT_EQ(rig.states(), (std::vector<LinkRig::State>{KivoWheelchairConnection::Connecting,
                                                         KivoWheelchairConnection::Connected,
                                                         KivoWheelchairConnection::Disconnecting,
                                                         KivoWheelchairConnection::Disconnected}));
    EXPECT_EQ(rig.logs.count(QStringLiteral("write_read returned quit flag, disconnecting...")), 1);
}

TEST_F(ThreadClassTest, ReplyInTwoPiecesIsReadOnAndParsedAsOneFrame)
{
    const ByteVector wire = probeReply({0x10, 0x20, 0x30, 0x40});
    const ByteVector head(wire.begin(), wire.begin() + 5);
    const ByteVector tail(wire.begin() + 5, wire.end());
    rig.peer->answerNext({Step{0, head}, Step{600, tail}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    EXPECT_EQ(rig.peer->requestCount(), 1u);
    EXPECT_GE(rig.logs.count(QStringLiteral("incomplete packet, reading more")), 1);
    const std::unique_ptr<ProbeReply> reply = transaction->takeReply<ProbeReply>(0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, (ByteVector{0x10, 0x20, 0x30, 0x40}));
}

TEST_F(ThreadClassTest, HeartbeatReplyInTwoPiecesIsReadOnUpToItsWindow)
{
    // Time-out 20 ms: reading on may go on until 1020 ms after the send.
    const ByteVector wire = ScriptedPeer::frame(HeartbeatReply::Type, ByteVector(16, 0x01));
    rig.peer->answerNext({Step{0, ByteVector(wire.begin(), wire.begin() + 6)},
                          Step{950, ByteVector(wire.begin() + 6, wire.end())}});
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<Heartbeat>());
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.peer->requestCount(), 1u) << "one send: the pieces made one frame";
    const std::unique_ptr<HeartbeatReply> reply = transaction->takeReply<HeartbeatReply>(0);
    ASSERT_TRUE(reply);
    EXPECT_NE(reply->status, RecvType::WrongReplyType);
    EXPECT_FALSE(reply->gsr);
}

TEST_F(ThreadClassTest, ReplyThatNeverCompletesFailsWithoutDroppingTheLink)
{
    // Reading on stops time-out + 1000 ms after the attempt's start; bytes
    // did come, so the chair is not taken as gone.
    const ByteVector wire = probeReply({0x10, 0x20});
    rig.peer->setDefaultAnswer({Step{0, ByteVector(wire.begin(), wire.begin() + 4)}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    ASSERT_EQ(rig.peer->requestCount(), 3u);
    EXPECT_EQ(rig.msBetweenRequests(0, 1), 1200);
    EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Connected);
}

TEST(ThreadClass, ThreeBrokenFramesEndTheRunWithRunFailed)
{
    ByteVector badCrc = probeReply({0x01});
    badCrc[badCrc.size() - 2] ^= 0x01;
    ByteVector badEscape = probeReply({0x01});
    badEscape.insert(badEscape.begin() + 4, {0xF1, 0x00});
    const ByteVector badLength = {0xF0, 0x32, 0x00, 0x05, 0x01, 0x00, 0x00, 0x00, 0x00, 0xF0};
    const struct
    {
        const char* name;
        ByteVector frame;
    } cases[] = {{"bad CRC", badCrc}, {"bad escape", badEscape}, {"length mismatch", badLength}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_TRUE(rig.connect());
        rig.peer->setDefaultAnswer({Step{0, c.frame}});
        auto transaction = probe();
        ASSERT_TRUE(rig.runToEnd(transaction));
        EXPECT_EQ(rig.peer->requestCount(), 3u);
        EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
        EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
        EXPECT_EQ(transaction->replyCount(), 0u) << "the packet is given up";
        EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Connected);
    }
}

TEST_F(ThreadClassTest, CanTimeoutWithinTheWindowIsResentUncountedAfter100ms)
{
    // First send: status 2 after 300 ms, inside the 1000 ms window: resent
    // 100 ms later without counting. Second send: status 2 after 1100 ms,
    // past the window: "CAN timeout", a counted resend. Third: the reply.
    rig.peer->answerNext({Step{300, ScriptedPeer::generalStatus(probeType, 2)}});
    rig.peer->answerNext({Step{1100, ScriptedPeer::generalStatus(probeType, 2)}});
    rig.peer->answerNext({Step{0, probeReply({0x05})}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    ASSERT_EQ(rig.peer->requestCount(), 3u);
    EXPECT_GE(rig.msBetweenRequests(0, 1), 400);
    EXPECT_LE(rig.msBetweenRequests(0, 1), 420);
    EXPECT_EQ(rig.logs.count(QStringLiteral("write_read retry")), 1);
    EXPECT_EQ(rig.logs.count(QStringLiteral("CAN timeout")), 1);
    EXPECT_EQ(rig.logs.count(QStringLiteral("expected reply not received, resending request  1")), 1);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
}

TEST_F(ThreadClassTest, NetworkReinitialisedWithinTheWindowIsResentUncounted)
{
    rig.peer->answerNext({Step{50, ScriptedPeer::generalStatus(probeType, 6)}});
    rig.peer->answerNext({Step{0, probeReply({0x05})}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.peer->requestCount(), 2u);
    EXPECT_EQ(rig.logs.count(QStringLiteral("write_read retry")), 1);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
}

TEST_F(ThreadClassTest, LateCanTimeoutIsTheReplyOfARequestThatExpectsAGeneralStatus)
{
    rig.peer->answerNext({Step{1100, ScriptedPeer::generalStatus(0x40, 2)}});
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<LDStopSession>());
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.peer->requestCount(), 1u);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    const std::unique_ptr<GenericStatusResponse> reply = transaction->takeReply<GenericStatusResponse>(0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->statusCode, GenericStatusResponse::CanBusTimeout);
}

TEST_F(ThreadClassTest, StoreNotReadyThreeTimesEndsWithReplyNotAcceptable)
{
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::programmingStatus(49)}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.peer->requestCount(), 3u);
    EXPECT_EQ(rig.logs.count(QStringLiteral("store not ready")), 3);
    EXPECT_EQ(transaction->error(), KivoTransaction::ReplyNotAcceptable);
    const std::unique_ptr<ProbeReply> reply = transaction->takeReply<ProbeReply>(0);
    ASSERT_TRUE(reply) << "the last reply is kept";
    EXPECT_EQ(reply->status, RecvType::ProgrammingStatusInstead);
}

TEST(ThreadClass, RequestWithoutResendsIsSentOnceWhateverTheReply)
{
    const struct
    {
        const char* name;
        ByteVector reply;
        int error;
    } cases[] = {
        {"store not ready", ScriptedPeer::programmingStatus(49), KivoTransaction::ReplyNotAcceptable},
        {"general status too short", ScriptedPeer::frame(0x17, {0x33}), KivoTransaction::ReplyNotAcceptable},
        {"general status CAN timeout is its reply", ScriptedPeer::generalStatus(0x33, 2), KivoTransaction::NoError},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_TRUE(rig.connect());
        rig.peer->setDefaultAnswer({Step{0, c.reply}});
        auto transaction = std::make_shared<KivoTransaction>(std::make_unique<WriteTime>());
        ASSERT_TRUE(rig.runToEnd(transaction));
        EXPECT_EQ(rig.peer->requestCount(), 1u);
        EXPECT_EQ(transaction->error(), c.error);
    }
}

TEST(ThreadClass, ReplyAskingForARetryIsResentUpToThreeSends)
{
    const struct
    {
        const char* name;
        std::vector<uint8_t> firstBytes;
        std::size_t sends;
        int retryLines;
    } cases[] = {
        {"ready at once", {0x00}, 1, 0},
        {"not ready once", {49, 0x00}, 2, 1},
        {"never ready: the third reply stands", {49, 49, 49, 49}, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_TRUE(rig.connect());
        for (uint8_t first : c.firstBytes)
            rig.peer->answerNext({Step{0, probeReply({first, 0xAA})}});
        auto transaction = probe();
        ASSERT_TRUE(rig.runToEnd(transaction));
        EXPECT_EQ(rig.peer->requestCount(), c.sends);
        EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
        EXPECT_EQ(rig.logs.count(QStringLiteral("reply indicates retry required, resending request")), c.retryLines);
    }
}

TEST_F(ThreadClassTest, DecoderGivingNoReplyEndsTheRunWithRunFailed)
{
    rig.peer->answerNext({Step{0, probeReply({0xEE})}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.peer->requestCount(), 1u);
    EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
}

TEST_F(ThreadClassTest, RequestWithTimeoutZeroIsWrittenOnceAndTheNextFollows)
{
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<FUGTimeStamp>());
    transaction->addPacket(std::make_unique<ProbeRequest>(ByteVector{0x02}));
    rig.peer->answerNext({});
    rig.peer->answerNext({Step{0, probeReply({0x03})}});
    ASSERT_TRUE(rig.runToEnd(transaction));
    ASSERT_EQ(rig.peer->requestCount(), 2u);
    EXPECT_EQ(rig.peer->requests()[0].frame.type(), FUGTimeStamp::Type);
    EXPECT_EQ(rig.peer->requests()[1].frame.type(), probeType);
    EXPECT_LE(rig.msBetweenRequests(0, 1), 10);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    EXPECT_EQ(transaction->replyCount(), 2u);
}

TEST(ThreadClass, ReplyOfAnotherTypeIsNotTakenAsTheAnswer)
{
    const ByteVector stale = ScriptedPeer::frame(0x11, {0x99});
    const struct
    {
        const char* name;
        ScriptedPeer::Answer answer;
    } cases[] = {
        {"apart", {Step{0, stale}, Step{50, probeReply({0x04})}}},
        {"in one read", {Step{0, [&] {
                                   ByteVector both = stale;
                                   const ByteVector reply = probeReply({0x04});
                                   both.insert(both.end(), reply.begin(), reply.end());
                                   return both;
                               }()}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LinkRig rig;
        ASSERT_TRUE(rig.connect());
        rig.peer->answerNext(c.answer);
        auto transaction = probe();
        ASSERT_TRUE(rig.runToEnd(transaction));
        EXPECT_EQ(rig.peer->requestCount(), 1u);
        EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
        const std::unique_ptr<ProbeReply> reply = transaction->takeReply<ProbeReply>(0);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->payload, (ByteVector{0x04}));
        EXPECT_EQ(rig.logs.count(QStringLiteral("skipping a reply of type 11")), 1);
    }
}

TEST_F(ThreadClassTest, OnlyRepliesOfAnotherTypeEndWithWrongReplyTypeAfterThreeAttempts)
{
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(0x11, {0x99})}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.peer->requestCount(), 3u);
    EXPECT_EQ(transaction->error(), KivoTransaction::ReplyNotAcceptable);
    const std::unique_ptr<ProbeReply> reply = transaction->takeReply<ProbeReply>(0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, RecvType::WrongReplyType);
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Connected);
}

TEST_F(ThreadClassTest, StaleBytesWaitingBeforeTheRequestAreDropped)
{
    rig.peer->sendNow(probeReply({0x0A}));
    rig.peer->answerNext({Step{0, probeReply({0x0B})}});
    auto transaction = probe();
    ASSERT_TRUE(rig.runToEnd(transaction));
    const std::unique_ptr<ProbeReply> reply = transaction->takeReply<ProbeReply>(0);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payload, (ByteVector{0x0B}));
    EXPECT_EQ(rig.logs.count(QStringLiteral("bytes left in socket F0 32 00 01 0A")), 1);
}

TEST_F(ThreadClassTest, LinkDroppedDuringALongReadEndsTheRunWithinAPollStep)
{
    rig.peer->answerNext({Step{300, {}, true}});
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<ReadParamsV2>(std::vector<uint32_t>{1}));
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(transaction->error(), KivoTransaction::LinkLost);
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Disconnected);
    const int64_t endedAt = rig.clock->msSinceStart(rig.clock->now());
    const int64_t sentAt = rig.clock->msSinceStart(rig.peer->requests()[0].at);
    EXPECT_LE(endedAt - sentAt, 300 + 2 * 10);
}

TEST_F(ThreadClassTest, CertificateBytesNeverReachTheLog)
{
    ByteVector payload(114, 0xAB);
    rig.peer->answerNext({Step{0, ScriptedPeer::frame(0x35, payload)}});
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<ReadAccessCertificate>());
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(rig.logs.count(QStringLiteral("received: [F0|35|00 72|<114 payload bytes masked>]")), 1)
        << rig.logs.joined().toStdString();
    EXPECT_FALSE(rig.logs.joined().contains(QStringLiteral("AB AB")));
}

TEST_F(ThreadClassTest, ThrowingCallbacksFailTheirRunAndTheWorkerGoesOn)
{
    rig.peer->setDefaultAnswer({Step{0, probeReply({0x01})}});

    auto throwingHandler = probe();
    throwingHandler->setReplyHandler([](const Packet&, int) -> bool { throw std::runtime_error("handler"); });
    ASSERT_TRUE(rig.runToEnd(throwingHandler));
    EXPECT_EQ(throwingHandler->error(), KivoTransaction::RunFailed);

    auto throwingCallback = probe();
    std::atomic<bool> called{false};
    throwingCallback->setOnFinished([&called](KivoTransaction&) {
        called.store(true);
        throw std::logic_error("callback");
    });
    rig.connection->enqueue(throwingCallback);

    auto after = probe();
    ASSERT_TRUE(rig.runToEnd(after));
    EXPECT_TRUE(called.load());
    EXPECT_EQ(throwingCallback->state(), KivoTransaction::Finished);
    EXPECT_EQ(throwingCallback->error(), KivoTransaction::NoError) << "its outcome stands";
    EXPECT_EQ(after->error(), KivoTransaction::NoError);
    EXPECT_GE(rig.logs.count(QStringLiteral("handler")), 1);
    EXPECT_GE(rig.logs.count(QStringLiteral("the finished callback threw: callback")), 1);
}

namespace {

// Sends probes carrying 1, 2, 3 and checks each reply echoes its request.
class EchoGenerator : public PacketGenerator
{
public:
    bool doNextPacket() override
    {
        if (m_sent > 0) {
            const std::unique_ptr<ProbeReply> reply = takeLastReply<ProbeReply>();
            if (!reply || reply->payload != ByteVector{m_sent}) {
                fail(KivoTransaction::ReadGaveUp);
                return false;
            }
        }
        if (m_sent == 3)
            return true;
        ++m_sent;
        return addRequest(std::make_unique<ProbeRequest>(ByteVector{m_sent}));
    }
    int progress() const override { return m_sent * 100 / 3; }

private:
    uint8_t m_sent = 0;
};

class ThrowingGenerator : public PacketGenerator
{
public:
    bool doNextPacket() override { throw std::runtime_error("generator"); }
};

} // namespace

TEST_F(ThreadClassTest, GeneratorIsAskedAfterEveryReplyUntilItAddsNothing)
{
    rig.peer->answerNext({Step{0, probeReply({1})}});
    rig.peer->answerNext({Step{0, probeReply({2})}});
    rig.peer->answerNext({Step{0, probeReply({3})}});
    auto transaction = std::make_shared<KivoTransaction>();
    ASSERT_TRUE(transaction->setGenerator(std::make_unique<EchoGenerator>()));
    std::vector<int> progress;
    transaction->setReplyHandler([&progress](const Packet&, int value) {
        progress.push_back(value);
        return false;
    });
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    EXPECT_EQ(progress, (std::vector<int>{33, 66, 100}));
    EXPECT_EQ(rig.peer->requestCount(), 3u);
    EXPECT_TRUE(transaction->takeGenerator());
}

TEST_F(ThreadClassTest, GeneratorCodeSurvivesTheEndOfTheRun)
{
    rig.peer->answerNext({Step{0, probeReply({9})}}); // not the echo of 1
    auto transaction = std::make_shared<KivoTransaction>();
    ASSERT_TRUE(transaction->setGenerator(std::make_unique<EchoGenerator>()));
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(transaction->error(), KivoTransaction::ReadGaveUp);
    EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
}

TEST_F(ThreadClassTest, ThrowingGeneratorFailsItsRun)
{
    auto transaction = std::make_shared<KivoTransaction>();
    ASSERT_TRUE(transaction->setGenerator(std::make_unique<ThrowingGenerator>()));
    ASSERT_TRUE(rig.runToEnd(transaction));
    EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
    EXPECT_EQ(rig.peer->requestCount(), 0u);
    EXPECT_EQ(rig.logs.count(QStringLiteral("the run failed on an exception: generator")), 1);
}
