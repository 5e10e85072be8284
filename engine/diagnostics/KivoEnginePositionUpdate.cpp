// Teaching a seating position the chair's present angles: the angle streams
// the position depends on are read once through a short live-diagnostics
// session and written into the position's parameters.
#include "engine/core/KivoEngine.h"

#include "engine/core/TraceSpan.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

void notify(KivoEngine& engine, const char* id)
{
    const QByteArray title = QByteArray(id) + ".title";
    engine.showNotification(CommonDefs::DialogType_Warning, qtTrId(title.constData()), qtTrId(id));
}

} // namespace

void KivoEngine::updatePosition(uint handle, uint UID)
{
    startGenericProgress();
    const auto transaction = startTransactionFromHeaders(QStringLiteral("update position"),
                                                         QStringLiteral("update position"), TraceHeaders());
    const auto outcome = [&transaction](const char* text) {
        if (!transaction)
            return;
        transaction->setTag(QString::fromLatin1(text), QString());
        transaction->finish();
    };

    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    if (!remote) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::updatePosition", 9810)
                                         << "no remote system for the position update";
        setTaskErrorCode(EngineError::ConnectionLost);
        outcome("connection lost");
        return;
    }
    if (remote->handle() != handle) {
        notify(*this, "KivoEngine.position_update.generic_error");
        outcome("not remote system");
        return;
    }
    const std::shared_ptr<Kivo::ParameterSet> set = remote->parameterSet();
    if (!set) {
        notify(*this, "KivoEngine.position_update.generic_error");
        outcome("no paramset");
        return;
    }
    // The session below would replace the one the diagnostics view streams.
    if (isLiveDiagnosticsSessionActive()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::updatePosition", 9830)
                                         << "a live-diagnostics session is running";
        notify(*this, "KivoEngine.position_update.generic_error");
        outcome("LD session active");
        return;
    }

    std::vector<Kivo::LiveStreamEntry> offered;
    for (const KivoComms::LDStartSessionEntry& stream : activeChairAngleLDStreams())
        offered.push_back({stream.address, stream.streamId});
    int issues = 0;
    const std::vector<Kivo::PositionUpdateEntry> updates = set->computePositionUpdate(UID, offered, issues);
    if (updates.empty()) {
        notify(*this, "KivoEngine.position_update.missing_angles");
        outcome("no streams");
        return;
    }

    // Each (module, stream) pair once: two modules may share a stream id,
    // and two parameters may take one stream's value.
    std::set<std::pair<uint8_t, uint16_t>> pairs;
    std::vector<KivoComms::LDStartSessionEntry> streams;
    for (const Kivo::PositionUpdateEntry& update : updates)
        if (pairs.insert({update.nodeId, update.streamId}).second)
            streams.push_back({update.nodeId, update.streamId});
    const size_t expected = pairs.size();
    if (!startLiveDiagnosticsSession(streams)) {
        notify(*this, "KivoEngine.position_update.session_failed");
        outcome("start LD failed");
        return;
    }

    const auto link = connection();
    std::vector<KivoComms::LDValue> kept;
    for (int left = PositionUpdateRetries;; --left) {
        const auto reply = link ? link->sync_transaction<KivoComms::LDRequestStreams>() : nullptr;
        if (KivoComms::isReplyOk(reply)) {
            kept = reply->values;
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::updatePosition", 9870) << "LD Stream: expect "
                                           << expected << ", got " << reply->count;
            if (reply->count == expected && kept.size() == expected)
                break;
        } else {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::updatePosition", 9875)
                                             << "LD request stream response failed, " << left << " attempts left";
        }
        if (left == 0)
            break;
    }
    // The chair would otherwise go on sampling for a session nobody polls.
    const auto stopped = link ? link->sync_transaction<KivoComms::LDStopSession>() : nullptr;
    if (!KivoComms::isReplyOk(stopped))
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::updatePosition", 9885)
                                         << "the live-diagnostics session did not stop";

    std::vector<Kivo::LiveValueEntry> values;
    for (const KivoComms::LDValue& value : kept)
        values.push_back({value.address, value.streamId, value.value});
    if (values.size() == expected && set->applyValues(values, updates)) {
        outcome("success");
        return;
    }
    notify(*this, "KivoEngine.position_update.missing_stream");
    outcome("missing stream");
}
