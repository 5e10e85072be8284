// The engine's tuning tasks against the simulated chair, read with live
// update on, the chair's tuning moving on the radio's clock: the code of
// every unmet condition, the gyro calibration to its end with its results
// carried to the chair, the polling loops' interrupt, the repeating status
// transactions of sip and puff and joystick shaping, and a link lost in the
// middle of a calibration.
#include "TuningSession.h"

#include "engine/core/EngineError.h"

#include "KivoCommon/AccessLevels.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/LinkClock.h"
#include "comms/link/ThreadClass.h"
#include "comms/messages/ChairTuningChairSide.h"
#include "engine/core/QueueItem.h"
#include "simulator/ChairFault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <thread>

using namespace KivoComms::ChairTuning;
using KivoChairSim::ChairFault;
using KivoChairSim::TuningBehaviour;
using KivoComms::ByteVector;

namespace {

// Commands carry the procedure in their first byte (0 ALC, 1 gyro, 2 sip and puff, 3 joystick
// shaping) and the step in the second: 0 asks for the capability, 1 is Start, 2 is Stop. So {1, 2}
// stops a gyro calibration, and {3, 2, 1} stops joystick shaping for prefix 1.
constexpr uint8_t CommandType = 0x39;
// The status requests that the polling loops and the repeating transactions send. Counting them in
// the chair's log shows whether something is still polling.
constexpr uint8_t DataType = 0x3B;
constexpr int CountedAttempts = KivoComms::ThreadClass::CountedAttempts;
// Combined by bitwise or with a parameter's number to give its full id: 138 is 0x8A, so the gyro
// turn demand is looked up as 0x0100008A.
constexpr uint32_t ProgramPrefix = 0x01000000;
constexpr uint8_t RemoteNode = 2;    // its joystick channel has prefix 1
constexpr uint8_t PowerModuleNode = 1; // no joystick channel

// Raw stored value of a parameter. A null pointer gives 0xDEADBEEF rather than a crash, so a
// parameter that was not found also fails the checks that expect 0.
uint32_t word(const std::shared_ptr<Kivo::Parameter>& parameter)
{
    return parameter ? uint32_t(parameter->wordValue().raw()) : 0xDEADBEEFu;
}

// Calls interruptChairTuning from a thread of its own (as the GUI does)
// once the condition holds; joins on destruction.
class Interrupter
{
public:
    // The condition is evaluated on the new thread while the test's own thread is inside a task,
    // so it may only read things that can be read from another thread.
    Interrupter(KivoEngine& engine, std::function<bool()> when)
        : m_thread([&engine, when = std::move(when), this] {
            // Bounded to 20000 sleeps of at least 1 ms, some 20 s or more. After that the
            // interrupt is sent even though the condition never held, so a polling loop under test
            // is ended and the test fails on its checks instead of hanging.
            for (int i = 0; i < 20000 && !when(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.interruptChairTuning();
            done = true;
        })
    {
    }
    // Waiting here keeps the engine and the objects captured by the condition alive until the
    // thread has finished with them. The tests put the object in an inner block so that the
    // interrupt call has returned before they check its effects.
    ~Interrupter() { m_thread.join(); }
    std::atomic<bool> done{false};

private:
    // Declared after the flag because members are constructed in order of declaration: the thread
    // starts running at once and sets the flag, which must exist by then.
    std::thread m_thread;
};

// The tuning chair whose gyro calibration states last stateMs each.
[[nodiscard]] bool beginWithGyroStates(TuningChair& t, int64_t stateMs)
{
    TuningBehaviour behaviour;
    behaviour.gyroStateMs = stateMs;
    return t.begin(TuningChair::Fitting(), behaviour);
}

} // namespace

TEST(EngineTuning, WithoutAChairEveryProcedureFailsWithConnectFailed)
{
    // A level high enough for all three procedures. Below it they would be refused with
    // GenericOperationError, and the missing connection would not be what is tested.
    KivoTest::AccessLevelScope level(Enums::AccessLevel_OEM);
    EngineRig rig;
    struct Case {
        const char* name;
        std::function<bool(KivoEngine*)> slot;
        int data;
    };
    const Case cases[] = {
        {"ALC", [](KivoEngine* e) { return e->configureALCTuning(); }, EngineError::ALCTuning},
        {"gyro", [](KivoEngine* e) { return e->startGyroTuning(); }, EngineError::GyroTuning},
        {"sip and puff", [](KivoEngine* e) { return e->startSipAndPuffTuning(); }, EngineError::SipAndPuffTuning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true so that a slot that did not run at all cannot pass for one that returned
        // false.
        bool result = true;
        const auto outcome = rig.runSteps([&](KivoEngine* e) { result = c.slot(e); });
        EXPECT_FALSE(result);
        EXPECT_EQ(outcome.code, EngineError::ConnectFailed);
        EXPECT_EQ(outcome.data, QVariant(c.data));
    }
}

TEST(EngineTuning, EachUnmetConditionHasItsCodeAndTheProcedureAsErrorData)
{
    // Used as a preparing step, after the chair has been read with live update on, so that only
    // the procedure's own check meets the changed mode.
    const auto liveUpdateOff = [](KivoEngine* e) { return e->setLiveUpdate(true, false); };
    struct Case {
        const char* name;
        // Changes the fitting and the behaviour before the chair is begun. Each row spoils one
        // thing and leaves the rest at its default, so the code can be put down to that one
        // condition.
        std::function<void(TuningChair::Fitting&, TuningBehaviour&)> fit;
        // Null where the row needs no step between reading the chair and starting the procedure.
        std::function<bool(KivoEngine*)> prepare;
        std::function<bool(KivoEngine*)> slot;
        int code;
        int data;
        // Commands the chair saw: capability only, or capability and Start.
        std::size_t commands;
    };
    const auto none = [](TuningChair::Fitting&, TuningBehaviour&) {};
    // The last number shows how far the procedure came. With 0 the engine refused from what it
    // already knew of the chair, with 1 the chair's answer to the capability request ended it, and
    // with 2 the chair was also sent Start and refused it.
    const Case cases[] = {
        {"key without the tuning interface", [](auto& f, auto&) { f.tuningInterface = false; }, nullptr,
         [](KivoEngine* e) { return e->startALCTuning(); }, EngineError::ChairTuningNotSupported, 0, 0},
        {"no node with NAPI 6", [](auto& f, auto&) { f.napi6 = false; }, nullptr,
         [](KivoEngine* e) { return e->configureALCTuning(); }, EngineError::ChairTuningNotSupported, 0, 0},
        {"no gyro module", [](auto& f, auto&) { f.gyroVariant = 0; }, nullptr,
         [](KivoEngine* e) { return e->configureGyroTuning(); }, EngineError::GyroNotConnected, 1, 0},
        {"variant 52 is no gyro module", [](auto& f, auto&) { f.gyroVariant = 52; }, nullptr,
         [](KivoEngine* e) { return e->startGyroTuning(); }, EngineError::GyroNotConnected, 1, 0},
        {"gyro with live update off", none, liveUpdateOff, [](KivoEngine* e) { return e->startGyroTuning(); },
         EngineError::GyroNotInLiveUpdateMode, 1, 0},
        {"no sip-and-puff module", [](auto& f, auto&) { f.sipAndPuffModule = false; }, nullptr,
         [](KivoEngine* e) { return e->startSipAndPuffTuning(); }, EngineError::SipAndPuffNotConnected, 2, 0},
        {"sip and puff with live update off", none, liveUpdateOff,
         [](KivoEngine* e) { return e->testIfSipAndPuffIsAvailable(); }, EngineError::SipAndPuffNotInLiveUpdateMode,
         2, 0},
        {"joystick shaping with live update off", none, liveUpdateOff,
         [](KivoEngine* e) { return e->startJoystickShaping(RemoteNode); },
         EngineError::JoystickShapingNotInLiveUpdateMode, 3, 0},
        {"switched off on the chair", [](auto&, auto& b) { b.capability[LoadCompensation] = SupportedDisabled; },
         nullptr, [](KivoEngine* e) { return e->startALCTuning(); }, EngineError::ChairTuningSupportedDisabled, 0, 1},
        {"not offered by the chair", [](auto&, auto& b) { b.capability[GyroTuning] = Disabled; }, nullptr,
         [](KivoEngine* e) { return e->startGyroTuning(); }, EngineError::ChairTuningDisabled, 1, 1},
        {"start refused", [](auto&, auto& b) { b.refuseStart.insert(SipAndPuff); }, nullptr,
         [](KivoEngine* e) { return e->startSipAndPuffTuning(); }, EngineError::ChairTuningCannotStart, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuningChair t;
        TuningChair::Fitting fitting;
        TuningBehaviour behaviour;
        c.fit(fitting, behaviour);
        ASSERT_TRUE(t.begin(fitting, behaviour));
        if (c.prepare) {
            ASSERT_TRUE(t.run(c.prepare).result.toBool());
        }
        // Taken after the preparing step, so that only commands caused by the slot itself are
        // counted.
        const std::size_t before = t.tuningRequests(CommandType).size();
        const auto outcome = t.run(c.slot);
        EXPECT_FALSE(outcome.result.toBool());
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.data, QVariant(c.data));
        EXPECT_EQ(t.tuningRequests(CommandType, 0).size() - before, c.commands);
        // A procedure that was refused must not go on to poll: no status request at all may have
        // reached the chair.
        EXPECT_TRUE(t.tuningRequests(DataType).empty());
        EXPECT_FALSE(t.engine().sipAndPuffCalibrationActive());
        EXPECT_FALSE(t.engine().joystickShapeCalibrationActive());
    }
}

TEST(EngineTuning, AnUnansweredCapabilityRequestIsACommsError)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    // Silence for 100 commands rather than one, so that repeats of the same request go unanswered
    // as well and the engine has to give up.
    t.chair().addFault(ChairFault::silence(CommandType).times(100));
    const auto outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
    EXPECT_EQ(outcome.code, EngineError::GenericCommsError);
    EXPECT_EQ(outcome.data, QVariant(int(EngineError::GyroTuning)));
}

TEST(EngineTuning, GyroCalibrationRunsToItsEndAndItsResultsReachTheChair)
{
    TuningChair t;
    TuningBehaviour behaviour;
    // Long states: a status exchange on the rig's radio takes up to a
    // second of its time.
    behaviour.gyroStateMs = 10000;
    ASSERT_TRUE(t.begin(TuningChair::Fitting(), behaviour));
    TuningSignals seen(t.engine());
    const auto outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
    ASSERT_TRUE(outcome.result.toBool()) << outcome.code;

    const auto records = seen.gyro();
    ASSERT_FALSE(records.empty());
    // The run of states with neighbouring repeats folded together: records with the states 1, 1,
    // 2, 4, 4, 5 give 1, 2, 4, 5, which still counts as sorted although 3 was missed.
    std::vector<int32_t> states;
    for (const auto& record : records)
        if (states.empty() || states.back() != record.state)
            states.push_back(record.state);
    // The states in their order, ending finished. On a loaded machine the
    // link's clock may pass a whole state between two passes, so one in the
    // middle may go unseen.
    ASSERT_FALSE(states.empty());
    EXPECT_TRUE(std::is_sorted(states.begin(), states.end())) << ::testing::PrintToString(states);
    // The first record must already show a running calibration, not the mode the chair was in
    // before Start.
    EXPECT_GE(states.front(), 1);
    EXPECT_EQ(states.back(), 5);
    // One record a pass: at most one every 250 ms of the 40 s calibration.
    EXPECT_LE(records.size(), 161u);
    // The last record is left out of the comparison because it reports the end and not a running
    // countdown. With six records the pairs up to the fifth are compared; with one or two the loop
    // does nothing.
    for (std::size_t i = 1; i + 1 < records.size(); ++i)
        EXPECT_LT(records[i].timeRemaining, records[i - 1].timeRemaining);

    // These three read the session's own parameters, where the engine puts the results. The
    // chair's store is looked at separately below, since a value could be set here without ever
    // being carried over.
    EXPECT_EQ(word(t.session.parameter(ProgramPrefix | 138)), behaviour.gyroTurnDemandPerDps);
    EXPECT_EQ(word(t.session.parameter(ProgramPrefix | 140)), behaviour.gyroRotationalOffsetX);
    EXPECT_EQ(word(t.session.parameter(ProgramPrefix | 141)), behaviour.gyroRotationalOffsetY);
    // Live update carries the changed parameters to the chair apart from the task's own result, so
    // the store may be compared only after what is outstanding has been worked off.
    t.session.drain();
    const auto store = t.chair().store();
    EXPECT_EQ(store.scalar(ProgramPrefix | 138), behaviour.gyroTurnDemandPerDps);
    EXPECT_EQ(store.scalar(ProgramPrefix | 141), behaviour.gyroRotationalOffsetY);
    // A calibration that ends by itself is not stopped.
    for (const ByteVector& command : t.tuningRequests(CommandType))
        EXPECT_NE(command, (ByteVector{1, 2}));
}

TEST(EngineTuning, GyroResultsNeedTheHeartbeatFlagAndLiveUpdatableParameters)
{
    struct Case {
        const char* name;
        bool heartbeatFlag;
        bool liveUpdatable;
    };
    // Each row takes away one of the two conditions and keeps the other, so neither can hide
    // behind the other's failure.
    const Case cases[] = {
        {"no heartbeat flag within 3 s", false, true},
        {"results not live-updatable", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuningChair t;
        TuningChair::Fitting fitting;
        fitting.gyroResultsLiveUpdatable = c.liveUpdatable;
        TuningBehaviour behaviour;
        // Short states bring the calibration to its end quickly. What is tested comes after it,
        // when the results are to be written.
        behaviour.gyroStateMs = 100;
        behaviour.gyroHeartbeatFlag = c.heartbeatFlag;
        ASSERT_TRUE(t.begin(fitting, behaviour));
        // The wait is measured on the link's clock, on which the chair's tuning moves too, and not
        // on the machine's.
        KivoComms::LinkClock& clock = t.engine().connection()->clock();
        const auto started = clock.now();
        const auto outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
        EXPECT_EQ(outcome.code, EngineError::GyroTuningFailedToSetResults);
        EXPECT_EQ(outcome.data, QVariant(int(EngineError::GyroTuning)));
        // All three must still be 0: a failure may not leave some of the results written and
        // others not.
        for (uint32_t id : {138u, 140u, 141u})
            EXPECT_EQ(word(t.session.parameter(ProgramPrefix | id)), 0u) << id;
        // Only a missing flag makes the engine wait its full time before it gives up, so the lower
        // bound on the elapsed time applies to this row alone.
        if (!c.heartbeatFlag) {
            EXPECT_GE(clock.now() - started, std::chrono::milliseconds(KivoEngine::GyroHeartbeatFlagWaitMs));
        }
    }
}

TEST(EngineTuning, ConfiguringGyroAttachesOnlyToARunningCalibration)
{
    TuningChair t;
    TuningBehaviour behaviour;
    behaviour.gyroStateMs = 100;
    ASSERT_TRUE(t.begin(TuningChair::Fitting(), behaviour));
    TuningSignals seen(t.engine());

    // Not in calibration mode: one status read, no loop.
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->configureGyroTuning(); }).result.toBool());
    // An exact count: a second request would mean that a polling loop had been entered although no
    // calibration was running.
    EXPECT_EQ(t.tuningRequests(DataType).size(), 1u);
    // Runs a whole calibration to its end, so that the chair now reports a finished one and the
    // results are in the program.
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->startGyroTuning(); }).result.toBool());

    // Finished: one record, results not written again.
    const auto turnDemand = t.session.parameter(ProgramPrefix | 138);
    // The value 7 serves as a mark. If configuring wrote the results of the finished calibration
    // once more, the chair's figure would take its place and the last check would fail.
    ASSERT_TRUE(t.run([&](KivoEngine*) {
        turnDemand->setWordValue(Kivo::ScalarValue::fromRaw(7));
        return true;
    }).result.toBool());
    // Both counts are taken after the calibration, so the growth by exactly one below belongs to
    // the configuring alone.
    const std::size_t reads = t.tuningRequests(DataType).size();
    const std::size_t records = seen.gyro().size();
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->configureGyroTuning(); }).result.toBool());
    EXPECT_EQ(t.tuningRequests(DataType).size(), reads + 1);
    ASSERT_EQ(seen.gyro().size(), records + 1);
    EXPECT_EQ(seen.gyro().back().state, CalibrationFinished);
    EXPECT_EQ(word(turnDemand), 7u);
}

