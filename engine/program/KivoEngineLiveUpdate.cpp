// The live-update switch and the user-function status the heartbeat
// handling follows.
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

namespace {

// The name the log shows for a parameter: name, channel prefix, base id.
QString parameterText(const Kivo::Parameter& parameter)
{
    return QStringLiteral("%1 %2 %3").arg(parameter.name()).arg(parameter.pid().prefix()).arg(parameter.pid().baseId());
}

} // namespace

bool KivoEngine::setLiveUpdate(bool muteSignals, bool state)
{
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
        state = false;
    }
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_liveUpdate.mutex);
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

void KivoEngine::setupNewLiveUpdate()
{
}

bool KivoEngine::liveUpdateSession(const KivoComms::HeartbeatStateInfo&)
{
    return false;
}

void KivoEngine::liveUpdateParameterChanged()
{
}

void KivoEngine::doLiveUpdatePacket()
{
}

void KivoEngine::liveUpdatePacketFinished()
{
}
