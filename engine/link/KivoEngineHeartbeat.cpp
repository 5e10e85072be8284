// The bottom of the initialisation ladder and the engine's view of a live
// link: the handshake that makes the connection record, the heartbeat and
// what its replies say about power and activity, and the chair clock.
#include "engine/core/KivoEngine.h"

#include "engine/core/QueueOptions.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/PackedTimestamp.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/HeartbeatStateMapping.h"

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <cstdlib>

namespace {

// Copies the version numbers out of the reply, so the result doesn't depend on the reply's
// lifetime.
std::shared_ptr<Kivo::Version> versionOf(const KivoComms::InterfaceVersion& reply)
{
    auto record = std::make_shared<Kivo::InterfaceVersionRecord>();
    record->programming = reply.programming;
    record->diagnostics = reply.diagnostics;
    record->chairTuning = reply.chairTuning;
    record->statistics = reply.statistics;
    record->text = QString::fromStdString(KivoComms::InterfaceVersion::toString(&reply));
    return std::make_shared<Kivo::Version>(record);
}

} // namespace

// Asks the chair for its interface version and makes the connection record from the reply. An
// existing record means the handshake is done, so repeated calls from init_minimum cost no
// exchange.
bool KivoEngine::performHandshake()
{
    if (connectionRecord())
        return true;
    const auto link = connection();
    if (!link || !link->isConnected()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::performHandshake", 2604) << "not connected";
        return false;
    }
    startGenericProgress();
    std::unique_ptr<KivoComms::InterfaceVersion> reply;
    for (int attempt = 1;; ++attempt) {
        reply = link->sync_transaction<KivoComms::ToolVersion>();
        // A failed exchange is not tried again; only a programming lock gets a second attempt.
        if (!KivoComms::isReplyOk(reply)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::performHandshake", 2613) << "packet error";
            return false;
        }
        if (!reply->programmingLock)
            break;
        // The link's clock: the steady one in use, a hand-moved one in tests.
        link->clock().sleepFor(std::chrono::milliseconds(ProgrammingLockPauseMs));
        // Attempt 1 pauses and asks again. Attempt 2 pauses too and then gives up with
        // ProgrammingLock, a code that connect() passes on unchanged.
        if (attempt == 2) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::performHandshake", 2625) << "programming lock";
            setTaskErrorCode(EngineError::ProgrammingLock);
            return false;
        }
    }
    auto record = std::make_shared<Kivo::Connection>();
    record->chairName = link->chair().name;
    record->chairAddress = link->chair().address;
    // Must come before the next statement, which moves the reply into the record and leaves it
    // null here.
    record->version = versionOf(*reply);
    record->interfaceReply = std::shared_ptr<const KivoComms::InterfaceVersion>(std::move(reply));
    // Published only when filled in, because other threads use the record as soon as they can get
    // it.
    setConnectionRecord(record);
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::performHandshake", 2640)
                                   << record->version->interfaceVersionText();
    return true;
}

// Makes one beat at once and then queues the periodic ones. The transaction stored on the record
// marks the heartbeat as running, so a second call changes nothing.
bool KivoEngine::startHeartbeat()
{
    const auto record = connectionRecord();
    if (!record)
        return false;
    {
        const auto running = record->lockedHeartbeatTransaction();
        if (*running)
            return true;
    }
    const auto link = connection();
    startGenericProgress();
    // A direct exchange, so that a reply is stored on the record before init_power looks at it
    // through countsAsPowered.
    auto first = link ? link->sync_transaction<KivoComms::Heartbeat>() : nullptr;
    // Covers a missing link too, so the link can be used without a test from here on.
    if (!KivoComms::isReplyOk(first)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::startHeartbeat", 2671) << "packet error";
        return false;
    }
    handleHeartbeatReply(std::move(first));

    auto transaction = std::make_shared<KivoComms::KivoTransaction>(std::make_unique<KivoComms::Heartbeat>());
    transaction->setClock(link->sharedClock());
    KivoComms::KivoTransaction::Schedule schedule;
    schedule.mode = KivoComms::KivoTransaction::Schedule::Periodic;
    schedule.periodMs = HeartbeatPeriodMs;
    // The beat just made stands for the first period.
    schedule.delayFirstRun = true;
    transaction->setPeriodic(schedule);
    QPointer<KivoEngine> engine(this);
    // A failed period is re-armed by the transaction itself; its reply is
    // simply missing that time.
    transaction->setOnFinished([engine](KivoComms::KivoTransaction& run) {
        // After a failed period the reply is null, which handleHeartbeatReply ignores.
        if (engine)
            engine->handleHeartbeatReply(run.takeReply<KivoComms::HeartbeatReply>(0));
    });
    {
        // Stored before it is queued, so that cleanupAfterDisconnect can find and withdraw it from
        // the moment it may run. The lock ends with this block because the finished callback needs
        // it.
        auto guard = record->lockedHeartbeatTransaction();
        *guard = transaction;
    }
    link->enqueue(transaction);
    return true;
}

