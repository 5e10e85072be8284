// The handshake, the heartbeat and what its replies do to power state,
// live update and the queue, and the chair clock check.
#include "tests/engine/EngineRig.h"

#include "tests/common/system/SystemTestSupport.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/HandshakeMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <optional>

using namespace KivoComms;

namespace {

std::unique_ptr<HeartbeatReply> beat(uint8_t sequence, bool power = true)
{
    auto reply = std::make_unique<HeartbeatReply>();
    reply->diagnosticsSequence = sequence;
    reply->power = power;
    return reply;
}

std::shared_ptr<Kivo::Connection> record(int32_t writeVersion = 2, uint8_t diagnostics = 2)
{
    auto version = std::make_shared<Kivo::InterfaceVersionRecord>();
    version->diagnostics = diagnostics;
    auto connection = std::make_shared<Kivo::Connection>();
    connection->version = std::make_shared<Kivo::Version>(version);
    connection->writeVersion = writeVersion;
    return connection;
}

bool waitUntil(const std::function<bool()>& condition, int boundMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Keeps the engine inside a task that runs its events, so that queued calls
// run and queued tasks stay pending.
class BusyEngine
{
public:
    explicit BusyEngine(KivoEngine& engine)
        : m_state(std::make_shared<State>())
    {
        engine.enqueue(QueueItem::function([state = m_state](KivoEngine*) {
            state->running = true;
            while (!state->release)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            state->running = false;
        }));
        waitUntil([this] { return m_state->running.load(); });
    }
    ~BusyEngine()
    {
        m_state->release = true;
        waitUntil([this] { return !m_state->running.load(); });
    }

private:
    struct State
    {
        std::atomic<bool> running{false};
        std::atomic<bool> release{false};
    };
    std::shared_ptr<State> m_state;
};

int pending(KivoEngine& engine, const QString& name)
{
    return engine.pendingTaskNames().count(name);
}

class EngineHeartbeat : public ::testing::Test
{
protected:
    EngineHeartbeat()
        : rig(false)
        , chair(std::make_shared<KivoChairSim::SimulatedChair>())
    {
        rig.plugInChair(chair);
        rig.start();
    }

    bool connect()
    {
        return rig.connectChair();
    }

    template <typename F>
    auto onEngine(F step) -> decltype(step(std::declval<KivoEngine*>()))
    {
        decltype(step(std::declval<KivoEngine*>())) result{};
        rig.runTask([&](KivoEngine* engine) { result = step(engine); });
        return result;
    }

    int64_t radioMs() { return rig.radio().clock->nowMs(); }

    EngineRig rig;
    std::shared_ptr<KivoChairSim::SimulatedChair> chair;
};

} // namespace

TEST_F(EngineHeartbeat, HandshakeMakesTheRecordOnceAndWaitsOutTheProgrammingLock)
{
    struct Case
    {
        const char* name;
        int lockedReplies;
        bool ok;
        int code;
        std::size_t requests;
        int64_t minPauseMs;
    };
    const Case cases[] = {
        {"locked twice", 2, false, EngineError::ProgrammingLock, 2, 2000},
        {"locked then unlocked", 1, true, 0, 2, 1000},
        {"unlocked", 0, true, 0, 1, 0},
    };
    ASSERT_TRUE(connect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.engine().setConnectionRecord(nullptr);
        chair->lockNextToolVersionReplies(c.lockedReplies);
        const std::size_t before = chair->requestCount(ToolVersion::Type);
        const int64_t start = radioMs();
        int code = -1;
        const bool ok = onEngine([&code](KivoEngine* e) {
            const bool done = e->performHandshake();
            code = e->taskErrorCode();
            return done;
        });
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(chair->requestCount(ToolVersion::Type) - before, c.requests);
        EXPECT_GE(radioMs() - start, c.minPauseMs);
        EXPECT_LT(radioMs() - start, c.minPauseMs + 1000);
        EXPECT_EQ(static_cast<bool>(rig.engine().connectionRecord()), c.ok);
    }
    const auto made = rig.engine().connectionRecord();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->chairAddress, rig.chairRecord().address);
    EXPECT_EQ(made->mode, Kivo::Connection::ModeUnknown);
    const std::size_t before = chair->requestCount(ToolVersion::Type);
    EXPECT_TRUE(onEngine([](KivoEngine* e) { return e->performHandshake(); }));
    EXPECT_EQ(chair->requestCount(ToolVersion::Type), before);
    EXPECT_EQ(rig.engine().connectionRecord(), made);
}

