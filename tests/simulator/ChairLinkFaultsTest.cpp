// The link's worker against the simulated chair's scripted faults: each one
// ends as the worker's rules say (resends, time-outs, error codes), on
// virtual time.
#include "ChairRig.h"

#include "comms/messages/Messages.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using KivoChairSim::ChairFault;
using State = KivoWheelchairConnection::State;

namespace {

struct Outcome
{
    int error = -1;
    std::size_t sends = 0;
    int64_t elapsedMs = 0;
    int32_t decodeStatus = -1;
};

template <typename Kind>
Outcome run(ChairRig& rig, std::unique_ptr<Kind> request = std::make_unique<Kind>())
{
    const std::size_t before = rig.chair->requestCount(Kind::Type);
    const int64_t start = rig.nowMs();
    auto transaction = std::make_shared<KivoTransaction>(std::move(request));
    Outcome outcome;
    if (!rig.runToEnd(transaction))
        return outcome;
    outcome.error = transaction->error();
    outcome.sends = rig.chair->requestCount(Kind::Type) - before;
    outcome.elapsedMs = rig.nowMs() - start;
    if (const auto reply = transaction->template takeReply<typename Kind::Reply>(0))
        outcome.decodeStatus = reply->status;
    return outcome;
}

constexpr int Always = 1000;

} // namespace

TEST(ChairLinkFaults, SilenceIsSentThreeTimesThenTheLinkIsLost)
{
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    rig.chair->addFault(ChairFault::silence(Heartbeat::Type).times(Always));
    const Outcome outcome = run<Heartbeat>(rig);
    EXPECT_EQ(outcome.error, KivoTransaction::LinkLost);
    EXPECT_EQ(outcome.sends, 3u);
    // Three attempts of time-out + 1000 ms each.
    EXPECT_GE(outcome.elapsedMs, 3 * 1020);
    EXPECT_LE(outcome.elapsedMs, 3 * 1020 + 100);
    EXPECT_NE(rig.connection->state(), State::Connected);
}

TEST(ChairLinkFaults, BrokenAndMislabelledFramesEndAsTheWorkerRules)
{
    const struct
    {
        const char* name;
        ChairFault fault;
        int error;
        std::size_t sends;
    } cases[] = {
        {"reply in two pieces", ChairFault::split(Heartbeat::Type, 300), KivoTransaction::NoError, 1},
        {"bad CRC each time", ChairFault::corruptCrc(Heartbeat::Type).times(Always), KivoTransaction::RunFailed, 3},
        {"bad escape each time", ChairFault::corruptEscape(Heartbeat::Type).times(Always), KivoTransaction::RunFailed,
         3},
        {"bad CRC once", ChairFault::corruptCrc(Heartbeat::Type), KivoTransaction::NoError, 2},
        // Another type is skipped as a stale reply: the attempt runs out and is repeated.
        {"a reply of another type once", ChairFault::wrongType(Heartbeat::Type, 0x02), KivoTransaction::NoError, 2},
        {"a reply of another type each time", ChairFault::wrongType(Heartbeat::Type, 0x02).times(Always),
         KivoTransaction::ReplyNotAcceptable, 3},
        {"length 0xFFFF", ChairFault::lengthFFFF(Heartbeat::Type), KivoTransaction::NoError, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(c.fault);
        const Outcome outcome = run<Heartbeat>(rig);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.sends, c.sends);
        EXPECT_EQ(rig.connection->state(), State::Connected);
    }
}

TEST(ChairLinkFaults, CanTimeoutsEarlyAreResentFreelyAndLateCountAsAttempts)
{
    const struct
    {
        const char* name;
        ChairFault fault;
        int error;
        std::size_t sends;
        int64_t atLeastMs;
    } cases[] = {
        // Code 2 within 1000 ms: one uncounted resend 100 ms later, which is answered.
        {"code 2 at 300 ms", ChairFault::generalStatus(ReadTime::Type, 2).after(300), KivoTransaction::NoError, 2, 400},
        {"code 6 at 300 ms", ChairFault::generalStatus(ReadTime::Type, 6).after(300), KivoTransaction::NoError, 2, 400},
        // After the window: "CAN timeout", counted; three of them use the attempts up.
        {"code 2 at 1100 ms, three times", ChairFault::generalStatus(ReadTime::Type, 2).after(1100).times(3),
         KivoTransaction::ReplyNotAcceptable, 3, 3300},
        {"code 2 at 1100 ms, once", ChairFault::generalStatus(ReadTime::Type, 2).after(1100), KivoTransaction::NoError,
         2, 1100},
        // Code 6 after the window is the reply.
        {"code 6 at 1100 ms", ChairFault::generalStatus(ReadTime::Type, 6).after(1100),
         KivoTransaction::ReplyNotAcceptable, 1, 1100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(c.fault);
        const Outcome outcome = run<ReadTime>(rig);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.sends, c.sends);
        EXPECT_GE(outcome.elapsedMs, c.atLeastMs);
    }
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    rig.chair->addFault(ChairFault::generalStatus(ReadTime::Type, 2).after(1100));
    run<ReadTime>(rig);
    EXPECT_EQ(rig.logs.count(QStringLiteral("CAN timeout")), 1);
}

