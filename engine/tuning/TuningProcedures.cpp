/*
 * Drives the chair's four tuning procedures over the link. Each one is a row of function pointers
 * filled from templates on the tuning type; configureTuningProcedure() and startTuningProcedure()
 * take a row through the availability check, then a status read or a Start, then its status loop.
 * ALC and gyro poll on the calling thread until they end, while sip-and-puff and joystick shaping
 * leave a periodic transaction with the link's worker and return at once. Both kinds share the
 * engine's TuningRun, through which interruptChairTuningNow() ends them. Results are EngineError
 * codes, tested as zero for success.
 */
#include "engine/tuning/TuningProcedures.h"

#include "engine/core/EngineError.h"
#include "engine/core/KivoEngine.h"
#include "engine/tuning/TuningRun.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/LinkClock.h"

#include <QMetaObject>

#include <array>
#include <atomic>
#include <chrono>

namespace KivoTuning {

namespace {

using namespace KivoComms::ChairTuning;
using Clock = KivoComms::LinkClock;

constexpr uint32_t GyroResultPrefix = 1;

// The joystick's shaping prefix travels with every joystick-shaping request.
template <TuningType Tuning>
KivoComms::ByteVector extraBytes(KivoEngine& engine)
{
    if constexpr (Tuning == JoystickShaping)
        return shapingPrefixBytes(engine.joystickShapingPrefix());
    else
        return {};
}

// Without a link the steady clock stands in, so the polling loop can still time its reads while
// the link is away.
std::shared_ptr<Clock> clockOf(KivoEngine& engine)
{
    const auto link = engine.connection();
    return link ? link->sharedClock() : Clock::steady();
}

// Reduces the chair's gyro states to the three the loops need. A state not listed, an error for
// instance, becomes NotRunning, which ends the gyro loop with an error.
int tuningStateOf(const GyroTuningStatusData& status)
{
    switch (status.state) {
    case WaitingForUserInput:
    case Accelerating:
    case CollectingData:
    case Decelerating:
        return Running;
    case CalibrationFinished:
        return Finished;
    default:
        return NotRunning;
    }
}

// Taken for the records other than gyro's, for which the plain overload above is the better match.
// They always count as running, so their loops end by an interrupt or a failed exchange, never by
// finishing.
template <typename Record>
int tuningStateOf(const Record&)
{
    return Running;
}

template <TuningType Tuning>
int preconditions(KivoEngine& engine)
{
    if constexpr (Tuning == LoadCompensation)
        return checkALCTuningPreconditions(engine);
    else if constexpr (Tuning == GyroTuning)
        return checkGyroTuningPreconditions(engine);
    else if constexpr (Tuning == SipAndPuff)
        return checkSipAndPuffPreconditions(engine);
    else
        return checkJoystickShapingPreconditions(engine);
}

template <TuningType Tuning>
int checkAvailable(KivoEngine& engine)
{
    // The engine's own checks come first, so a missing module or a switched-off live update costs
    // no exchange with the chair. The test relies on EngineError::None being zero.
    if (const int code = preconditions<Tuning>(engine))
        return code;
    const auto link = engine.connection();
    // The link can go away after the preconditions saw it, so it is tested again; the counted
    // reference then keeps it for the whole exchange.
    if (!link)
        return EngineError::GenericOperationError;
    const auto reply = link->sync_transaction<CommandRequest<Tuning, AnnounceCapability>>(extraBytes<Tuning>(engine));
    if (!replyOk(reply))
        return EngineError::GenericCommsError;
    // Only SupportedEnabled lets the procedure go on. The two disabled answers keep codes of their
    // own, and a value outside these three is a generic error.
    switch (reply->capability) {
    case SupportedEnabled:
        return EngineError::None;
    case SupportedDisabled:
        return EngineError::ChairTuningSupportedDisabled;
    case Disabled:
        return EngineError::ChairTuningDisabled;
    default:
        return EngineError::GenericOperationError;
    }
}

template <TuningType Tuning>
int start(KivoEngine& engine)
{
    const auto link = engine.connection();
    if (!link)
        return EngineError::GenericOperationError;
    const auto reply = link->sync_transaction<CommandRequest<Tuning, Start>>(extraBytes<Tuning>(engine));
    if (!replyOk(reply))
        return EngineError::GenericCommsError;
    // The chair's refusal, CannotStart, stays distinct from a missing or bad reply, which was
    // already returned as a comms error.
    switch (reply->result) {
    case Started:
        return EngineError::None;
    case CannotStart:
        return EngineError::ChairTuningCannotStart;
    default:
        return EngineError::GenericOperationError;
    }
}

// A valid reply is all that success means here; nothing further is read from it.
template <TuningType Tuning>
int stop(KivoEngine& engine)
{
    const auto link = engine.connection();
    if (!link)
        return EngineError::GenericOperationError;
    const auto reply = link->sync_transaction<CommandRequest<Tuning, Stop>>(extraBytes<Tuning>(engine));
    return replyOk(reply) ? EngineError::None : EngineError::GenericCommsError;
}

// One synchronous status read. With applyResults a finished gyro
// calibration's results go into the program (only the polling loop asks).
template <TuningType Tuning>
int readStatus(KivoEngine& engine, int& state, bool applyResults)
{
    const auto link = engine.connection();
    if (!link)
        return EngineError::GenericOperationError;
    const auto reply = link->sync_transaction<DataRequest<Tuning, Status>>();
    if (!replyOk(reply))
        return EngineError::GenericCommsError;
    // Every valid status reaches the views, including the last one and one that was read while an
    // interrupt is pending.
    emitTuningStatus(engine, reply->data);
    // Written only after a good reply, so on a failed exchange the caller's state keeps its
    // starting value. pollStatus() needs this to tell a failed exchange from results that could
    // not be applied.
    state = tuningStateOf(reply->data);
    if constexpr (Tuning == GyroTuning) {
        // A calibration the user cancelled leaves the program alone, also
        // when the chair finished it just before.
        if (state == Finished && applyResults && !engine.tuningRun().interruptRequested())
            return applyGyroResults(engine, reply->data);
    }
    return EngineError::None;
}

// The single read used when attaching to a procedure. It never applies results, so a gyro
// calibration that had already finished leaves the program unchanged.
template <TuningType Tuning>
int readStatusStep(KivoEngine& engine, int& state)
{
    return readStatus<Tuning>(engine, state, false);
}

// Joystick shaping is never configured and its status has no exchange of
// its own: it is running as far as the engine can tell.
int joystickReadStatus(KivoEngine&, int& state)
{
    state = Running;
    return EngineError::None;
}

// Sleeps on the link's clock until the deadline; an early wake-up sleeps
// again for the rest.
void sleepUntil(Clock& clock, Clock::TimePoint deadline)
{
    // Rounded up to whole milliseconds: with 0.4 ms left, rounding down would sleep 0 ms and the
    // loop would spin until the deadline.
    for (auto now = clock.now(); now < deadline; now = clock.now())
        clock.sleepFor(std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
}

// A gyro loop that ends before the calibration finished leaves the chair
// out of calibration mode while the link is up; the Stop's answer is not
// waited for as a condition of the end.
int endGyroLoop(KivoEngine& engine, int code)
{
    if (engine.isConnected())
        stopGyroTuning(engine);
    // Returns the code that ended the loop and not the Stop's, so the task reports the first
    // cause.
    return code;
}

// The ALC and gyro loop on the engine thread. It keeps the cadence of the
// period from its first read, so the time an exchange takes does not add
// up; after an overrun of a whole period it starts the count again. A gyro
// loop also ends when the chair reports it is not calibrating (it left
// calibration mode or met an error).
template <TuningType Tuning>
int pollStatus(KivoEngine& engine)
{
    TuningRun& run = engine.tuningRun();
    // Ties pollingEnds() to leaving the function, so each return below, or an exception, ends the
    // polling. Copying is ruled out because a copy's destructor would end it a second time.
    struct Polling
    {
        explicit Polling(TuningRun& run)
            : run(run)
        {
            run.pollingBegins();
        }
        ~Polling() { run.pollingEnds(); }
        Polling(const Polling&) = delete;
        Polling& operator=(const Polling&) = delete;
        TuningRun& run;
    } polling(run);
    const std::chrono::milliseconds period(KivoEngine::TuningPollPeriodMs);
    std::shared_ptr<Clock> clock = clockOf(engine);
    Clock::TimePoint next = clock->now();
    for (;;) {
        int state = Running;
        if (const int code = readStatus<Tuning>(engine, state, Tuning == GyroTuning)) {
            // The state tells two failures apart. Finished means the calibration is over but its
            // results could not be applied, so there is nothing to stop; otherwise the exchange
            // failed and the chair may still be calibrating, so a Stop is tried.
            if constexpr (Tuning == GyroTuning)
                return state == Finished ? code : endGyroLoop(engine, code);
            else
                return code;
        }
        // Looked at right after the read, so an interrupt that came during the exchange is not
        // left waiting for another period. interruptChairTuningNow() only raises the request for a
        // gyro run; the Stop goes out here, on the polling thread, and its result becomes the
        // task's.
        if (run.interruptRequested()) {
            if constexpr (Tuning == GyroTuning)
                return state == Finished ? EngineError::None : stopGyroTuning(engine);
            else
                return EngineError::None;
        }
        if (state == Finished)
            return EngineError::None;
        if constexpr (Tuning == GyroTuning) {
            if (state == NotRunning)
                return endGyroLoop(engine, EngineError::GenericOperationError);
        }
        // A reconnect during the run can bring a link with another clock. Time points of two
        // clocks cannot be compared, so the cadence then starts anew on the current one.
        const std::shared_ptr<Clock> now = clockOf(engine);
        if (now != clock) {
            clock = now;
            next = clock->now();
        }
        // With a period of 500 ms, say, and a first read at 0 that takes 120 ms, the next is due
        // at 500 and the sleep is 380 ms. Had the read taken 700 ms, 500 would be past and the
        // next would be due at 700 + 500 = 1200.
        next += period;
        if (next <= clock->now())
            next = clock->now() + period;
        sleepUntil(*clock, next);
    }
}

template <TuningType Tuning>
void onStatusRun(KivoEngine& engine, KivoComms::KivoTransaction& transaction, std::atomic<bool>& aborted)
{
    const auto reply = transaction.takeReply<DataResponse<Tuning, Status>>(0);
    bool good = replyOk(reply) && transaction.error() == 0;
    // The reply must also echo the prefix that was asked for; a status for another prefix counts
    // as a failure, just like a lost reply.
    if constexpr (Tuning == JoystickShaping)
        good = good && reply->data.prefix == engine.joystickShapingPrefix();
    // A good status is passed on even after a failure was reported; only the failure report is
    // limited to one.
    if (good) {
        emitTuningStatus(engine, reply->data);
        return;
    }
    // The transaction repeats until the interrupt withdraws it: report the
    // failure once.
    if (aborted.exchange(true))
        return;
    if constexpr (Tuning == JoystickShaping)
        abortJoystickShaping(engine);
    else
        abortSipAndPuff(engine);
}

// The sip-and-puff and joystick-shaping following: a status request every
// 100 ms on the link's worker, in the procedure's holder; the task ends at once.
template <TuningType Tuning>
int execRequestDataLoop(KivoEngine& engine)
{
    const auto link = engine.connection();
    if (!link)
        return EngineError::GenericOperationError;
    auto transaction = std::make_shared<KivoComms::KivoTransaction>(
        std::make_unique<DataRequest<Tuning, Status>>(extraBytes<Tuning>(engine)));
    // Shared with the handler, which outlives this function. Each run makes a new flag, so a
    // failure reported in one run does not silence the next.
    auto aborted = std::make_shared<std::atomic<bool>>(false);
    KivoEngine* target = &engine;
    // The engine is captured as a plain pointer, so it has to outlive the transaction.
    transaction->setOnFinished([target, aborted](KivoComms::KivoTransaction& finished) {
        onStatusRun<Tuning>(*target, finished, *aborted);
    });
    transaction->setClock(link->sharedClock());
    transaction->setPeriodic(
        {KivoComms::KivoTransaction::Schedule::Periodic, KivoEngine::TuningRepeatPeriodMs, false});
    // Handed over last, with handler, clock and schedule in place, because the worker may run it
    // from here on. The holder is also where interruptChairTuningNow() finds it again.
    engine.tuningRun().replace(Tuning == SipAndPuff ? TuningRun::SipAndPuff : TuningRun::JoystickShaping, *link,
                               std::move(transaction));
    return EngineError::None;
}

// One body for the four status signals: the pointer to member names the signal, and the record's
// type is deduced from the status.
template <typename Record, typename Signal>
void emitStatus(KivoEngine& engine, Signal signal, const Record& status)
{
    const Record copy = status;
    emit(engine.*signal)(copy);
}

} // namespace

// The entries go by position: status loop, single status read, availability check, start. Three of
// them have the same signature, so swapping those would still compile. The static row is built on
// the first call and lives to the end of the program, so the reference stays valid.
const TuningProcedure& tuningProcedureAlc()
{
    static const TuningProcedure row{&pollStatus<LoadCompensation>, &readStatusStep<LoadCompensation>,
                                     &checkAvailable<LoadCompensation>, &start<LoadCompensation>};
    return row;
}

const TuningProcedure& tuningProcedureGyro()
{
    static const TuningProcedure row{&pollStatus<GyroTuning>, &readStatusStep<GyroTuning>,
                                     &checkAvailable<GyroTuning>, &start<GyroTuning>};
    return row;
}

// Its loop entry sets up the periodic request and returns, so unlike the ALC and gyro rows it does
// not hold the engine thread.
const TuningProcedure& tuningProcedureSipAndPuff()
{
    static const TuningProcedure row{&execRequestDataLoop<SipAndPuff>, &readStatusStep<SipAndPuff>,
                                     &checkAvailable<SipAndPuff>, &start<SipAndPuff>};
    return row;
}

const TuningProcedure& tuningProcedureJoystickShaping()
{
    static const TuningProcedure row{&execRequestDataLoop<JoystickShaping>, &joystickReadStatus,
                                     &checkAvailable<JoystickShaping>, &start<JoystickShaping>};
    return row;
}

int configureTuningProcedure(KivoEngine& engine, const TuningProcedure& procedure)
{
    // An interrupt from here on ends what this task begins.
    engine.tuningRun().clearInterrupt();
    if (const int code = procedure.checkAvailable(engine))
        return code;
    int state = NotRunning;
    if (const int code = procedure.readStatus(engine, state))
        return code;
    // A procedure that is not running is no error: the task succeeds without a loop. Only gyro can
    // get here with another state than Running.
    return state == Running ? procedure.runStatusLoop(engine) : EngineError::None;
}

int startTuningProcedure(KivoEngine& engine, const TuningProcedure& procedure)
{
    // Cleared before the first exchange, so an interrupt raised during the availability check or
    // the Start is kept and ends a polling loop after its first read. Clearing it later would lose
    // that interrupt.
    engine.tuningRun().clearInterrupt();
    if (const int code = procedure.checkAvailable(engine))
        return code;
    if (const int code = procedure.start(engine))
        return code;
    return procedure.runStatusLoop(engine);
}

void interruptChairTuningNow(KivoEngine& engine)
{
    TuningRun& run = engine.tuningRun();
    // This alone ends an ALC or gyro loop, which looks at the request after each good read. The
    // other two have no loop to look at it, so their transactions are taken away and stopped
    // below.
    run.requestInterrupt();
    const auto link = engine.connection();
    // The Stop depends on take(), so an interrupt with no such procedure held sends the chair
    // nothing. Taking the transaction first keeps its status requests from being scheduled on
    // after the Stop.
    if (run.take(TuningRun::SipAndPuff, link))
        stopSipAndPuffTuning(engine);
    if (run.take(TuningRun::JoystickShaping, link))
        stopJoystickShaping(engine);
}

// Also the first step of the gyro and sip-and-puff checks. The order decides which error is
// reported: with the link down it is ConnectFailed, whatever the chair supports.
int checkALCTuningPreconditions(KivoEngine& engine)
{
    if (!engine.isConnected())
        return EngineError::ConnectFailed;
    if (!engine.isChairTuningSupported())
        return EngineError::ChairTuningNotSupported;
    return EngineError::None;
}

int checkGyroTuningPreconditions(KivoEngine& engine)
{
    if (const int code = checkALCTuningPreconditions(engine))
        return code;
    // The module is checked before the switch, so a chair without a gyro gets that answer even
    // when live update is off too.
    if (!engine.hasGyroModule())
        return EngineError::GyroNotConnected;
    if (!engine.liveUpdateEnabled())
        return EngineError::GyroNotInLiveUpdateMode;
    return EngineError::None;
}

int checkSipAndPuffPreconditions(KivoEngine& engine)
{
    if (const int code = checkALCTuningPreconditions(engine))
        return code;
    if (!engine.hasSipAndPuffModule())
        return EngineError::SipAndPuffNotConnected;
    if (!engine.liveUpdateEnabled())
        return EngineError::SipAndPuffNotInLiveUpdateMode;
    return EngineError::None;
}

// Asks for neither the tuning interface nor a module. The node is looked at earlier, when
// startJoystickShaping() needs its prefix.
int checkJoystickShapingPreconditions(KivoEngine& engine)
{
    if (!engine.isConnected())
        return EngineError::ConnectFailed;
    if (!engine.liveUpdateEnabled())
        return EngineError::JoystickShapingNotInLiveUpdateMode;
    return EngineError::None;
}

int stopGyroTuning(KivoEngine& engine)
{
    return stop<GyroTuning>(engine);
}

int stopSipAndPuffTuning(KivoEngine& engine)
{
    return stop<SipAndPuff>(engine);
}

int stopJoystickShaping(KivoEngine& engine)
{
    return stop<JoystickShaping>(engine);
}

int applyGyroResults(KivoEngine& engine, const GyroTuningStatusData& status)
{
    const std::shared_ptr<Kivo::ParameterSet> set = engine.remoteParameterSet();
    if (!set)
        return EngineError::GyroTuningFailedToSetResults;
    // The program is written only after a heartbeat has shown the gyro flag; a timeout or a failed
    // heartbeat leaves it untouched.
    if (!waitForHeartbeatFlag(engine, KivoEngine::GyroHeartbeatFlagWaitMs))
        return EngineError::GyroTuningFailedToSetResults;
    struct Result
    {
        uint32_t baseId;
        uint32_t word;
    };
    const std::array<Result, 3> results{{{138, status.turnDemandPerDps},
                                         {140, status.rotationalOffsetX},
                                         {141, status.rotationalOffsetY}}};
    std::array<std::shared_ptr<Kivo::Parameter>, 3> parameters;
    // Every one must be there and live-updatable before any is written.
    for (std::size_t i = 0; i < results.size(); ++i) {
        parameters[i] = set->findParameter(Kivo::PId(results[i].baseId, GyroResultPrefix, false));
        if (!parameters[i] || !parameters[i]->property(Kivo::ParameterPropertyRole::LiveUpdatable).toBool())
            return EngineError::GyroTuningFailedToSetResults;
    }
    // The cast keeps the 32 bits and only changes their reading: the word 0xFFFFFFFE is handed on
    // as raw -2, not as 4294967294.
    for (std::size_t i = 0; i < results.size(); ++i)
        parameters[i]->setWordValue(Kivo::ScalarValue::fromRaw(static_cast<int32_t>(results[i].word)));
    return EngineError::None;
}

// Asks for one heartbeat after another, with no pause of its own, until one reports gyroState 1, a
// request fails, the session record is gone or the time is up.
bool waitForHeartbeatFlag(KivoEngine& engine, int limitMs)
{
    if (!engine.connectionRecord())
        return false;
    const std::shared_ptr<Clock> clock = clockOf(engine);
    const Clock::TimePoint begin = clock->now();
    const std::chrono::milliseconds limit(limitMs);
    // Tested between requests only, so a heartbeat begun just before the limit may end after it. A
    // limit of zero sends no request and returns false.
    while (clock->now() - begin < limit) {
        if (!engine.requestHeartbeat())
            return false;
        // Fetched anew in each round, because the record can be replaced or dropped while the
        // heartbeat is under way.
        const std::shared_ptr<Kivo::Connection> record = engine.connectionRecord();
        if (!record)
            return false;
        // There may be no reply yet, hence the test before its state is read. What the accessor
        // returned is let go at the end of the round, before the next heartbeat is requested.
        auto last = record->lockedHeartbeatReply();
        if (*last && (*last)->gyroState == 1)
            return true;
    }
    return false;
}

// The four overloads let the templates above report a status by its record type, without naming
// the engine's signal.
void emitTuningStatus(KivoEngine& engine, const ALCTuningStatusData& status)
{
    emitStatus(engine, &KivoEngine::aLCTuningStatusDataChanged, status);
}

void emitTuningStatus(KivoEngine& engine, const GyroTuningStatusData& status)
{
    emitStatus(engine, &KivoEngine::gyroTuningStatusDataChanged, status);
}

void emitTuningStatus(KivoEngine& engine, const SipAndPuffStatusData& status)
{
    emitStatus(engine, &KivoEngine::sipAndPuffStatusDataChanged, status);
}

void emitTuningStatus(KivoEngine& engine, const JoystickShapingStatusData& status)
{
    emitStatus(engine, &KivoEngine::joystickShapingStatusDataChanged, status);
}

void abortSipAndPuff(KivoEngine& engine)
{
    // Queued, because this is called from the periodic transaction's own finished handler: the
    // interrupt takes that transaction away and waits for a Stop exchange, which should not happen
    // inside the handler.
    QMetaObject::invokeMethod(&engine, "interruptChairTuning", Qt::QueuedConnection);
    emit engine.sipAndPuffError();
}

void abortJoystickShaping(KivoEngine& engine)
{
    QMetaObject::invokeMethod(&engine, "interruptChairTuning", Qt::QueuedConnection);
    // Sent at once on the handler's thread, while the interrupt posted above still waits for the
    // engine object's event loop; a directly connected slot therefore runs without waiting for the
    // Stop.
    emit engine.joystickShapingError();
}

} // namespace KivoTuning