TEST(EngineTuning, AlcRunsUntilInterruptedAndSendsNoStop)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    TuningSignals seen(t.engine());
    // Declared outside the block so that it outlives the interrupter, whose thread is joined at
    // the closing brace.
    EngineRig::TaskOutcome outcome;
    {
        // Has to exist before the task starts: the ALC procedure polls until it is interrupted and
        // the call to run does not return before that. Four records prove that the loop was really
        // going round.
        Interrupter interrupter(t.engine(), [&seen] { return seen.alc().size() >= 4; });
        outcome = t.run([](KivoEngine* e) { return e->startALCTuning(); });
    }
    EXPECT_TRUE(outcome.result.toBool());
    // An interrupt is a normal end for the task: it returns true and leaves no error code.
    EXPECT_EQ(outcome.code, 0);
    EXPECT_GE(seen.alc().size(), 4u);
    EXPECT_EQ(seen.alc().back().m1Status, InProgress);
    // The whole list of commands is compared, capability and Start, so a Stop {0, 2} anywhere in
    // it would fail the test.
    EXPECT_EQ(t.tuningRequests(CommandType), (std::vector<ByteVector>{{0, 0}, {0, 1}}));
    // The interrupt is raised once and taken back once. A flag left raised would reach into the
    // next procedure.
    EXPECT_EQ(seen.events(), (std::vector<std::string>{"interrupt 1", "interrupt 0"}));
}

