// Live update: the switch, its arming for a freshly read set, the change
// handler, the packet task with its completion, the session refresh, and the
// user-function status the heartbeat handling follows.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairServiceMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QDateTime>
#include <QScopeGuard>

#include <algorithm>

namespace {

// The name the log shows for a parameter: name, channel prefix, base id.
QString parameterText(const Kivo::Parameter& parameter)
{
    return QStringLiteral("%1 %2 %3").arg(parameter.name()).arg(parameter.pid().prefix()).arg(parameter.pid().baseId());
}

// The parameter set's state bit for "some parameter is invalid".
constexpr uint32_t SetInvalid = 2;

// The text blobs live update sends, by base id; other blobs never go live.
constexpr uint32_t LiveTextBlobIds[] = {0x3FF080, 0x800001, 0x800004};

bool isLiveTextBlob(const Kivo::PId& id)
{
    // Compares base ids, so the channel prefix plays no part in the choice.
    return std::find(std::begin(LiveTextBlobIds), std::end(LiveTextBlobIds), id.baseId()) != std::end(LiveTextBlobIds);
}

// 100-ns ticks of the system clock (or of the clock the engine was given).
qint64 ticksNow(const std::function<QDateTime()>& clock)
{
    // The replaceable clock lets session expiry be driven without waiting. One millisecond is
    // 10,000 ticks, so one second is 10,000,000.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTimeUtc();
    return now.toMSecsSinceEpoch() * 10000;
}

QString hexId(uint32_t id)
{
    // Base 16 without padding, in lower case: 0x800001 is shown as "0x800001" and 0x3FF080 as
    // "0x3ff080".
    return QStringLiteral("0x%1").arg(id, 0, 16);
}

} // namespace

// Switches live update and forgets any queued packet. The return value is the task's success, not
// the new state: asking for "on" with an unknown write version can return true and still leave
// live update off, so callers that need the state must read it.
bool KivoEngine::setLiveUpdate(bool muteSignals, bool state)
{
    // Remembered so that a call made while signals are already muted does not unmute them on its
    // way out.
    const bool wasMuted = m_progress.muted;
    if (muteSignals)
        m_progress.muted = true;
    const auto record = connectionRecord();
    if (state && (!record || record->writeVersion.load() == Kivo::Connection::WriteVersionUnknown)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5102)
                                         << "state set to false as write version is unknown";
        if (!m_progress.muted)
            showNotification(CommonDefs::DialogType_Info, QString(),
                             qtTrId("KivoCommon.liveupdate.not_available.message"));
        // Carries on as a request to switch off rather than returning, so that live update which
        // is still on from before gets turned off too.
        state = false;
    }
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_liveUpdate.mutex);
        // Cleared even when the switch does not move, so that arming again starts without a packet
        // thought to be queued. A stale packetQueued would make later changes wait for a task that
        // never comes.
        m_liveUpdate.changedAgain = false;
        m_liveUpdate.packetQueued = false;
        if (state != m_liveUpdate.enabled.load()) {
            if (!state) {
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5120) << "state set to" << false;
                m_liveUpdate.enabled = false;
                changed = true;
            } else {
                const auto system = remoteSystem();
                const auto set = system ? system->parameterSet() : nullptr;
                if (!system) {
                    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5127) << "no remote";
                    setTaskFailed();
                } else if (!set) {
                    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5130) << "no parameter set";
                    setTaskFailed();
                } else if (set->state() & 3u) {
                    // The mask covers modified (1) and invalid (2). Live update starts from a set
                    // that matches the chair; with changes already pending, the first packet would
                    // carry edits made before the switch.
                    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5133)
                                                     << "live update not set due to invalid or dirty parameters";
                    for (const auto& parameter : set->modifiedParameters().inOrder())
                        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5136)
                                                         << "dirty parameter: " + parameterText(*parameter);
                    for (const auto& parameter : set->invalidParameters().inOrder())
                        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5139)
                                                         << "invalid parameter: " + parameterText(*parameter);
                } else {
                    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::setLiveUpdate", 5142) << "state set to" << true;
                    m_liveUpdate.enabled = true;
                    changed = true;
                }
            }
        }
    }
    // Emitted after the lock: a direct receiver may switch again.
    if (changed)
        emit statusChanged();
    const bool result = taskSucceeded();
    if (!wasMuted)
        m_progress.muted = false;
    return result;
}

// Both the connection and the chair must qualify: a diagnostics version of at least 2, and an
// entry 11 on the main node at version 3 or later. Entry 11 at version 2 is not enough. A missing
// record, system or main node means no.
bool KivoEngine::supportsUserFunctionStatus() const
{
    const auto record = connectionRecord();
    if (!record || !record->version || !record->version->diagnosticsVersionAtLeast(2))
        return false;
    const auto system = remoteSystem();
    const auto main = system ? system->mainNode() : nullptr;
    if (!main)
        return false;
    for (const auto& napi : main->napiEntries())
        if (napi.name == KivoComms::Blobs::NapiName(11) && napi.version >= 3)
            return true;
    return false;
}

