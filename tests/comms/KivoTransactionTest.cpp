#include "LinkLogCapture.h"
#include "ProbeMessages.h"
#include "VirtualLinkClock.h"

#include "comms/generators/PacketGenerator.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/StreamConnection.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace KivoComms;
using LinkProbe::ProbeReply;
using LinkProbe::ProbeRequest;

namespace {

using Schedule = KivoTransaction::Schedule;

// Counts its own destruction and replays a fixed list of answers.
class ScriptedGenerator : public PacketGenerator
{
public:
    explicit ScriptedGenerator(int* destroyed = nullptr)
        : m_destroyed(destroyed)
    {
    }
    ~ScriptedGenerator() override
    {
        if (m_destroyed)
            ++*m_destroyed;
    }

    bool doNextPacket() override
    {
        ++calls;
        for (int code : failCodes)
            fail(code);
        if (addProbe)
            addRequest(std::make_unique<ProbeRequest>());
        return answer;
    }
    int progress() const override { return 42; }
    bool isAttached() const { return transaction() != nullptr; }

    bool answer = true;
    bool addProbe = false;
    std::vector<int> failCodes;
    int calls = 0;

private:
    int* m_destroyed;
};

std::shared_ptr<KivoTransaction> probe()
{
    return std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
}

// What the worker does with a packet it got a reply for.
void answerNextPacket(KivoTransaction& transaction)
{
    std::unique_ptr<Packet> packet = transaction.nextPacket();
    ASSERT_TRUE(packet);
    packet->fromRaw(packet.get(), ProbeReply::Type, {0x01}, packet->request.get());
    transaction.handleReply(std::move(packet));
}

// A connection that a periodic transaction can sit on; its worker never runs.
struct ParkedConnection
{
    std::shared_ptr<StreamConnection> connection = std::make_shared<StreamConnection>(
        std::weak_ptr<IncomingLinkBroker>(), KivoWheelchair{}, StreamConnection::Connector());
};

} // namespace

TEST(KivoTransaction, ConstructorAndAddPacketQueueInCallOrder)
{
    auto transaction = probe();
    transaction->addPacket(std::make_unique<ProbeRequest>(ByteVector{2}));
    transaction->addPacket(std::unique_ptr<ProbeRequest>());
    EXPECT_EQ(transaction->pendingPacketCount(), 2u);
    EXPECT_TRUE(transaction->nextPacket()->valid);
    std::unique_ptr<Packet> second = transaction->nextPacket();
    ASSERT_TRUE(second);
    EXPECT_EQ(static_cast<const ProbeRequest*>(second->request.get())->payload, (ByteVector{2}));
    EXPECT_FALSE(transaction->nextPacket());
    EXPECT_EQ(KivoTransaction().pendingPacketCount(), 0u);
}

TEST(KivoTransaction, GeneratorIsRefusedUnlessIdleAndFree)
{
    int destroyed = 0;
    auto transaction = probe();
    ASSERT_TRUE(transaction->setGenerator(std::make_unique<ScriptedGenerator>(&destroyed)));
    EXPECT_FALSE(transaction->setGenerator(std::make_unique<ScriptedGenerator>(&destroyed)));
    EXPECT_EQ(destroyed, 1) << "a refused generator is destroyed";

    auto queued = probe();
    queued->setState(KivoTransaction::Queued);
    EXPECT_FALSE(queued->setGenerator(std::make_unique<ScriptedGenerator>(&destroyed)));
    EXPECT_EQ(destroyed, 2);
}

TEST(KivoTransaction, GeneratorNeedsASharedOwner)
{
    KivoTransaction unshared;
    EXPECT_THROW(unshared.setGenerator(std::make_unique<ScriptedGenerator>()), std::bad_weak_ptr);
}

