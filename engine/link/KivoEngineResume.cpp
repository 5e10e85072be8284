// Taking a chair's session up again after its power cycle or a dropped link:
// a fresh remote system, the ladder climbed again, the chair compared with
// the one the document shows, and the new system swapped in for the old.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QScopeGuard>

namespace {

// Yes (0) goes on; no, or the default in command-line mode, ends the resume.
bool userAgrees(KivoEngine& engine, const char* titleId, const char* messageId)
{
    const int answer = engine.askQuestion(qtTrId(titleId), qtTrId(messageId),
                                          {qtTrId("gui.button.yes"), qtTrId("gui.button.no")}, 1,
                                          CommonDefs::DialogType_Query);
    return answer == 0;
}

} // namespace

bool KivoEngine::resetAndResumeConnection()
{
    m_power.cycle = 0;
    const auto link = connection();
    if (!link) {
        setTaskFailed();
        return false;
    }
    const KivoComms::KivoWheelchair chair = link->chair();
    std::shared_ptr<Kivo::System> previous = remoteSystem();
    if (!previous) {
        setTaskFailed();
        return false;
    }
    if (const auto record = connectionRecord()) {
        // The chair power-cycled behind a link that stayed up: the session
        // on it starts again from the handshake.
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::resetAndResumeConnection", 2231)
                                       << "responding to remote power cycle";
        setLiveUpdate(false, false);
        recreateRemoteSystem(chair);
        std::shared_ptr<KivoComms::KivoTransaction> heartbeat;
        {
            auto guard = record->lockedHeartbeatTransaction();
            heartbeat = std::move(*guard);
            *guard = nullptr;
        }
        // Withdrawn without the heartbeat lock: its finished callback takes
        // that lock on the link's worker.
        if (heartbeat)
            link->dequeue(heartbeat);
        setConnectionRecord(nullptr);
    } else {
        // The link dropped and came back: it is built again for the chair.
        setConnection(nullptr);
        connectWithoutOpening(chair);
    }
    if (resumeSession(previous)) {
        emit statusChanged();
    } else {
        disconnectRemoteConnection(false);
        setRemoteSystem(previous);
        setTaskFailed();
    }
    return taskSucceeded();
}

bool KivoEngine::resumeSession(std::shared_ptr<Kivo::System>& previous)
{
    if (!previous)
        return false;
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::resumeSession", 2260) << "resumeSession";
    const bool disconnectOnPowerOff = m_power.disconnectOnPowerOff.exchange(false);
    const auto restorePowerOff = qScopeGuard([this, disconnectOnPowerOff] { m_power.disconnectOnPowerOff = disconnectOnPowerOff; });

    try {
        climbReadLadder();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    const std::shared_ptr<Kivo::System> current = remoteSystem();
    if (!current) {
        setTaskErrorCode(EngineError::ReadFailedNotConnected);
        return false;
    }
    const bool same = current->isSameSystem(*previous);
    if (!same
        && !userAgrees(*this, "gui.dialog.reconnect_system_changed.title", "gui.dialog.reconnect_system_changed.message"))
        return false;

    bool programRead = false;
    const std::shared_ptr<Kivo::ParameterSet> newSet = readKivoProgram(programRead);
    // A chair that lost power again during the read took the link with it:
    // nothing read here says what the chair holds now.
    if (!isConnected()) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // Without the whole program nothing says what the chair holds: it may
    // have changed while it was off. The resume fails (the read's code
    // stands) and the document stays as it was.
    if (!programRead || !newSet)
        return false;
    const std::shared_ptr<Kivo::ParameterSet> previousSet = previous->parameterSet();
    bool unchanged = true;
    if (const auto old = previousSet ? previousSet : previous->invalidParameterSet())
        unchanged = newSet->equalValues(0, old->parameters(), 1);
    if (same && !unchanged
        && !userAgrees(*this, "gui.dialog.reconnect_configuration_changed.title",
                       "gui.dialog.reconnect_configuration_changed.message"))
        return false;
    // The rest of the chair before anything is swapped in: a link lost on the
    // way fails the resume with the old document whole. What else those
    // reads report is the task's at the end, not a say in what is installed.
    const TaskErrorState beforeOthers = m_taskError;
    readNonParameterInfo(current, ReadOptions{});
    if (!isConnected()) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    const TaskErrorState others = m_taskError;
    m_taskError = beforeOthers;

    // The chair holds what the document last read or wrote: the document's
    // own set object goes on, with its tree and the edits not written yet.
    // Installing the read set as well would replace that object.
    if (unchanged && same && previousSet) {
        current->setParameterSet(previousSet);
        clearTaskError();
    } else {
        useNewParameterSet(current, newSet, true, true);
    }

    if (taskSucceeded() && m_power.resumeLiveUpdate.load()) {
        setupNewLiveUpdate();
        const auto installed = current->parameterSet();
        if (!installed || (installed->state() & 1u))
            setLiveUpdate(false, false);
    }
    m_taskError.keepEarlierFailure(others);
    current->setReadAttempted();
    emit documentClosed(previous->handle());
    emit documentOpened(current->handle());
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::resumeSession", 2315) << "resumeSession done";
    return true;
}