// One blocking request. Without a link, a valid reply or an entry the answer is 1, which a caller
// cannot tell from a 1 sent by the chair. Of several entries the first one counts.
int32_t KivoEngine::userFunctionStatus(uint8_t id)
{
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::RequestUserFunctionStatus>(id) : nullptr;
    if (!KivoComms::isReplyOk(reply) || reply->entries.empty())
        return 1;
    const int32_t value = reply->entries.front().value;
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::userFunctionStatus", 5190)
                                   << "Received new active user function status:" << value;
    return value;
}

// Called for a freshly read set: connects its changes to the live-update handler and tries to
// switch on. Without a remote set it leaves everything as it is.
void KivoEngine::setupNewLiveUpdate()
{
    const auto system = remoteSystem();
    const auto set = system ? system->parameterSet() : nullptr;
    if (!set)
        return;
    // Unique: a set armed again (a second read, a resume) still queues one
    // packet per change.
    connect(set.get(), &Kivo::ParameterSet::parameterChanged, this, &KivoEngine::liveUpdateParameterChanged,
            Qt::UniqueConnection);
    // Resets the remembered function along with the set, so the value from before is not carried
    // over.
    m_heartbeat.lastActiveUserFunction = -1;
    setLiveUpdate(false, true);
}

// Writes the modification parameters to the chair and starts the session's time anew.
bool KivoEngine::liveUpdateSession(const KivoComms::HeartbeatStateInfo& state)
{
    if (!writeProgramModificationParameters(state))
        return false;
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::liveUpdateSession", 5230) << "started";
    // Set after the write has succeeded. A failed refresh keeps the old time, so the session still
    // counts as expired. It uses the same clock as the expiry test in doLiveUpdatePacket.
    m_liveUpdate.sessionTime = ticksNow(m_heartbeat.wallClock);
    return true;
}

// Folds a burst of changes into few packets. Of three quick changes, the first queues a task,
// while the second and third just set changedAgain; when that packet is done, one follow-up takes
// what is still pending.
void KivoEngine::liveUpdateParameterChanged()
{
    // A cheap look at the atomic flag, so that edits made with live update off do not take the
    // mutex.
    if (!m_liveUpdate.enabled.load())
        return;
    {
        std::lock_guard<std::mutex> lock(m_liveUpdate.mutex);
        if (m_liveUpdate.packetQueued) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::liveUpdateParameterChanged", 5242)
                                           << "parameter value changed: in queue";
            m_liveUpdate.changedAgain = true;
            return;
        }
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::liveUpdateParameterChanged", 5247)
                                       << "parameter value changed: not in queue";
        m_liveUpdate.changedAgain = false;
        // Must be false before the task runs: doLiveUpdatePacket sets it on success alone, and a
        // leftover true would make a failed packet look done.
        m_liveUpdate.packetDone = false;
        m_liveUpdate.packetQueued = true;
    }
    // The queue has its own lock; the flag above already keeps a second
    // change from queueing another task.
    ENQUEUE_IN_ENGINE(this, "KivoEngine::liveUpdateParameterChanged", 5255,
                      (QueueOptions{QueuePriority::DEFAULT, QueueNotify::DEFAULT}), doLiveUpdatePacket);
}