TEST(KivoTransaction, GeneratorIsHandedBackOnlyAfterTheFinish)
{
    auto transaction = std::make_shared<KivoTransaction>();
    auto owned = std::make_unique<ScriptedGenerator>();
    ScriptedGenerator* generator = owned.get();
    ASSERT_TRUE(transaction->setGenerator(std::move(owned)));
    EXPECT_TRUE(generator->isAttached());

    transaction->setState(KivoTransaction::Queued);
    transaction->markRunning();
    EXPECT_FALSE(transaction->takeGenerator());
    EXPECT_TRUE(generator->isAttached());

    EXPECT_FALSE(transaction->nextPacket()); // answers true, adds nothing
    transaction->finish(true);
    EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    std::unique_ptr<PacketGenerator> back = transaction->takeGenerator();
    ASSERT_EQ(back.get(), generator);
    EXPECT_FALSE(generator->isAttached());
}

TEST(PacketGenerator, OutcomeOfARunFollowsItsAnswerAndCodes)
{
    const struct
    {
        const char* name;
        bool answer;
        std::vector<int> codes;
        int error;
    } cases[] = {
        {"false without a code", false, {}, KivoTransaction::RunFailed},
        {"true with nothing added", true, {}, KivoTransaction::NoError},
        {"the last code holds", false, {4, 6}, KivoTransaction::StoreFull},
        {"a code without stopping", true, {4}, KivoTransaction::ReadGaveUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = std::make_shared<KivoTransaction>();
        auto generator = std::make_unique<ScriptedGenerator>();
        generator->answer = c.answer;
        generator->failCodes = c.codes;
        ASSERT_TRUE(transaction->setGenerator(std::move(generator)));
        transaction->setState(KivoTransaction::Queued);
        transaction->markRunning();
        EXPECT_FALSE(transaction->nextPacket());
        transaction->finish(true);
        EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
        EXPECT_EQ(transaction->error(), c.error);
    }
}

TEST(PacketGenerator, FailAfterItsTransactionIsGoneChangesNothing)
{
    auto owned = std::make_unique<ScriptedGenerator>();
    {
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(std::make_unique<ScriptedGenerator>()));
        transaction->setState(KivoTransaction::Finished);
        owned.reset(static_cast<ScriptedGenerator*>(transaction->takeGenerator().release()));
    }
    ASSERT_TRUE(owned);
    owned->fail(4); // must not crash
    EXPECT_FALSE(owned->isAttached());
    EXPECT_EQ(owned->progress(), 42);
}

TEST(PacketGenerator, PeriodicTransactionNeverAsksItsGenerator)
{
    auto transaction = std::make_shared<KivoTransaction>();
    auto owned = std::make_unique<ScriptedGenerator>();
    ScriptedGenerator* generator = owned.get();
    generator->addProbe = true;
    ASSERT_TRUE(transaction->setGenerator(std::move(owned)));
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 100, false}));
    EXPECT_FALSE(transaction->nextPacket());
    EXPECT_EQ(generator->calls, 0);
}

TEST(KivoTransaction, PeriodicScheduleIsRefusedWhileQueuedOrRunning)
{
    const struct
    {
        const char* name;
        int state;
        int error;
        bool periodic;
        bool allowed;
    } cases[] = {
        {"idle", KivoTransaction::Idle, 0, false, true},
        {"queued", KivoTransaction::Queued, 0, false, false},
        {"running", KivoTransaction::Running, 0, false, false},
        {"finished one-shot", KivoTransaction::Finished, 0, false, true},
        {"failed one-shot still running", KivoTransaction::Running, 2, false, true},
        {"running periodic that failed", KivoTransaction::Running, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = probe();
        if (c.periodic) {
            ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 50, false}));
        }
        transaction->setState(c.state);
        transaction->setError(c.error);
        EXPECT_EQ(transaction->setPeriodic({Schedule::Periodic, 1000, false}), c.allowed);
        EXPECT_EQ(transaction->schedule().periodMs, c.allowed ? 1000 : (c.periodic ? 50 : -1));
    }
}

TEST(KivoTransaction, FirstRunIsDueAtOnceUnlessDelayed)
{
    auto clock = std::make_shared<VirtualLinkClock>();
    auto atOnce = probe();
    atOnce->setClock(clock);
    ASSERT_TRUE(atOnce->setPeriodic({Schedule::Periodic, 1000, false}));
    EXPECT_LE(atOnce->dueTime(), clock->now());

    auto delayed = probe();
    delayed->setClock(clock);
    ASSERT_TRUE(delayed->setPeriodic({Schedule::Periodic, 1000, true}));
    EXPECT_EQ(delayed->dueTime(), clock->now() + std::chrono::milliseconds(1000));
}