// Stores the beat on the record and works out what changed. It is called from startHeartbeat and
// from the periodic transaction's worker, so work on the engine's state is queued to the engine
// thread.
void KivoEngine::handleHeartbeatReply(std::unique_ptr<KivoComms::HeartbeatReply> reply)
{
    if (!reply)
        return;
    const auto record = connectionRecord();
    if (!record) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::handleHeartbeatReply", 2702)
                                       << "heartbeat dropped: no connection record";
        return;
    }
    std::shared_ptr<const KivoComms::HeartbeatReply> current(std::move(reply));
    bool first = false;
    bool sequenceChanged = false;
    {
        auto stored = record->lockedHeartbeatReply();
        first = !*stored;
        // The first beat has nothing to compare with. After that a step from 7 to 8, say, means
        // the diagnostics have changed.
        sequenceChanged = !first && (*stored)->diagnosticsSequence != current->diagnosticsSequence;
        *stored = current;
    }
    // After the lock: setChairPowered emits statusChanged.
    const bool powerChanged = setChairPowered(current->power);
    // At 2 the power has just come back and newPowerState queues a resume, so no separate
    // diagnostics read is added.
    const bool diagnosticsChanged = sequenceChanged && m_power.cycle.load() != 2;
    const KivoComms::HeartbeatStateInfo state = current->stateInfo();

    // Acts on the change to unpowered, not on each unpowered beat, and only after climbReadLadder
    // has set the flag. The rest of this beat's handling is dropped, since the session is ending.
    if (powerChanged && !current->power && m_power.disconnectOnPowerOff.load()) {
        // A queued call, not a task: it runs inside the waits of the task
        // that reads the chair, so that task ends on the lost link.
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::handleHeartbeatReply", 2730)
                                       << "power lost: disconnecting";
        // Found by its name at run time: renaming the method or changing its parameter breaks this
        // call without a compile error.
        QMetaObject::invokeMethod(this, "disconnectRemoteConnection", Qt::QueuedConnection, Q_ARG(bool, true));
        return;
    }
    // Bound to its record: a beat that waited while the record was dropped
    // (a disconnect, a resume) says nothing about the session there is now.
    const std::weak_ptr<Kivo::Connection> from = record;
    QMetaObject::invokeMethod(
        this,
        [this, from, state, first, powerChanged] {
            // The null test matters: after a disconnect both the current record and the expired
            // weak pointer can be null and would compare equal.
            const auto current = connectionRecord();
            if (current && current == from.lock())
                newHeartbeatData(state, first, powerChanged);
        },
        Qt::QueuedConnection);
    if (diagnosticsChanged && remoteSystem())
        ENQUEUE_IN_ENGINE(this, "KivoEngine::handleHeartbeatReply", 2741,
                          (QueueOptions{QueuePriority::REFRESH, QueueNotify::MUTE, QueueFlags::UNIQUE}),
                          readDiagnostics, true);
}

// Makes one extra beat outside the period and handles it before returning. Its reply is not stored
// on the record, so the next periodic beat is still compared with the last periodic one.
bool KivoEngine::requestHeartbeat()
{
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::Heartbeat>() : nullptr;
    if (!KivoComms::isReplyOk(reply))
        return false;
    // The record may have been dropped during the exchange, and then the beat belongs to no
    // session.
    if (!connectionRecord())
        return false;
    // The power state is set while the arguments are evaluated, so newHeartbeatData already works
    // with the new value.
    newHeartbeatData(reply->stateInfo(), false, setChairPowered(reply->power));
    return true;
}

// Returns true only to the caller that made the change. Both the worker and the engine thread can
// get here with the same news.
bool KivoEngine::setChairPowered(bool powered)
{
    if (m_power.chairPowered.load() == powered)
        return false;
    if (powered) {
        int running = 1;
        // Only 1 becomes 2: power coming back in a running session asks for a resume, while at 0
        // there is no session to take up. It is done before the flag changes, so whoever sees the
        // chair powered finds the cycle up to date.
        m_power.cycle.compare_exchange_strong(running, 2);
    }
    // Settles a race past the first test: the exchange hands the old value to one thread only, so
    // statusChanged goes out once per change.
    if (m_power.chairPowered.exchange(powered) == powered)
        return false;
    emit statusChanged();
    return true;
}