TEST_F(EngineHeartbeat, HandshakeWithoutALinkFailsWithoutACode)
{
    int code = -1;
    EXPECT_FALSE(onEngine([&code](KivoEngine* e) {
        const bool ok = e->performHandshake();
        code = e->taskErrorCode();
        return ok;
    }));
    EXPECT_EQ(code, EngineError::None);
}

TEST_F(EngineHeartbeat, TheHeartbeatRepeatsEverySecondAndReportsPower)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(onEngine([](KivoEngine* e) { return e->performHandshake() && e->startHeartbeat(); }));
    EXPECT_TRUE(rig.engine().chairPowered());
    const auto transaction = *rig.engine().connectionRecord()->lockedHeartbeatTransaction();
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(transaction->isPeriodic());
    EXPECT_EQ(transaction->schedule().periodMs, 1000);
    // Starting again runs no second one.
    EXPECT_TRUE(onEngine([](KivoEngine* e) { return e->startHeartbeat(); }));
    EXPECT_EQ(*rig.engine().connectionRecord()->lockedHeartbeatTransaction(), transaction);

    const std::size_t firstCount = chair->requestCount(Heartbeat::Type);
    const int64_t firstMs = radioMs();
    ASSERT_TRUE(waitUntil([&] { return chair->requestCount(Heartbeat::Type) >= firstCount + 20; }));
    // Not slower than the period; a reply that comes late under load is
    // asked again, so requests may come more often than beats.
    const double period = double(radioMs() - firstMs) / double(chair->requestCount(Heartbeat::Type) - firstCount);
    EXPECT_LT(period, 1100.0);
    EXPECT_TRUE(waitUntil([&] { return rig.engine().powerCycleState() == 1; }));

    // The chair loses power: the next beats say so.
    chair->setPowered(false);
    EXPECT_TRUE(waitUntil([&] { return !rig.engine().chairPowered(); }));
}