TEST(EngineTuning, AnInterruptedGyroCalibrationIsStoppedAfterTheNextGoodRead)
{
    TuningChair t;
    TuningBehaviour behaviour;
    // A million milliseconds is over a quarter of an hour for each state, so the calibration
    // cannot reach its end within the test and only the interrupt can finish it.
    behaviour.gyroStateMs = 1000000;
    ASSERT_TRUE(t.begin(TuningChair::Fitting(), behaviour));
    TuningSignals seen(t.engine());
    EngineRig::TaskOutcome outcome;
    {
        Interrupter interrupter(t.engine(), [&seen] { return seen.gyro().size() >= 3; });
        outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
    }
    EXPECT_TRUE(outcome.result.toBool()) << outcome.code;
    const auto commands = t.tuningRequests(CommandType);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), (ByteVector{1, 2}));
    // The Stop follows a status read, and that read's record was emitted.
    const auto all = t.chair().requests();
    ASSERT_GE(all.size(), 2u);
    // The size of the log stands for not found. The loop goes through the whole log and so keeps
    // the last Stop it meets.
    std::size_t stop = all.size();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].type == CommandType && all[i].payload == ByteVector{1, 2})
            stop = i;
    std::size_t lastRead = 0;
    for (std::size_t i = 0; i < stop; ++i)
        if (all[i].type == DataType)
            lastRead = i;
    // As many records as status requests: the read during which the interrupt came was still
    // reported and not dropped.
    EXPECT_EQ(seen.gyro().size(), t.tuningRequests(DataType).size());
    EXPECT_LT(lastRead, stop);
    // An empty table on the chair's side shows that the Stop took effect there, beyond merely
    // having been sent.
    EXPECT_TRUE(t.chair().tuning().startedMs.empty());
}