TEST(ChairLinkFaults, StoreNotReadyIsResentUpToThreeSends)
{
    for (int times : {2, 3}) {
        SCOPED_TRACE(times);
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(ChairFault::programmingStatus(ReadTime::Type, 49).times(times));
        const Outcome outcome = run<ReadTime>(rig);
        EXPECT_EQ(outcome.sends, 3u);
        EXPECT_EQ(outcome.error, times == 3 ? KivoTransaction::ReplyNotAcceptable : KivoTransaction::NoError);
        EXPECT_EQ(rig.logs.count(QStringLiteral("store not ready")), times);
    }
    // A request that is never resent takes the first one as its answer.
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    rig.chair->addFault(ChairFault::programmingStatus(WriteTime::Type, 49));
    const Outcome outcome = run<WriteTime>(rig);
    EXPECT_EQ(outcome.sends, 1u);
    EXPECT_EQ(outcome.error, KivoTransaction::ReplyNotAcceptable);
}

TEST(ChairLinkFaults, StaleLateReplyIsNotTakenForTheNextAnswer)
{
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    // The first answer comes after the attempt gave up (200 + 1000 ms), while
    // the resend waits for its own.
    rig.chair->addFault(ChairFault::late(ReadTime::Type, 1250));
    const Outcome first = run<ReadTime>(rig);
    EXPECT_EQ(first.error, KivoTransaction::NoError);
    EXPECT_EQ(first.sends, 2u);
    rig.advance(std::chrono::milliseconds(100));
    // The late bytes wait in the socket; the next exchange drops them first.
    const Outcome next = run<Heartbeat>(rig);
    EXPECT_EQ(next.error, KivoTransaction::NoError);
    EXPECT_EQ(next.decodeStatus, RecvType::Decoded);
    EXPECT_EQ(rig.logs.count(QStringLiteral("bytes left in socket")), 1);
}

TEST(ChairLinkFaults, DroppedLinkEndsTheExchangeAtOnce)
{
    {
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        // 300 ms into a read with a 60 s time-out.
        rig.chair->addFault(ChairFault::dropLink(BenchmarkRequest::Type, 300));
        const Outcome outcome = run<BenchmarkRequest>(rig, std::make_unique<BenchmarkRequest>(1000, 0));
        EXPECT_EQ(outcome.error, KivoTransaction::LinkLost);
        EXPECT_GE(outcome.elapsedMs, 300);
        EXPECT_LE(outcome.elapsedMs, 300 + 1000);
        EXPECT_NE(rig.connection->state(), State::Connected);
    }
    {
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(ChairFault::dropMidReply(ToolVersion::Type));
        const Outcome outcome = run<ToolVersion>(rig);
        EXPECT_EQ(outcome.error, KivoTransaction::LinkLost);
        EXPECT_EQ(outcome.sends, 1u);
    }
    {
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        rig.chair->dropLinkAfterReplies(3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(run<Heartbeat>(rig).error, KivoTransaction::NoError);
        EXPECT_EQ(run<Heartbeat>(rig).error, KivoTransaction::LinkLost);
    }
}

TEST(ChairLinkFaults, ModeSwitchRebootsTheChairAndItTakesLinksAgainLater)
{
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    const Outcome switched
        = run<RequestModeSwitch>(rig, std::make_unique<RequestModeSwitch>(RequestModeSwitch::FirmwareUpgradeMode));
    EXPECT_EQ(switched.error, KivoTransaction::NoError);
    // The chair has closed the link: the next exchange finds it gone.
    EXPECT_EQ(run<Heartbeat>(rig).error, KivoTransaction::LinkLost);
    // While it reboots a new link is closed at once.
    EXPECT_FALSE(rig.endpoint->isReachable());
    rig.connection->disconnect();
    rig.connect();
    EXPECT_EQ(run<Heartbeat>(rig).error, KivoTransaction::LinkLost);
    rig.advance(std::chrono::milliseconds(600));
    EXPECT_TRUE(rig.endpoint->isReachable());
    rig.connection->disconnect();
    ASSERT_TRUE(rig.connect());
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<ToolVersion>());
    ASSERT_TRUE(rig.runToEnd(transaction));
    const auto reply = transaction->takeReply<InterfaceVersion>(0);
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_TRUE(reply->firmwareUpgradeMode);
}
