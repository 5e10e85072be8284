// Live-diagnostics sessions against the simulated chair: the start request,
// the 50 ms poll on the link's worker, a second set-up, the stop, the chair
// time, and the entry points the GUI thread calls directly.
#include "tests/engine/ConnectedChair.h"

#include "tests/common/system/SystemTestSupport.h"

#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/messages/LiveDiagnosticsMessages.h"
#include "comms/messages/LogAndStatisticsMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t StartType = KivoComms::LDStartSession::Type;
constexpr uint8_t PollType = KivoComms::LDRequestStreams::Type;
constexpr uint8_t StopType = KivoComms::LDStopSession::Type;
constexpr uint8_t ReplyType = KivoComms::LDReplyStreams::Type;

// Every newLDValues the engine emits, from whichever thread.
struct Batches
{
    explicit Batches(KivoEngine& engine)
    {
        QObject::connect(&engine, &KivoEngine::newLDValues, &engine,
                         [this](std::vector<KivoComms::LDValue> data, double time) {
                             std::lock_guard<std::mutex> lock(mutex);
                             values.push_back(std::move(data));
                             times.push_back(time);
                         },
                         Qt::DirectConnection);
    }
    size_t count() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return times.size();
    }
    bool waitFor(size_t n, int boundMs = 5000) const
    {
        QElapsedTimer timer;
        timer.start();
        while (count() < n && timer.elapsed() < boundMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return count() >= n;
    }

    mutable std::mutex mutex;
    std::vector<std::vector<KivoComms::LDValue>> values;
    std::vector<double> times;
};

class EngineLiveDiagnostics : public ::testing::Test, protected ConnectedChair
{
protected:
    std::shared_ptr<KivoComms::KivoTransaction> streamingTransaction()
    {
        const auto record = rig.engine().connectionRecord();
        return record ? *record->lockedLiveDiagnosticsTransaction() : nullptr;
    }

    int64_t linkMs() { return rig.radio().clock->nowMs(); }