TEST(EngineTuning, SipAndPuffIsFollowedByOneRepeatingRequestEvenAfterARestart)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    TuningSignals seen(t.engine());
    // Unlike the gyro and ALC procedures this one returns as soon as the calibration is under way.
    // The statuses then come from a repeating transaction held by the engine, so no interrupter is
    // needed to get out of it.
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->startSipAndPuffTuning(); }).result.toBool());
    EXPECT_TRUE(t.engine().sipAndPuffCalibrationActive());
    ASSERT_TRUE(seen.waitFor([&] { return seen.sipAndPuff().size(); }, 3));

    // The repeating request is to come at least five times in one second of link time, that is at
    // 200 ms or less on average.
    const std::size_t before = t.tuningRequests(DataType).size();
    ASSERT_TRUE(t.passLinkTime(1000));
    EXPECT_GE(t.tuningRequests(DataType).size() - before, 5u);

    // A restart takes the first repeating request off the link.
    const auto first = t.engine().tuningRun().held(TuningRun::SipAndPuff);
    // Holding the first transaction here keeps the object alive after the engine lets go of it.
    // Its state can then still be asked, and the second cannot be given the same address, which
    // would defeat the comparison.
    ASSERT_TRUE(first);
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->startSipAndPuffTuning(); }).result.toBool());
    const auto second = t.engine().tuningRun().held(TuningRun::SipAndPuff);
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Some link time must pass before the states are compared, so that the first transaction can
    // finish an exchange it was in the middle of.
    ASSERT_TRUE(t.passLinkTime(300));
    EXPECT_EQ(first->state(), KivoComms::KivoTransaction::Idle) << "the first repeating request was left running";
    EXPECT_NE(second->state(), KivoComms::KivoTransaction::Idle);

    // The GUI's direct interrupt: the request goes, the chair is told to stop.
    t.engine().interruptChairTuning();
    // Checked with no waiting in between: by the time the interrupt call returns, the request has
    // been given up and the Stop is already in the chair's log.
    EXPECT_FALSE(t.engine().sipAndPuffCalibrationActive());
    EXPECT_EQ(t.tuningRequests(CommandType).back(), (ByteVector{2, 2}));
    // Lets a status request that was already on its way arrive before the count is taken.
    // Otherwise it would look like polling that goes on after the Stop.
    ASSERT_TRUE(t.passLinkTime(300));
    const std::size_t stopped = t.tuningRequests(DataType).size();
    ASSERT_TRUE(t.passLinkTime(1000));
    EXPECT_EQ(t.tuningRequests(DataType).size(), stopped);
    for (const auto& record : seen.sipAndPuff()) {
        EXPECT_GE(record.pressurePercentage, 0);
        EXPECT_LE(record.pressurePercentage, 100);
    }
    // A second interrupt finds nothing to stop.
    const std::size_t commands = t.tuningRequests(CommandType).size();
    t.engine().interruptChairTuning();
    EXPECT_EQ(t.tuningRequests(CommandType).size(), commands);
}