TEST(KivoTransaction, NextPeriodCountsFromTheStartOfTheRun)
{
    ParkedConnection parked;
    auto clock = std::make_shared<VirtualLinkClock>();
    auto transaction = probe();
    transaction->setClock(clock);
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 1000, false}));
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Queued);

    transaction->markRunning();
    const LinkClock::TimePoint started = clock->now();
    clock->advance(std::chrono::milliseconds(300));
    answerNextPacket(*transaction);
    EXPECT_FALSE(transaction->nextPacket());
    transaction->finish(true);

    EXPECT_EQ(transaction->dueTime(), started + std::chrono::milliseconds(1000));
    EXPECT_EQ(transaction->state(), KivoTransaction::Queued) << "re-armed";
    EXPECT_EQ(transaction->pendingPacketCount(), 1u);
    EXPECT_EQ(transaction->replyCount(), 0u);
    EXPECT_TRUE(transaction->canRunNow());
}

TEST(KivoTransaction, RearmPutsTheSentPacketsBackInTheirOrder)
{
    ParkedConnection parked;
    LinkLogCapture logs;
    auto transaction = probe();
    transaction->addPacket(std::make_unique<ProbeRequest>(ByteVector{2}));
    transaction->addPacket(std::make_unique<ProbeRequest>(ByteVector{3}));
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 100, false}));
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Running);
    answerNextPacket(*transaction);
    answerNextPacket(*transaction);

    transaction->rearm();
    EXPECT_EQ(logs.count(QStringLiteral("KivoComms::KivoTransaction::rearm@145 moving packets 2")), 1);
    ASSERT_EQ(transaction->pendingPacketCount(), 3u);
    const ByteVector expected[] = {{}, {2}, {3}};
    for (const ByteVector& payload : expected) {
        std::unique_ptr<Packet> packet = transaction->nextPacket();
        EXPECT_EQ(static_cast<const ProbeRequest*>(packet->request.get())->payload, payload);
        EXPECT_TRUE(packet->reply || payload == ByteVector{3}) << "a sent packet keeps its last reply";
    }

    transaction->rearm();
    EXPECT_EQ(logs.count(QStringLiteral("KivoComms::KivoTransaction::rearm@140 already in queue")), 1);
}

TEST(KivoTransaction, RearmOfAOneShotTransactionOnlySaysSo)
{
    ParkedConnection parked;
    LinkLogCapture logs;
    auto transaction = probe();
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Running);
    answerNextPacket(*transaction);
    transaction->rearm();
    EXPECT_EQ(logs.count(QStringLiteral("already in queue")), 1);
    EXPECT_EQ(transaction->state(), KivoTransaction::Running);
    EXPECT_EQ(transaction->replyCount(), 1u);
}

TEST(KivoTransaction, ReplyHandlerThatTakesThePacketLeavesNothingForTheNextPeriod)
{
    ParkedConnection parked;
    auto transaction = probe();
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 100, false}));
    std::vector<int> progress;
    transaction->setReplyHandler([&progress](const Packet& packet, int value) {
        progress.push_back(value);
        return packet.reply != nullptr;
    });
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Queued);
    transaction->markRunning();
    answerNextPacket(*transaction);
    transaction->finish(true);
    EXPECT_EQ(progress, (std::vector<int>{-1}));
    EXPECT_EQ(transaction->pendingPacketCount(), 0u);
    EXPECT_FALSE(transaction->canRunNow());
}