    // Lets ms pass on the link's clock, which the polls run on, so a check
    // that nothing came within it holds whatever the machine's load. False
    // when the clock did not get there in a long real-time bound.
    bool passLinkTime(int ms)
    {
        const int64_t until = linkMs() + ms;
        QElapsedTimer bound;
        bound.start();
        while (linkMs() < until) {
            if (bound.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

    // Two streams: 3 bytes each after a 16-bit count, no padding.
    const std::vector<KivoComms::LDStartSessionEntry> streams{{0x10, 0x0102}, {0x11, 0x0203}};
};

} // namespace

TEST_F(EngineLiveDiagnostics, StopWithoutASessionSendsNothing)
{
    ASSERT_TRUE(begin());
    EXPECT_FALSE(run([](KivoEngine* e) { return e->stopLDSession(); }).result);
    EXPECT_TRUE(requests(StopType).empty());
}

TEST_F(EngineLiveDiagnostics, AShortStartReplyFailsWithoutStreaming)
{
    ASSERT_TRUE(begin());
    chair->addFault(ChairFault::replyInstead(StartType, 0x17, {StartType}));
    const Outcome outcome = run([this](KivoEngine* e) { return e->setupLDSession(streams); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::Unknown);
    EXPECT_FALSE(rig.engine().isLiveDiagnosticsSessionActive());
    ASSERT_TRUE(passLinkTime(10 * KivoEngine::LDPollPeriodMs));
    EXPECT_TRUE(requests(PollType).empty());
}

// A chair that answers the start with a refusing status has opened no
// session: the start and the set-up fail alike, and nothing is polled.
TEST_F(EngineLiveDiagnostics, AStartTheChairRefusesFailsWithoutStreaming)
{
    struct Case
    {
        const char* what;
        int status;
        bool setup; // through setupLDSession, else the start on its own
        bool resent; // a status the link sends the request again for
    };
    using Status = KivoComms::GenericStatusResponse;
    const Case cases[] = {
        {"a failure, set up", Status::Failure, true, false},
        {"no module session, set up", Status::SessionNotEstablished, true, false},
        {"no store, the start alone", Status::StoreNotDetected, false, false},
        {"a bus time-out on every resend", Status::CanBusTimeout, true, true},
    };
    ASSERT_TRUE(begin());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t startsBefore = requests(StartType).size();
        const size_t pollsBefore = requests(PollType).size();
        chair->addFault(ChairFault::generalStatus(StartType, c.status).times(c.resent ? 100 : 1));
        const Outcome outcome = run([this, &c](KivoEngine* e) {
            return c.setup ? e->setupLDSession(streams) : e->startLiveDiagnosticsSession(streams);
        });
        chair->clearFaults();
        if (c.resent)
            EXPECT_GT(requests(StartType).size(), startsBefore + 1);
        else
            EXPECT_EQ(requests(StartType).size(), startsBefore + 1);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, EngineError::Unknown);
        EXPECT_FALSE(rig.engine().isLiveDiagnosticsSessionActive());
        ASSERT_TRUE(passLinkTime(10 * KivoEngine::LDPollPeriodMs));
        EXPECT_EQ(requests(PollType).size(), pollsBefore);
    }
    // The chair that accepts again gets a session.
    EXPECT_TRUE(run([this](KivoEngine* e) { return e->setupLDSession(streams); }).result);
    EXPECT_TRUE(rig.engine().isLiveDiagnosticsSessionActive());
}

TEST_F(EngineLiveDiagnostics, StreamingDeliversBatchesAndASecondSetupTakesTheFirstPollOff)
{
    ASSERT_TRUE(begin());
    Batches batches(rig.engine());
    ASSERT_TRUE(run([this](KivoEngine* e) { return e->setupLDSession(streams); }).result);
    const auto starts = requests(StartType);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts.front().payload, (KivoComms::ByteVector{0x00, 0x02, 0x10, 0x01, 0x02, 0x11, 0x02, 0x03}));
    EXPECT_TRUE(rig.engine().isLiveDiagnosticsSessionActive());
    ASSERT_TRUE(batches.waitFor(3));
    {
        std::lock_guard<std::mutex> lock(batches.mutex);
        const auto& first = batches.values.front();
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0].address, 0x10);
        EXPECT_EQ(first[0].streamId, 0x0102);
        EXPECT_EQ(first[1].streamId, 0x0203);
        EXPECT_LT(batches.times[0], batches.times[1]);
    }

    const auto firstPoll = streamingTransaction();
    ASSERT_TRUE(firstPoll);
    ASSERT_TRUE(run([this](KivoEngine* e) { return e->setupLDSession(streams); }).result);
    const auto secondPoll = streamingTransaction();
    EXPECT_NE(secondPoll, firstPoll);
    ASSERT_TRUE(passLinkTime(4 * KivoEngine::LDPollPeriodMs));
    EXPECT_EQ(firstPoll->state(), KivoComms::KivoTransaction::Idle);
    EXPECT_NE(secondPoll->state(), KivoComms::KivoTransaction::Idle);

    EXPECT_TRUE(run([](KivoEngine* e) { return e->stopLDSession(); }).result);
    EXPECT_EQ(requests(StopType).size(), 1u);
    EXPECT_FALSE(rig.engine().isLiveDiagnosticsSessionActive());
    ASSERT_TRUE(passLinkTime(2 * KivoEngine::LDPollPeriodMs));
    const size_t polls = requests(PollType).size();
    ASSERT_TRUE(passLinkTime(10 * KivoEngine::LDPollPeriodMs));
    EXPECT_EQ(requests(PollType).size(), polls);
}