TEST(EngineTuning, JoystickShapingAsksForItsPrefixAndEndsWhenAnotherAnswers)
{
    struct Case {
        const char* name;
        bool foreign;
    };
    for (const Case& c : {Case{"own joystick", false}, Case{"another joystick answers", true}}) {
        SCOPED_TRACE(c.name);
        TuningChair t;
        TuningBehaviour behaviour;
        behaviour.joystickForeignPrefix = c.foreign;
        ASSERT_TRUE(t.begin(TuningChair::Fitting(), behaviour));
        TuningSignals seen(t.engine());
        ASSERT_TRUE(t.run([](KivoEngine* e) { return e->startJoystickShaping(RemoteNode); }).result.toBool());
        // The engine was given node 2 and has worked out prefix 1 from it. This prefix is the
        // third byte in the commands and status requests checked below.
        EXPECT_EQ(t.engine().joystickShapingPrefix(), 1);
        // Another joystick's answer may already have ended it on a loaded
        // machine (the link's clock runs on meanwhile).
        if (!c.foreign) {
            EXPECT_TRUE(t.engine().joystickShapeCalibrationActive());
        }
        if (c.foreign) {
            // The error and the queued interrupt (its two events) in either order.
            ASSERT_TRUE(seen.waitFor([&] { return seen.events().size(); }, 3, 30000));
            const auto events = seen.events();
            // Counted rather than compared in sequence, because the error and the interrupt's
            // events may come in either order. It must be reported once, not again for each
            // further answer.
            EXPECT_EQ(std::count(events.begin(), events.end(), "joystickShapingError"), 1);
            // The interrupt that follows a foreign answer is queued, so the queue has to be worked
            // off before the calibration can be expected to be over.
            t.session.drain();
            EXPECT_TRUE(seen.joystick().empty());
            EXPECT_FALSE(t.engine().joystickShapeCalibrationActive());
            // The Stop carries the prefix that was asked for, 1, and not that of the joystick that
            // answered.
            EXPECT_EQ(t.tuningRequests(CommandType).back(), (ByteVector{3, 2, 1}));
        } else {
            ASSERT_TRUE(seen.waitFor([&] { return seen.joystick().size(); }, 5));
            EXPECT_EQ(seen.joystick().back().prefix, 1);
            EXPECT_TRUE(seen.events().empty());
            t.engine().interruptChairTuning();
        }
        // These checks hold for both cases, whichever way the calibration ended: a foreign answer
        // must not change the prefix the engine asks with.
        EXPECT_EQ(t.tuningRequests(CommandType).front(), (ByteVector{3, 0, 1}));
        for (const ByteVector& status : t.tuningRequests(DataType))
            EXPECT_EQ(status, (ByteVector{3, 0, 1}));
    }
}

TEST(EngineTuning, AJoystickWithoutOneShapingPrefixIsNotShaped)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    // A shaping that works comes first. It leaves the prefix at 1, and the refused starts below
    // must leave that value and the number of commands as they were.
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->startJoystickShaping(RemoteNode); }).result.toBool());
    t.engine().interruptChairTuning();
    const std::size_t commands = t.tuningRequests(CommandType).size();
    // Two ways to have no prefix: a node that is there but has no joystick channel, and a node
    // number that the chair does not have.
    for (uint8_t node : {PowerModuleNode, uint8_t(99)}) {
        SCOPED_TRACE(int(node));
        const auto outcome = t.run([node](KivoEngine* e) { return e->startJoystickShaping(node); });
        EXPECT_FALSE(outcome.result.toBool());
        // The slot returns false without counting as a failed task, so this refusal raises no
        // error.
        EXPECT_FALSE(outcome.failed);
        EXPECT_EQ(t.tuningRequests(CommandType).size(), commands);
        EXPECT_EQ(t.engine().joystickShapingPrefix(), 1);
    }
}