// Sends one packet, either a single text blob or a group of scalar values, and records what the
// chair took. Its exits come in three kinds: markDone, which allows a follow-up; turnOff, which
// ends live update; and a plain return, which leaves it on and waits for the next change.
void KivoEngine::doLiveUpdatePacket()
{
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5261) << "KivoEngine::doLiveUpdatePacket";
    // Set up before the first possible return, so that packetQueued is dealt with on each way out.
    // If it stayed set, later changes would wait for a task that no longer exists.
    const auto finished = qScopeGuard([this] { liveUpdatePacketFinished(); });
    // Switching off also clears the queue flags. packetDone is still false at that point, so the
    // guard above then queues no follow-up.
    const auto turnOff = [this](int line, const char* why) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", line) << why;
        setLiveUpdate(false, false);
    };
    // Asks for a follow-up, which liveUpdatePacketFinished queues only if this packet is done.
    const auto moreWaiting = [this] {
        std::lock_guard<std::mutex> lock(m_liveUpdate.mutex);
        m_liveUpdate.changedAgain = true;
    };

    const auto system = remoteSystem();
    if (!system)
        return turnOff(5273, "no remote");
    const auto set = system->parameterSet();
    if (!set)
        return turnOff(5276, "no parameter set");
    if (set->state() & SetInvalid)
        return turnOff(5278, "parameter set is invalid");

    // Copied out of the reply, so nothing further down holds on to it during the blocking
    // transactions. Without a reply the default state is used.
    KivoComms::HeartbeatStateInfo heartbeat;
    int32_t writeVersion = Kivo::Connection::WriteVersionUnknown;
    if (const auto record = connectionRecord()) {
        const auto reply = record->lockedHeartbeatReply();
        if (*reply)
            heartbeat = (*reply)->stateInfo();
        writeVersion = record->writeVersion.load();
    }
    if (writeVersion == Kivo::Connection::WriteVersionUnknown)
        return turnOff(5289, "turning live update off, write version is unknown");

    // A copy: the walk must not see the set change under it.
    const std::vector<std::shared_ptr<Kivo::Parameter>> modified = set->modifiedParameters().inOrder();
    std::shared_ptr<Kivo::Parameter> blob;
    QByteArray blobBytes;
    for (const auto& parameter : modified) {
        if (!isLiveTextBlob(parameter->pid()) || !parameter->isDirty())
            continue;
        // A packet carries one blob. The first dirty one is taken, and finding a second is enough
        // to ask for another packet.
        if (blob) {
            moreWaiting();
            break;
        }
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5302) << "found dirty param"
                                       << hexId(parameter->pid().baseId());
        blob = parameter;
        // These bytes are both sent and later recorded as written. An edit that arrives while the
        // transaction runs is thus not mistaken for something the chair has.
        blobBytes = parameter->blobValue();
    }

    std::vector<std::shared_ptr<Kivo::Parameter>> scalars;
    std::vector<KivoComms::ScalarParameter> pairs;
    // Scalars are gathered only when no blob was found, so a packet never mixes the two.
    if (!blob) {
        for (const auto& parameter : modified) {
            const Kivo::PId id = parameter->pid();
            if (id.isVirtual())
                continue;
            // Nothing of a packet with an invalid value goes out.
            if (!parameter->isValid())
                return turnOff(5317, "parameter is invalid");
            if (id.isBlob())
                continue;
            if (!parameter->property(Kivo::ParameterPropertyRole::LiveUpdatable).toBool())
                continue;
            // Tested before adding, so a packet holds at most LiveUpdateMaxScalars values. A
            // follow-up is asked for when one more candidate turns up; a packet that is exactly
            // full asks for none.
            if (int(scalars.size()) == LiveUpdateMaxScalars) {
                moreWaiting();
                break;
            }
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5326) << "found dirty param"
                                           << hexId(id.baseId());
            // The two vectors grow together: index i is the same value in both, which the
            // bookkeeping after the reply relies on.
            scalars.push_back(parameter);
            pairs.push_back({id.fullId(), uint32_t(parameter->wordValue().raw())});
        }
    }

    const auto markDone = [this] {
        std::lock_guard<std::mutex> lock(m_liveUpdate.mutex);
        m_liveUpdate.packetDone = true;
    };
    // Nothing to send counts as done. Leaving before the session test also spares the chair a
    // refresh that no packet would use.
    if (!blob && scalars.empty()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5338) << "no lu dirty parameters";
        return markDone();
    }

    // The session is refreshed only when it has reached its age limit. The && keeps a running
    // session from being written again for each packet.
    if (ticksNow(m_heartbeat.wallClock) - m_liveUpdate.sessionTime >= LiveUpdateSessionTicks
        && !liveUpdateSession(heartbeat))
        return turnOff(5344, "liveUpdateSession failed");
    const auto link = connection();
    if (!link)
        return turnOff(5347, "no connection");

    // Each packet is a whole write of its own, so it is marked as first and last at once.
    int flags = KivoComms::WriteFirstPacket | KivoComms::WriteLastPacket;
    // The function and gyro flags go with scalar values, and only when the heartbeat says so.
    if (blob) {
        flags |= KivoComms::WriteBlob;
    } else {
        if (heartbeat.activeFunctionValid)
            flags |= KivoComms::WriteUserFunction;
        if (heartbeat.flag5Bit1)
            flags |= KivoComms::WriteGyroState;
    }

    std::unique_ptr<KivoComms::WriteParamsReply> reply;
    const uint32_t blobId = blob ? blob->pid().fullId() : 0;
    const KivoComms::ByteVector bytes(blobBytes.begin(), blobBytes.end());
    // The write version picks the message, and whether there is a blob picks its form: one blob
    // with its id and bytes, or a list of id and value pairs. The argument order differs between
    // the two versions, so the calls cannot share one list.
    switch (writeVersion) {
    case Kivo::Connection::WriteParamsVersion:
        reply = blob ? link->sync_transaction<KivoComms::WriteParams>(uint16_t(1), uint16_t(0), uint8_t(flags), blobId,
                                                                      bytes)
                     : link->sync_transaction<KivoComms::WriteParams>(uint16_t(0), uint16_t(pairs.size()),
                                                                      uint8_t(flags), pairs);
        break;
    case Kivo::Connection::WriteParamsV2Version:
        reply = blob ? link->sync_transaction<KivoComms::WriteParamsV2>(
                           KivoComms::DataFlowControl(1), uint8_t(heartbeat.functionIndex), uint8_t(flags), blobId,
                           bytes, uint8_t(0), KivoComms::GyroStateNotSet)
                     : link->sync_transaction<KivoComms::WriteParamsV2>(
                           uint16_t(pairs.size()), KivoComms::DataFlowControl(5), uint8_t(heartbeat.functionIndex),
                           uint8_t(flags), pairs, uint8_t(heartbeat.activeUserFunction),
                           KivoComms::GyroState(heartbeat.gyroState));
        break;
    default:
        return turnOff(5379, "unknown write version");
    }

    // Without a valid reply the values count as not on the chair: they stay
    // dirty and go again with the next change. No follow-up is queued for
    // them: with more waiting than fits, a lost link or a refusing chair
    // would have the same packet sent again without end, and the clean-up
    // after a loss would never get its turn. A chair that takes the packet
    // may say it stored only its first pairs; the rest count as not sent.
    const bool accepted = KivoComms::isWriteAccepted(reply);
    // The smaller number guards the index below. With 5 values sent, processed 3 gives 3 and
    // processed 9 gives 5. A packet not accepted gives 0, and reply is not dereferenced then.
    const std::size_t written = accepted ? std::min<std::size_t>(reply->processed, scalars.size()) : 0;
    if (blob) {
        if (accepted)
            blob->setWrittenBlobValue(blobBytes);
        else
            blob->clearWrittenValue();
    }
    // The chair stores from the front: with 3 of 5 written, indexes 0 to 2 are recorded and 3 and
    // 4 are cleared. The value recorded is the one sent, not the parameter's present one. A raw -1
    // travels as 4294967295 and comes back as -1.
    for (std::size_t i = 0; i < scalars.size(); ++i) {
        if (i < written)
            scalars[i]->setWrittenWordValue(Kivo::ScalarValue::fromRaw(int32_t(pairs[i].value)));
        else
            scalars[i]->clearWrittenValue();
    }
    // A valid reply that is not an acceptance is a refusal, as opposed to a missing or broken
    // reply, which is handled below and leaves live update on.
    if (KivoComms::isReplyOk(reply) && !accepted) {
        // The chair refused what it was sent: later changes would meet the
        // same answer, so live update ends here and the user is told why.
        const QString code = QStringLiteral("0x%1").arg(uint(reply->statusCode), 2, 16, QLatin1Char('0'));
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5396)
                                         << "the chair refused the live-update packet with status" << code;
        setLiveUpdate(false, false);
        showNotification(CommonDefs::DialogType_Warning, QString(),
                         qtTrId("KivoCommon.liveupdate.refused.message").arg(code));
        return;
    }
    // Returns without markDone, so the guard clears the queue flags even if more was waiting. The
    // next change queues a fresh task.
    if (!accepted) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5397)
                                         << "no valid reply to the live-update packet";
        return;
    }
    // With a blob the scalar list is empty and 0 < 0 is false, so an accepted blob goes on to
    // markDone.
    if (written < scalars.size()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::doLiveUpdatePacket", 5398)
                                         << "the chair stored" << written << "of" << scalars.size()
                                         << "values of the live-update packet";
        return;
    }
    markDone();
}