TEST_F(EngineLiveDiagnostics, TheChairTimeIsUnsignedMilliseconds)
{
    ASSERT_TRUE(begin());
    Batches batches(rig.engine());
    // The streaming callback and the single poll each turn the time into seconds.
    chair->addFault(ChairFault::replyInstead(PollType, ReplyType, {0x00, 0x00, 0x05, 0xDC, 0x00, 0x00}));
    ASSERT_TRUE(run([this](KivoEngine* e) { return e->setupLDSession(streams); }).result);
    ASSERT_TRUE(batches.waitFor(1));
    ASSERT_TRUE(run([](KivoEngine* e) { return e->stopLDSession(); }).result);
    {
        std::lock_guard<std::mutex> lock(batches.mutex);
        EXPECT_DOUBLE_EQ(batches.times.front(), 1.5);
        EXPECT_TRUE(batches.values.front().empty());
    }

    chair->addFault(ChairFault::replyInstead(PollType, ReplyType, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
    const size_t before = batches.count();
    std::vector<KivoComms::LDValue> returned{KivoComms::LDValue{}};
    ASSERT_TRUE(run([&](KivoEngine* e) {
                    returned = e->requestLDvalues();
                    return e->taskSucceeded();
                }).result);
    EXPECT_TRUE(returned.empty());
    std::lock_guard<std::mutex> lock(batches.mutex);
    ASSERT_EQ(batches.times.size(), before + 1);
    EXPECT_DOUBLE_EQ(batches.times.back(), 4294967.295);
}

TEST_F(EngineLiveDiagnostics, WaitingRequestsAreServedWhileTheChairStreams)
{
    ASSERT_TRUE(begin());
    Batches batches(rig.engine());
    std::vector<KivoComms::LDStartSessionEntry> many;
    for (uint16_t id = 0; id < 128; ++id)
        many.push_back({1, id});
    ASSERT_TRUE(run([&](KivoEngine* e) { return e->setupLDSession(many); }).result);
    ASSERT_TRUE(batches.waitFor(2));
    const int64_t start = linkMs();
    const Outcome outcome = run([](KivoEngine* e) { return e->readStatistics(); });
    EXPECT_TRUE(outcome.result) << outcome.code;
    // Served between the stream's polls: a request held back until the
    // stream ends would time out and fail the read. The link's clock also
    // moves 10 ms with each poll, and the stream polls on while the engine
    // thread waits for a core: 5 s went by on a machine running two builds
    // beside the tests, against under one on a quiet one.
    EXPECT_LT(linkMs() - start, 20000);
    EXPECT_EQ(requests(KivoComms::StatsRecorderRequestValues::Type).size(), 3u);
    EXPECT_TRUE(run([](KivoEngine* e) { return e->stopLDSession(); }).result);
}

TEST_F(EngineLiveDiagnostics, TheGuiThreadEntryPointsReadSnapshotsWhileTheEngineDropsTheRecord)
{
    ASSERT_TRUE(begin());
    KivoEngine& engine = rig.engine();
    const auto record = engine.connectionRecord();
    const auto system = engine.remoteSystem();
    ASSERT_TRUE(record && system);
    std::map<LD_Dictionary, StreamInfo> drive;
    for (uint16_t id : {1, 2, 3, 4, 10})
        drive.emplace(LD_Dictionary(id), ldStreamInfo(LD_Dictionary(id)));
    const auto offered = engine.availableStreamsForLDScreen(drive);
    EXPECT_FALSE(offered.empty());
    EXPECT_TRUE(engine.doesAnyNodeSupportLiveDiagnostics());
    // The trace of a GUI-thread call is recorded on the engine thread.
    settle();
    ASSERT_FALSE(rig.tracing().transactions().empty());
    const auto& trace = *rig.tracing().transactions().back();
    EXPECT_EQ(trace.name(), QStringLiteral("available LD streams"));
    EXPECT_EQ(trace.operation(), QStringLiteral("Drive"));
    EXPECT_EQ(trace.tags().value(QStringLiteral("number available")), QString::number(offered.size()));
    EXPECT_TRUE(trace.finished());

    // The engine thread drops and restores the record and the remote system
    // while this (GUI) thread uses the direct entry points.
    std::atomic<bool> stop{false};
    rig.engine().enqueue(QueueItem::function([&](KivoEngine* e) {
        while (!stop.load()) {
            e->setConnectionRecord(nullptr);
            e->setRemoteSystem(Kivo::System::create());
            QThread::usleep(200);
            e->setConnectionRecord(record);
            e->setRemoteSystem(system);
            QThread::usleep(200);
        }
    }));
    for (int i = 0; i < 40; ++i) {
        engine.availableStreamsForLDScreen(drive);
        engine.doesAnyNodeSupportLiveDiagnostics();
        engine.activeChairAngleLDStreams();
        engine.isLiveDiagnosticsSessionActive();
        if (engine.setupLDSession(offered))
            engine.stopLDSession();
    }
    stop = true;
    settle();
    EXPECT_EQ(engine.connectionRecord(), record);
    engine.stopLDSession();
    EXPECT_FALSE(engine.isLiveDiagnosticsSessionActive());
}