TEST(EngineTuning, CommittedShapingValuesGoIntoTheProgramOfThePrefix)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    TuningSignals seen(t.engine());
    const auto outcome
        = t.run([](KivoEngine* e) { return e->commitJoystickShapingResults(1, 40.0, 50.0, 60.0, 70.0); });
    ASSERT_TRUE(outcome.result.toBool());
    EXPECT_EQ(seen.events(), (std::vector<std::string>{"commitComplete"}));
    // The order of the arguments is not that of the parameter numbers: the first two values go to
    // 230 and 231, the last two to 228 and 229. So 60.0 ends up in 0x010000E4.
    const std::pair<uint32_t, double> expected[] = {{230, 40.0}, {231, 50.0}, {228, 60.0}, {229, 70.0}};
    // Each holds what the value as a real number gives it: setting it again
    // changes nothing.
    for (const auto& [id, value] : expected) {
        const auto parameter = t.session.parameter(ProgramPrefix | id);
        ASSERT_TRUE(parameter) << id;
        const uint32_t committed = word(parameter);
        // A parameter that the commit did not reach would read 0.
        EXPECT_NE(committed, 0u) << id;
        // The value is copied under its own name because a lambda cannot capture a structured
        // binding directly before C++20.
        t.run([&, value = value](KivoEngine*) {
            parameter->setValue(QVariant(value));
            return true;
        });
        EXPECT_EQ(word(parameter), committed) << id;
    }
}

TEST(EngineTuning, ALostLinkEndsAGyroCalibrationWithACommsError)
{
    TuningChair t;
    TuningBehaviour behaviour;
    behaviour.gyroStateMs = 1000000;
    ASSERT_TRUE(t.begin(TuningChair::Fitting(), behaviour));
    TuningSignals seen(t.engine());
    // The link goes at the third status request: two records came first.
    t.chair().addFault(ChairFault::dropLink(DataType).nth(3));
    const auto outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
    EXPECT_FALSE(outcome.result.toBool());
    // Either code is accepted, since it depends on the moment at which the loop notices that the
    // link has gone.
    EXPECT_TRUE(outcome.code == EngineError::GenericCommsError || outcome.code == EngineError::GenericOperationError)
        << outcome.code;
    EXPECT_EQ(outcome.data, QVariant(int(EngineError::GyroTuning)));
    EXPECT_FALSE(seen.gyro().empty());
    // No results may be taken from a calibration that was cut off: the parameters stay at 0.
    for (uint32_t id : {138u, 140u, 141u})
        EXPECT_EQ(word(t.session.parameter(ProgramPrefix | id)), 0u);
}

TEST(EngineTuning, ProceduresBelowTheirViewsLevelAreRefusedWithoutTouchingTheChair)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    struct Case {
        const char* name;
        int level;
        std::function<bool(KivoEngine*)> slot;
        int data;
    };
    // Each level lies just under what the procedure asks for. Gyro needs OEM, so Dealer is too
    // low; ALC and the shaping commit need Dealer, so 8 is too low.
    const Case cases[] = {
        {"gyro below OEM", Enums::AccessLevel_Dealer, [](KivoEngine* e) { return e->startGyroTuning(); }, 1},
        {"ALC below Dealer", 8, [](KivoEngine* e) { return e->configureALCTuning(); }, 0},
        {"shaping commit below Dealer", 8,
         [](KivoEngine* e) { return e->commitJoystickShapingResults(1, 1, 2, 3, 4); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Lowered only after the session has begun, so the chair is read at the session's usual
        // level and the procedure alone meets the lower one.
        AccessLevels::instance()->setKeyAccessLevel(c.level);
        const auto outcome = t.run(c.slot);
        EXPECT_FALSE(outcome.result.toBool());
        EXPECT_EQ(outcome.code, EngineError::GenericOperationError);
        // GenericOperationError is used for other failures as well; the text is what ties this one
        // to the access level.
        EXPECT_EQ(outcome.text, QStringLiteral("insufficient access level"));
        EXPECT_EQ(outcome.data, QVariant(c.data));
        // The total is looked at, not a difference: not even the capability request may go out
        // before the level has been checked.
        EXPECT_TRUE(t.tuningRequests(CommandType).empty());
    }
    // The refused commit would have put 2 here, its second value. The parameter must be untouched.
    EXPECT_EQ(word(t.session.parameter(ProgramPrefix | 231)), 0u);
}

// An interrupt that comes while the task is still asking the chair (here
// during its Start) ends the calibration at the loop's first pass.
TEST(EngineTuning, AnInterruptBeforeThePollingLoopBeginsIsKept)
{
    TuningChair t;
    ASSERT_TRUE(beginWithGyroStates(t, 2000));
    // An interrupt before the task belongs to an earlier procedure.
    t.engine().interruptChairTuning();
    // Created after the early interrupt, so that only what the procedure itself emits is recorded.
    TuningSignals seen(t.engine());
    // The Start (the second command) is answered late: the interrupt comes meanwhile.
    t.chair().addFault(ChairFault::late(CommandType, 1500).nth(2));
    EngineRig::TaskOutcome outcome;
    {
        // Waits until Start {1, 1} is in the chair's log. Its answer is held back by 1500 ms, so
        // the interrupt falls between the sending of Start and the first pass of the loop.
        Interrupter interrupter(t.engine(), [&t] {
            const auto commands = t.tuningRequests(CommandType);
            return std::find(commands.begin(), commands.end(), ByteVector{1, 1}) != commands.end();
        });
        outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
    }
    EXPECT_TRUE(outcome.result.toBool()) << outcome.code;
    // One record shows that the loop made its first pass, read the status and ended there. None
    // would mean it was left before reading, more that the interrupt was lost.
    EXPECT_EQ(seen.gyro().size(), 1u);
    const auto commands = t.tuningRequests(CommandType);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), (ByteVector{1, 0}));
    EXPECT_EQ(commands.back(), (ByteVector{1, 2}));
    EXPECT_TRUE(t.chair().tuning().startedMs.empty());
    // The calibration was stopped short, so no result may have been written.
    EXPECT_EQ(word(t.session.parameter(ProgramPrefix | 138)), 0u);
}