// Decides between ending the chain and one more packet. Done 1 and changed 1 queues a follow-up;
// done 1 and changed 0, or done 0 with either value, clears the flags and stops.
void KivoEngine::liveUpdatePacketFinished()
{
    {
        std::lock_guard<std::mutex> lock(m_liveUpdate.mutex);
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::liveUpdatePacketFinished", 5406)
                                       << int(m_liveUpdate.packetDone) << int(m_liveUpdate.changedAgain)
                                       << int(m_liveUpdate.packetQueued);
        if (!(m_liveUpdate.packetDone && m_liveUpdate.changedAgain)) {
            m_liveUpdate.packetDone = false;
            m_liveUpdate.changedAgain = false;
            m_liveUpdate.packetQueued = false;
            return;
        }
        m_liveUpdate.packetDone = false;
        m_liveUpdate.changedAgain = false;
        // Stays true across the gap before the follow-up is queued, so a change arriving in
        // between sets changedAgain and does not queue a second task.
        m_liveUpdate.packetQueued = true;
    }
    // From the engine thread, so the follow-up runs muted.
    ENQUEUE_IN_ENGINE(this, "KivoEngine::liveUpdatePacketFinished", 5420,
                      (QueueOptions{QueuePriority::DEFAULT, QueueNotify::DEFAULT}), doLiveUpdatePacket);
}