TEST(KivoTransaction, FailedPeriodicRunIsRearmedAfterItsCallbackSawTheError)
{
    ParkedConnection parked;
    auto transaction = probe();
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 1000, true}));
    int seenError = -1;
    int seenState = -1;
    transaction->setOnFinished([&](KivoTransaction& finished) {
        seenError = finished.error();
        seenState = finished.state();
        if (finished.error() != KivoTransaction::NoError) {
            EXPECT_FALSE(finished.takeReply<ProbeReply>(0)) << "no reply this period";
        }
    });
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Queued);

    // One period answered, the next one not: its packet comes back failed.
    transaction->markRunning();
    answerNextPacket(*transaction);
    transaction->finish(true);
    transaction->markRunning();
    transaction->keepFailedPacket(transaction->nextPacket());
    transaction->finish(false);

    EXPECT_EQ(seenError, KivoTransaction::RunFailed);
    EXPECT_EQ(seenState, KivoTransaction::Running);
    EXPECT_EQ(transaction->state(), KivoTransaction::Queued);
    EXPECT_EQ(transaction->error(), KivoTransaction::NoError);
    EXPECT_TRUE(transaction->canRunNow());
    std::unique_ptr<Packet> again = transaction->nextPacket();
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->reply) << "the failed period's packet holds no stale reply";
}

TEST(KivoTransaction, PeriodicRunThatLostTheLinkIsLeftForTheEngine)
{
    ParkedConnection parked;
    auto transaction = probe();
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 1000, false}));
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Queued);
    transaction->markRunning();
    transaction->setError(KivoTransaction::LinkLost);
    transaction->keepFailedPacket(transaction->nextPacket());
    transaction->finish(false);
    EXPECT_EQ(transaction->state(), KivoTransaction::Running);
    EXPECT_EQ(transaction->error(), KivoTransaction::LinkLost);
    EXPECT_TRUE(transaction->isActive());
}

TEST(KivoTransaction, OneShotThatFailedDropsItsPacket)
{
    auto transaction = probe();
    transaction->setState(KivoTransaction::Queued);
    transaction->markRunning();
    transaction->keepFailedPacket(transaction->nextPacket());
    transaction->finish(false);
    EXPECT_EQ(transaction->state(), KivoTransaction::Finished);
    EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
    EXPECT_EQ(transaction->replyCount(), 0u);
    EXPECT_FALSE(transaction->isActive());
}

TEST(KivoTransaction, RunStoppedHalfWayStaysRunningWithAnError)
{
    auto transaction = probe();
    transaction->addPacket(std::make_unique<ProbeRequest>());
    transaction->setState(KivoTransaction::Queued);
    transaction->markRunning();
    transaction->keepFailedPacket(transaction->nextPacket());
    transaction->finish(false);
    EXPECT_EQ(transaction->state(), KivoTransaction::Running);
    EXPECT_EQ(transaction->error(), KivoTransaction::RunFailed);
    EXPECT_EQ(transaction->pendingPacketCount(), 1u);
}

TEST(KivoTransaction, CallbackExceptionComesAfterTheRearm)
{
    ParkedConnection parked;
    auto transaction = probe();
    ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 100, false}));
    transaction->setOnFinished([](KivoTransaction&) { throw std::runtime_error("engine"); });
    transaction->setConnection(parked.connection.get());
    transaction->setState(KivoTransaction::Queued);
    transaction->markRunning();
    answerNextPacket(*transaction);
    EXPECT_THROW(transaction->finish(true), std::runtime_error);
    EXPECT_EQ(transaction->state(), KivoTransaction::Queued);
    EXPECT_EQ(transaction->pendingPacketCount(), 1u);
}

TEST(KivoTransaction, ActiveMeansQueuedOrRunningOrPeriodic)
{
    const struct
    {
        const char* name;
        bool periodic;
        int state;
        int error;
        bool active;
    } cases[] = {
        {"idle", false, KivoTransaction::Idle, 0, false},
        {"queued", false, KivoTransaction::Queued, 0, true},
        {"finished", false, KivoTransaction::Finished, 0, false},
        {"failed", false, KivoTransaction::Running, 5, false},
        {"periodic failed", true, KivoTransaction::Running, 5, true},
        {"periodic idle", true, KivoTransaction::Idle, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto transaction = probe();
        if (c.periodic) {
            ASSERT_TRUE(transaction->setPeriodic({Schedule::Periodic, 100, false}));
        }
        transaction->setState(c.state);
        transaction->setError(c.error);
        EXPECT_EQ(transaction->isActive(), c.active);
    }
}