// One procedure at a time: a second start while one polls the chair, or
// while one is queued, never reaches the queue; an interrupt also takes out
// a start that had not begun.
TEST(EngineTuning, ASecondStartInTheWindowSaysWhyNothingHappens)
{
    TuningChair t;
    ASSERT_TRUE(beginWithGyroStates(t, 1000000));
    TuningSignals seen(t.engine());
    KivoEngine& engine = t.engine();
    engine.unsetCliMode();
    t.rig().answerDialogs({});
    // Counts the notification lines in the rig's log. The tests compare the count before and
    // after, so earlier notifications do no harm.
    const auto notices = [&t] {
        int count = 0;
        for (const QString& line : t.rig().log())
            count += line.startsWith(QLatin1String("notification")) ? 1 : 0;
        return count;
    };
    // Put straight into the queue instead of being run to its end, because the test has to go on
    // while the calibration occupies the engine.
    engine.enqueue(QueueItem::make(QStringLiteral("startGyroTuning"), QueuePriority::DEFAULT, QueueNotify::NOTIFY),
                   false);
    // Two records make sure the first procedure is really polling, so the next start is refused
    // because of a running one and not a waiting one.
    ASSERT_TRUE(seen.waitFor([&seen] { return seen.gyro().size(); }, 2));
    const int before = notices();
    engine.enqueue(QueueItem::make(QStringLiteral("startALCTuning"), QueuePriority::DEFAULT, QueueNotify::NOTIFY),
                   false);
    EXPECT_EQ(notices(), before + 1) << "told at once, from the caller's thread";
    // The calibration would go on far beyond the test; the interrupt frees the engine before
    // everything is taken down.
    engine.interruptChairTuning();
    ASSERT_TRUE(t.rig().waitFor(QStringLiteral("finished startGyroTuning ok 0")));
}

TEST(EngineTuning, ASecondStartIsRefusedAndAnInterruptWithdrawsAQueuedOne)
{
    TuningChair t;
    ASSERT_TRUE(beginWithGyroStates(t, 1000000));
    TuningSignals seen(t.engine());
    KivoEngine& engine = t.engine();
    const auto start = [&engine](const char* name) {
        engine.enqueue(QueueItem::make(QString::fromLatin1(name), QueuePriority::DEFAULT, QueueNotify::NOTIFY), false);
    };
    // The engine queues refreshes of its own meanwhile.
    const auto queuedTuning = [&engine] {
        // Keeps only the names that contain Tuning, so the comparison does not depend on what else
        // is waiting.
        QStringList tuning;
        for (const QString& name : engine.pendingTaskNames())
            if (name.contains(QLatin1String("Tuning")))
                tuning << name;
        return tuning;
    };

    start("startGyroTuning");
    ASSERT_TRUE(seen.waitFor([&seen] { return seen.gyro().size(); }, 2));
    start("startGyroTuning");
    start("startALCTuning");
    // Both starts are gone, the repetition of the running procedure as well as the other one: the
    // rule is one procedure at a time, not one of each kind.
    EXPECT_TRUE(queuedTuning().isEmpty()) << queuedTuning().join(' ').toStdString();
    engine.interruptChairTuning();
    // The running procedure must be over before the second part, which is about a start that is
    // waiting.
    ASSERT_TRUE(t.rig().waitFor(QStringLiteral("finished startGyroTuning ok 0")));

    // Behind a task that holds the engine: the first start waits, the second is refused.
    std::promise<void> holding;
    std::promise<void> release;
    // A shared future can be copied along with the task's function, which a plain future cannot.
    std::shared_future<void> released = release.get_future().share();
    engine.enqueue(QueueItem::function([&holding, released](KivoEngine*) {
        holding.set_value();
        released.wait();
    }), false);
    // From here on the engine is held by the task itself, so whatever is started next has to stay
    // in the queue.
    holding.get_future().wait();
    start("startALCTuning");
    start("startGyroTuning");
    // The first start to come keeps its place; the later one is turned away and does not replace
    // it.
    EXPECT_EQ(queuedTuning(), QStringList{QStringLiteral("startALCTuning")});
    engine.interruptChairTuning();
    // Checked while the engine is still held: the interrupt took the start out of the queue, and
    // it was not merely run in the meantime.
    EXPECT_TRUE(queuedTuning().isEmpty());
    release.set_value();
    // An empty task behind all the others: once it has run, a start that had wrongly stayed in the
    // queue would have had its turn and shown up in the commands below.
    t.rig().runTask([](KivoEngine*) {});

    // The commands of the one gyro calibration and nothing else. An ALC start that got through
    // would have added {0, 0}.
    EXPECT_EQ(t.tuningRequests(CommandType), (std::vector<ByteVector>{{1, 0}, {1, 1}, {1, 2}}));
    EXPECT_EQ(t.rig().count(QStringLiteral("finished startGyroTuning ok 0")), 1);
    EXPECT_TRUE(t.chair().tuning().startedMs.empty());
}