TEST_F(EngineHeartbeat, AChangedDiagnosticsByteQueuesOneSilentRead)
{
    struct Case
    {
        const char* name;
        std::vector<uint8_t> sequence;
        int powerCycleState;
        int reads;
    };
    const Case cases[] = {
        {"first beat only", {5}, 0, 0},
        {"unchanged", {5, 5, 5}, 1, 0},
        {"changed once", {5, 6}, 1, 1},
        {"changed twice before the read runs", {5, 6, 7}, 1, 1},
        {"changed while the power came back", {5, 6}, 2, 0},
    };
    rig.runTask([](KivoEngine* e) { e->recreateRemoteSystem({"Chair A", "02:11:22:33:44:55", 2, 0}); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BusyEngine busy(rig.engine());
        rig.engine().setConnectionRecord(record());
        for (uint8_t value : c.sequence) {
            rig.engine().setPowerCycleState(c.powerCycleState);
            rig.engine().handleHeartbeatReply(beat(value));
        }
        EXPECT_EQ(pending(rig.engine(), QStringLiteral("readDiagnostics")), c.reads);
        rig.engine().setConnectionRecord(nullptr);
    }
}

TEST_F(EngineHeartbeat, TheSecondBeatStartsTheRunningStateAndALateBeatIsDropped)
{
    rig.runTask([](KivoEngine* e) { e->recreateRemoteSystem({"Chair A", "02:11:22:33:44:55", 2, 0}); });
    const auto current = record();
    rig.engine().setConnectionRecord(current);
    rig.engine().handleHeartbeatReply(beat(1));
    rig.runTask([](KivoEngine*) {});
    EXPECT_EQ(rig.engine().powerCycleState(), 0);
    EXPECT_TRUE(rig.engine().chairPowered());
    rig.engine().handleHeartbeatReply(beat(1));
    EXPECT_TRUE(waitUntil([&] { return rig.engine().powerCycleState() == 1; }));

    rig.engine().setConnectionRecord(nullptr);
    rig.engine().handleHeartbeatReply(beat(9, false));
    rig.runTask([](KivoEngine*) {});
    EXPECT_TRUE(rig.engine().chairPowered());
    EXPECT_EQ((*current->lockedHeartbeatReply())->diagnosticsSequence, 1);
}

TEST_F(EngineHeartbeat, PowerLossSwitchesLiveUpdateOffAndPowerOnQueuesOneResume)
{
    auto system = Kivo::System::create();
    system->setParameterSet(Kivo::ParameterSet::createEmpty());
    rig.engine().setRemoteSystem(system);
    rig.engine().setConnectionRecord(record(2));
    AccessLevels::instance()->clearKeyAccessLevel();
    const int withoutKey = AccessLevels::instance()->currentAccessLevel();
    AccessLevels::instance()->setKeyAccessLevel(64);
    ASSERT_TRUE(onEngine([](KivoEngine* e) { return e->setLiveUpdate(false, true); }));
    ASSERT_TRUE(rig.engine().liveUpdateEnabled());

    BusyEngine busy(rig.engine());
    rig.engine().handleHeartbeatReply(beat(1));
    rig.engine().handleHeartbeatReply(beat(1));
    ASSERT_TRUE(waitUntil([&] { return rig.engine().powerCycleState() == 1; }));
    rig.engine().handleHeartbeatReply(beat(1, false));
    ASSERT_TRUE(waitUntil([&] { return !rig.engine().liveUpdateEnabled(); }));
    EXPECT_TRUE(rig.engine().resumeLiveUpdate());
    EXPECT_TRUE(waitUntil([&] { return int(AccessLevels::instance()->currentAccessLevel()) == withoutKey; }));

    // Power back: the cycle waits for the resume task, queued once however
    // often the power comes back before it runs.
    const QString resume = QStringLiteral("resetAndResumeConnection");
    rig.engine().handleHeartbeatReply(beat(1, true));
    EXPECT_EQ(rig.engine().powerCycleState(), 2);
    ASSERT_TRUE(waitUntil([&] { return pending(rig.engine(), resume) == 1; }));
    rig.engine().handleHeartbeatReply(beat(1, false));
    rig.engine().handleHeartbeatReply(beat(1, true));
    ASSERT_TRUE(waitUntil([&] { return rig.engine().chairPowered(); }));
    rig.engine().handleHeartbeatReply(beat(1, true));
    QElapsedTimer grace;
    grace.start();
    while (grace.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(pending(rig.engine(), resume), 1);
    EXPECT_EQ(rig.engine().powerCycleState(), 2);
}

TEST_F(EngineHeartbeat, PowerLossBeforeTheSecondBeatKeepsTheResumeFlag)
{
    auto system = Kivo::System::create();
    system->setParameterSet(Kivo::ParameterSet::createEmpty());
    rig.engine().setRemoteSystem(system);
    rig.engine().setConnectionRecord(record(2));
    ASSERT_TRUE(onEngine([](KivoEngine* e) { return e->setLiveUpdate(false, true); }));
    // Powered when the record's first beat reports the power gone.
    rig.engine().setChairPowered(true);
    rig.engine().handleHeartbeatReply(beat(1, false));
    ASSERT_TRUE(waitUntil([&] { return !rig.engine().liveUpdateEnabled(); }));
    EXPECT_FALSE(rig.engine().resumeLiveUpdate());
}

TEST_F(EngineHeartbeat, TheClockIsRewrittenOnlyWhenMoreThanThreeSecondsOff)
{
    const QDateTime pinned = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.250Z"), Qt::ISODateWithMs);
    chair->setWallClock([pinned] { return pinned; });
    rig.engine().setWallClock([pinned] { return pinned; });
    ASSERT_TRUE(connect());
    struct Case
    {
        const char* name;
        int64_t offsetMs;
        bool written;
    };
    const Case cases[] = {
        {"in step", 0, false},
        {"3000 ahead", 3000, false},
        {"3000 behind", -3000, false},
        {"3001 ahead", 3001, true},
        {"an hour behind", -3600000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.engine().setConnectionRecord(record(2, 1));
        chair->setClockOffsetMs(c.offsetMs);
        const std::size_t writes = chair->requestCount(WriteTime::Type);
        EXPECT_TRUE(onEngine([](KivoEngine* e) { return e->syncClock(); }));
        EXPECT_EQ(chair->requestCount(WriteTime::Type) - writes, c.written ? 1u : 0u);
        EXPECT_EQ(chair->clockOffsetMs(), c.written ? 0 : c.offsetMs);
        EXPECT_TRUE(rig.engine().connectionRecord()->clockSynchronised);
    }
    // Once in step, the record remembers it.
    const std::size_t reads = chair->requestCount(ReadTime::Type);
    EXPECT_TRUE(onEngine([](KivoEngine* e) { return e->syncClock(); }));
    EXPECT_EQ(chair->requestCount(ReadTime::Type), reads);
}

TEST_F(EngineHeartbeat, KeysWithoutAClockInterfaceAndOldMainModulesAreNotAsked)
{
    ASSERT_TRUE(connect());
    const struct
    {
        const char* what;
        uint8_t diagnostics;
        std::optional<uint16_t> mainVariant;
    } cases[] = {
        {"no diagnostics interface", 0, std::nullopt},
        {"an unknown diagnostics interface", 255, std::nullopt},
        {"a main module of hardware variant 1", 2, uint16_t(1)},
        {"a main module of hardware variant 2", 2, uint16_t(2)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto system = Kivo::System::create();
        if (c.mainVariant)
            system->addNode(KivoTest::node(1, 70001, *c.mainVariant));
        rig.engine().setRemoteSystem(system);
        rig.engine().setConnectionRecord(record(2, c.diagnostics));
        EXPECT_TRUE(onEngine([](KivoEngine* e) { return e->syncClock(); }));
        EXPECT_EQ(chair->requestCount(ReadTime::Type), 0u);
    }
    rig.engine().setConnectionRecord(nullptr);
    EXPECT_FALSE(onEngine([](KivoEngine* e) { return e->syncClock(); }));
}

TEST_F(EngineHeartbeat, AFailedBeatIsRetriedAndSyncRequestsAreServedBesideAFastPeriodicRun)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(onEngine([](KivoEngine* e) { return e->performHandshake() && e->startHeartbeat(); }));
    chair->addFault(KivoChairSim::ChairFault::silence(Heartbeat::Type).times(2));
    const std::size_t beats = chair->requestCount(Heartbeat::Type);
    EXPECT_TRUE(waitUntil([&] { return chair->requestCount(Heartbeat::Type) >= beats + 5; }));
    EXPECT_TRUE(rig.engine().isConnected());

    // A streaming transaction every 50 ms, as live diagnostics runs one.
    // Its reply handler, on the link's worker, notes for each run whether
    // the chair has answered the request of the round yet, and holds the
    // worker in the round's first run until the engine thread has queued
    // that request: the request then waits behind that run, however the
    // machine schedules the threads meanwhile (a bound on the radio's time
    // would follow the wall clock: the link's idle waits move that time on
    // whenever a loaded machine keeps the engine thread waiting).
    struct Round
    {
        std::size_t before = 0;              // the chair's ReadTime requests before it
        std::promise<void> held;             // the worker is in a run of the stream
        std::promise<void> released;         // the request is queued
        std::atomic<bool> holding{false};
        std::vector<std::size_t> afterwards; // ReadTime requests seen by the runs after the held one
    };
    // Shared with the stream's handler, which a run still under way on the
    // worker may call after the test has dequeued the stream and returned.
    struct Rounds
    {
        std::mutex mutex;
        std::shared_ptr<Round> current;
    };
    const auto rounds = std::make_shared<Rounds>();
    std::mutex& roundMutex = rounds->mutex;
    std::shared_ptr<Round>& current = rounds->current;
    const auto link = rig.engine().connection();
    auto stream = std::make_shared<KivoTransaction>(std::make_unique<Heartbeat>());
    stream->setClock(link->sharedClock());
    KivoTransaction::Schedule fast;
    fast.mode = KivoTransaction::Schedule::Periodic;
    fast.periodMs = 50;
    stream->setPeriodic(fast);
    const std::shared_ptr<KivoBluetooth::ManualClock> radioClock = rig.radio().clock;
    const std::shared_ptr<KivoChairSim::SimulatedChair> theChair = chair;
    const int period = fast.periodMs;
    stream->setReplyHandler([rounds, radioClock, theChair, period](const KivoComms::Packet&, int) {
        std::shared_ptr<Round> round;
        {
            std::lock_guard<std::mutex> lock(rounds->mutex);
            round = rounds->current;
        }
        if (!round)
            return false;
        if (round->holding.exchange(false)) {
            // A run longer than the stream's period: the stream is due again
            // when it ends, and the queued request must still go first.
            radioClock->advance(4 * period);
            round->held.set_value();
            // Bounded only against a hang.
            round->released.get_future().wait_for(std::chrono::seconds(60));
            return false;
        }
        std::lock_guard<std::mutex> lock(rounds->mutex);
        round->afterwards.push_back(theChair->requestCount(ReadTime::Type));
        return false;
    });
    link->enqueue(stream);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto r = std::make_shared<Round>();
        r->before = chair->requestCount(ReadTime::Type);
        std::future<void> held = r->held.get_future();
        r->holding = true;
        {
            std::lock_guard<std::mutex> lock(roundMutex);
            current = r;
        }
        const bool served = onEngine([&](KivoEngine* e) {
            // Not a wait that serves events: the release must come after the queueing.
            EXPECT_EQ(held.wait_for(std::chrono::seconds(60)), std::future_status::ready);
            // Run by the request's own wait, which starts once it is queued.
            QMetaObject::invokeMethod(
                e, [r] { r->released.set_value(); }, Qt::QueuedConnection);
            return static_cast<bool>(isReplyOk(e->connection()->sync_transaction<ReadTime>()));
        });
        EXPECT_TRUE(served);
        // The next run of the stream comes after the request: it went between
        // two runs, not behind the stream.
        ASSERT_TRUE(waitUntil([&] {
            std::lock_guard<std::mutex> lock(roundMutex);
            return !r->afterwards.empty();
        }));
        std::lock_guard<std::mutex> lock(roundMutex);
        EXPECT_EQ(r->afterwards.front(), r->before + 1);
        current = nullptr;
    }
    link->dequeue(stream);
}

TEST_F(EngineHeartbeat, AHeartbeatOnRequestFeedsTheHandlingButIsNotStored)
{
    ASSERT_TRUE(connect());
    EXPECT_FALSE(onEngine([](KivoEngine* e) { return e->requestHeartbeat(); }));
    ASSERT_TRUE(onEngine([](KivoEngine* e) { return e->performHandshake(); }));
    EXPECT_TRUE(onEngine([](KivoEngine* e) { return e->requestHeartbeat(); }));
    EXPECT_TRUE(rig.engine().chairPowered());
    EXPECT_FALSE(*rig.engine().connectionRecord()->lockedHeartbeatReply());
}

TEST_F(EngineHeartbeat, PowerLossWhileReadingDisconnectsInsideTheRunningTask)
{
    ASSERT_TRUE(connect());
    rig.engine().setConnectionRecord(record());
    rig.engine().setDisconnectOnPowerOff(true);
    BusyEngine busy(rig.engine());
    rig.engine().handleHeartbeatReply(beat(1, true));
    rig.engine().handleHeartbeatReply(beat(2, false));
    // Run by the busy task's own event handling, not queued behind it.
    EXPECT_TRUE(waitUntil([&] { return !rig.engine().connection(); }));
    EXPECT_FALSE(rig.engine().connectionRecord());
    EXPECT_EQ(pending(rig.engine(), QStringLiteral("disconnectRemoteConnection")), 0);
    EXPECT_EQ(pending(rig.engine(), QStringLiteral("readDiagnostics")), 0);
}