// Passes a beat on to the remote system's parameter set and moves the power cycle along. Without a
// remote system the beat is ignored.
void KivoEngine::newHeartbeatData(const KivoComms::HeartbeatStateInfo& state, bool isFirst, bool powerStateChanged)
{
    const auto system = remoteSystem();
    if (!system)
        return;
    const bool supported = supportsUserFunctionStatus();
    int32_t status = 0;
    bool statusRead = false;
    if (state.activeFunctionValid && supported) {
        const int id = state.activeUserFunction;
        // Reads the status only when it may have changed: for the functions 3, 3, 5 without a
        // refresh request it is read at the first 3 and at the 5.
        if (state.userFunctionRefresh || id != m_heartbeat.lastActiveUserFunction) {
            status = userFunctionStatus(static_cast<uint8_t>(id));
            statusRead = true;
        }
        m_heartbeat.lastActiveUserFunction = id;
    }
    if (!isFirst) {
        int none = 0;
        // A beat after the first shows a running session. From here a loss keeps the link in
        // cleanupAfterDisconnect, until a deliberate disconnect or reboot sets the cycle back to
        // 0.
        m_power.cycle.compare_exchange_strong(none, 1);
    }
    // Follows the step above, because newPowerState chooses by the cycle.
    if (powerStateChanged)
        newPowerState();
    if (const auto set = system->parameterSet()) {
        const Kivo::HeartbeatState heartbeat = KivoComms::liveUpdateHeartbeatState(state);
        // A supported status that was not read this time is left out of the call, rather than
        // passed as a 0 that would look like a reading. Chairs without the feature do get the 0.
        if (supported && !statusRead)
            set->newHeartbeatData(heartbeat, sipAndPuffCalibrationActive(), joystickShapeCalibrationActive());
        else
            set->newHeartbeatData(heartbeat, sipAndPuffCalibrationActive(), joystickShapeCalibrationActive(),
                                  status);
    }
}

// Reacts to a change of the chair's power: a return after a loss queues the resume, and a loss
// stops live update and clears the key's level.
void KivoEngine::newPowerState()
{
    const bool powered = m_power.chairPowered.load();
    const int cycle = m_power.cycle.load();
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::newPowerState", 2801) << "new power state:" << powered;
    if (cycle == 2) {
        // The power is back after a loss: the session is taken up again as a
        // task, which reads the key's certificate (its level) afresh.
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::newPowerState", 2806)
                                       << "queueing resetAndResumeConnection";
        ENQUEUE_IN_ENGINE(this, "KivoEngine::newPowerState", 2808,
                          (QueueOptions{QueuePriority::REFRESH, QueueNotify::NOTIFY, QueueFlags::UNIQUE}),
                          resetAndResumeConnection);
        return;
    }
    if (powered)
        return;
    // Noted before live update is switched off below, or the remembered value would be false each
    // time. At 0 no session was running, so there is nothing to remember.
    if (cycle == 1)
        m_power.resumeLiveUpdate = m_liveUpdate.enabled.load();
    setLiveUpdate(false, false);
    AccessLevels::instance()->clearKeyAccessLevel();
}

// Sets the chair's clock if it is too far out, once per connection record. True also means that
// there was nothing to do; a failure leaves the mark unset, so a later call tries again.
bool KivoEngine::syncClock()
{
    const auto record = connectionRecord();
    if (!record)
        return false;
    // An unknown or too old diagnostics version is no failure: the clock is simply left alone.
    if (!record->version || !record->version->diagnosticsVersionAtLeast(1))
        return true;
    if (const auto system = remoteSystem())
        if (const auto main = system->mainNode())
            if (main->isHardwareVariant1Or2())
                return true;
    if (record->clockSynchronised.load())
        return true;
    const auto link = connection();
    // Taken before the exchange, so the time the reply needs counts towards the measured
    // difference.
    const QDateTime now = m_heartbeat.wallClock ? m_heartbeat.wallClock() : QDateTime::currentDateTimeUtc();
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::syncClock", 2840) << "reading the chair clock";
    const auto read = link ? link->sync_transaction<KivoComms::ReadTime>() : nullptr;
    if (!KivoComms::isReplyOk(read)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::syncClock", 2844) << "failed to get the current time";
        return false;
    }
    QDateTime chair;
    setFromTimestampParts(chair, read->time.seconds, read->time.milliseconds);
    // Up to three seconds either way is accepted: a chair 2500 ms ahead is left as it is, and one
    // 3001 ms behind is set.
    if (std::llabs(now.msecsTo(chair)) <= 3000) {
        record->clockSynchronised = true;
        return true;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::syncClock", 2853)
                                   << "adjusting system time, it is out by too much";
    KivoComms::TimeStamp stamp;
    quint32 seconds = 0;
    quint16 milliseconds = 0;
    toTimestampParts(now, seconds, milliseconds);
    stamp.seconds = seconds;
    stamp.milliseconds = milliseconds;
    const auto written = link->sync_transaction<KivoComms::WriteTime>(stamp);
    if (!written) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::syncClock", 2863) << "failed to set the new time";
        return false;
    }
    record->clockSynchronised = true;
    return true;
}