// However a gyro loop after its own Start ends short of a finished
// calibration, it fails with its code and, while the link is up, stops the
// chair's calibration; the engine thread is free again.
TEST(EngineTuning, EveryWayOutOfAGyroLoopEndsItAndStopsTheChairWhileConnected)
{
    // Builds a fault that answers a status request with a well-formed gyro status of the given
    // state, while the simulated chair itself goes on calibrating. Only the engine's reaction to
    // the reply can therefore stop it.
    const auto statusReply = [](int32_t state) {
        GyroTuningStatusData status;
        status.state = state;
        return ChairFault::replyInstead(DataType, 0x3C,
                                        tuningResponsePayload(GyroTuning, Status, encodeStatusBody(status)));
    };
    struct Case
    {
        const char* name;
        ChairFault fault;
        int code;
        // Whether the chair must have been sent a Stop. Without a link there is no way to send
        // one.
        bool stopped;
    };
    // Every fault strikes at the third status request, so the loop has had two good reads and is
    // in full swing when it goes wrong.
    const Case cases[] = {
        {"the chair reports an error", statusReply(255).nth(3), EngineError::GenericOperationError, true},
        {"the chair left calibration mode", statusReply(NotInCalibrationMode).nth(3),
         EngineError::GenericOperationError, true},
        {"a general status reply", ChairFault::generalStatus(DataType, 0x50).nth(3), EngineError::GenericCommsError,
         true},
        {"a reply that does not decode", ChairFault::replyInstead(DataType, 0x3C, {1, 0}).nth(3),
         EngineError::GenericCommsError, true},
        // Each attempt answered with a broken frame (silence in the last
        // attempt would count as a lost link).
        {"no good reply", ChairFault::corruptCrc(DataType).nth(3).times(CountedAttempts),
         EngineError::GenericCommsError, true},
        {"the link is lost", ChairFault::dropLink(DataType).nth(3), EngineError::GenericCommsError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TuningChair t;
        ASSERT_TRUE(beginWithGyroStates(t, 1000000));
        // Counted by status requests, which begin only with the loop, so the capability and Start
        // exchanges before it go through undisturbed.
        t.chair().addFault(c.fault);
        const auto outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
        EXPECT_FALSE(outcome.result.toBool());
        // While connected the code must match exactly. After a lost link two codes are possible,
        // depending on where the loop noticed it.
        if (c.stopped) {
            EXPECT_EQ(outcome.code, c.code);
        } else {
            EXPECT_TRUE(outcome.code == c.code || outcome.code == EngineError::GenericOperationError) << outcome.code;
        }
        EXPECT_EQ(outcome.data, QVariant(int(EngineError::GyroTuning)));
        const auto commands = t.tuningRequests(CommandType);
        const bool stopSent = std::find(commands.begin(), commands.end(), ByteVector{1, 2}) != commands.end();
        EXPECT_EQ(stopSent, c.stopped);
        if (c.stopped) {
            EXPECT_TRUE(t.chair().tuning().startedMs.empty());
        }
        // A loop still occupying the engine thread would keep this task from running.
        bool ranAfter = false;
        t.rig().runTask([&ranAfter](KivoEngine*) { ranAfter = true; });
        EXPECT_TRUE(ranAfter);
    }
}

// A cancel that reaches the engine while the read reporting the end is on
// its way: the results stay out of the program.
TEST(EngineTuning, GyroResultsAreNotWrittenAfterAnInterrupt)
{
    TuningChair t;
    ASSERT_TRUE(beginWithGyroStates(t, 100));
    KivoEngine& engine = t.engine();
    // The direct connection runs the function inside the emit, on the thread of the loop. The
    // interrupt is therefore in place before the loop goes on from the finished record to its
    // results; a queued call could come after they were written.
    QObject::connect(&engine, &KivoEngine::gyroTuningStatusDataChanged, &engine,
                     [&engine](GyroTuningStatusData status) {
                         if (status.state == CalibrationFinished)
                             engine.interruptChairTuning();
                     },
                     Qt::DirectConnection);
    const auto outcome = t.run([](KivoEngine* e) { return e->startGyroTuning(); });
    // The interrupt wins over the finished calibration, but the task still counts as successful.
    EXPECT_TRUE(outcome.result.toBool()) << outcome.code;
    for (uint32_t id : {138u, 140u, 141u})
        EXPECT_EQ(word(t.session.parameter(ProgramPrefix | id)), 0u) << id;
}

// The program closing while the chair calibrates: the quit, from another
// thread as the window's, stops the calibration while the link is up, and
// the loop ends by the interrupt rather than by the lost link.
TEST(EngineTuning, AQuitStopsARunningCalibrationBeforeTheLinkGoes)
{
    TuningChair t;
    ASSERT_TRUE(beginWithGyroStates(t, 1000000));
    TuningSignals seen(t.engine());
    t.engine().enqueue(
        QueueItem::make(QStringLiteral("startGyroTuning"), QueuePriority::DEFAULT, QueueNotify::NOTIFY), false);
    // Quitting before the loop is polling would test a different case, so two records are awaited
    // first.
    ASSERT_TRUE(seen.waitFor([&seen] { return seen.gyro().size(); }, 2));
    t.engine().quit();
    // The ending ok 0 tells the two ways out apart: a loop ended by the lost link would have
    // finished with an error code.
    ASSERT_TRUE(t.rig().waitFor(QStringLiteral("finished startGyroTuning ok 0")));
    const auto commands = t.tuningRequests(CommandType);
    ASSERT_FALSE(commands.empty());
    // The Stop is in the chair's log, so it was sent while the link was still up.
    EXPECT_EQ(commands.back(), (ByteVector{1, 2}));
    EXPECT_TRUE(t.chair().tuning().startedMs.empty());
}
