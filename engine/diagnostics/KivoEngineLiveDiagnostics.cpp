// Live-diagnostics sessions: which streams a screen may ask for, the session
// on the chair, the periodic poll on the link's worker and its values.
//
// The view model calls the stream query, the set-up and the stop on the GUI
// thread, so these read only snapshots (documents, link, session record) and
// touch the task error state only when they run on the engine thread.
#include "engine/core/KivoEngine.h"

#include "engine/core/QueueOptions.h"
#include "engine/core/Tracing.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/PeriodicReplacement.h"

#include <QThread>

namespace {

std::vector<std::shared_ptr<Kivo::Node>> nodesOf(const std::shared_ptr<Kivo::System>& system)
{
    return system ? system->nodeSnapshot() : std::vector<std::shared_ptr<Kivo::Node>>();
}

} // namespace

void KivoEngine::setLDTaskErrorCode(int code)
{
    if (QThread::currentThread() == thread())
        setTaskErrorCode(code);
}

QString KivoEngine::ldScreenName(int screen)
{
    return LDStreamSelection::screenName(screen);
}

std::vector<KivoComms::LDStartSessionEntry> KivoEngine::availableStreamsForLDScreen(
    std::map<LD_Dictionary, StreamInfo> streams)
{
    if (streams.empty())
        return {};
    const QString screen = ldScreenName(streams.begin()->second.screen);
    // The tracing belongs to the engine thread: a call from the GUI thread
    // hands its record over as a muted task of the engine's queue.
    const auto trace = [this, screen](int count) {
        const auto transaction
            = m_tracing->startTransaction(QStringLiteral("available LD streams"), screen, QString());
        if (transaction && count >= 0) {
            transaction->setTag(QStringLiteral("number available"), QString::number(count));
            transaction->finish();
        }
    };
    const auto record = [this, trace](int count) {
        if (QThread::currentThread() == thread())
            trace(count);
        else
            enqueue(QueueItem::function([trace, count](KivoEngine*) { trace(count); }, QueuePriority::REFRESH,
                                        QueueNotify::MUTE));
    };
    if (!connectionRecord()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::availableStreamsForLDScreen", 6520) << "no mlc connection";
        record(-1);
        return {};
    }
    const auto system = remoteSystem();
    const auto set = system ? system->parameterSet() : nullptr;
    auto entries = LDStreamSelection::available(streams, nodesOf(system), set.get());
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::availableStreamsForLDScreen", 6527)
                                   << "number of available streams for " + screen + " is " + QString::number(entries.size());
    record(int(entries.size()));
    return entries;
}

bool KivoEngine::doesAnyNodeSupportLiveDiagnostics()
{
    if (!connectionRecord()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::doesAnyNodeSupportLiveDiagnostics", 6535)
                                       << "no mlc connection";
        return false;
    }
    return LDStreamSelection::anyNodeStreams(nodesOf(remoteSystem()));
}

std::vector<KivoComms::LDStartSessionEntry> KivoEngine::activeChairAngleLDStreams()
{
    return LDStreamSelection::chairAngleStreams(nodesOf(remoteSystem()));
}

bool KivoEngine::isLiveDiagnosticsSessionActive() const
{
    const auto record = connectionRecord();
    return record && *record->lockedLiveDiagnosticsTransaction();
}

void KivoEngine::handleLDReply(KivoComms::KivoTransaction& transaction)
{
    const auto reply = transaction.takeReply<KivoComms::LDReplyStreams>(0);
    if (reply)
        emit newLDValues(std::move(reply->values), reply->time / 1000.0);
}

bool KivoEngine::startLiveDiagnosticsSession(std::vector<KivoComms::LDStartSessionEntry> ldStreams)
{
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::LDStartSession>(std::move(ldStreams)) : nullptr;
    if (!reply) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::startLiveDiagnosticsSession", 6565)
                                         << "Starting LD session, connection lost";
        setLDTaskErrorCode(EngineError::ConnectionLost);
        return false;
    }
    if (!KivoComms::isReplyOk(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::startLiveDiagnosticsSession", 6571)
                                         << "LD start session reply error: " + QString::number(reply->status);
        setLDTaskErrorCode(EngineError::Unknown);
        return false;
    }
    // A refusing status means no session was opened: polling one would only
    // be refused in turn.
    if (reply->statusCode != KivoComms::GenericStatusResponse::Success) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::startLiveDiagnosticsSession", 6575)
                                         << "LD start session refused: " + QString::number(reply->statusCode);
        setLDTaskErrorCode(EngineError::Unknown);
        return false;
    }
    return true;
}

bool KivoEngine::setupLDSession(std::vector<KivoComms::LDStartSessionEntry> toStream)
{
    const auto record = connectionRecord();
    if (!record)
        return false;
    if (!startLiveDiagnosticsSession(toStream)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::setupLDSession", 6585) << "LD start session reply";
        setLDTaskErrorCode(EngineError::Unknown);
        return false;
    }
    const auto link = connection();
    if (!link)
        return false;
    auto poll = std::make_shared<KivoComms::KivoTransaction>(std::make_unique<KivoComms::LDRequestStreams>());
    poll->setOnFinished([this](KivoComms::KivoTransaction& finished) { handleLDReply(finished); });
    poll->setClock(link->sharedClock());
    poll->setPeriodic({KivoComms::KivoTransaction::Schedule::Periodic, LDPollPeriodMs, false});
    auto slot = record->lockedLiveDiagnosticsTransaction();
    KivoComms::replacePeriodicTransaction(*link, *slot, std::move(poll));
    return true;
}

std::vector<KivoComms::LDValue> KivoEngine::requestLDvalues()
{
    const auto link = connection();
    auto reply = link ? link->sync_transaction<KivoComms::LDRequestStreams>() : nullptr;
    if (!KivoComms::isReplyOk(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::requestLDvalues", 6611)
                                         << "LD request stream response: "
                                                + (reply ? QString::number(reply->status) : QString());
        setLDTaskErrorCode(EngineError::Unknown);
        return {};
    }
    if (reply->values.size() != reply->count)
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::requestLDvalues", 6618)
                                       << "Live diagnostics request got a different length of ld values";
    emit newLDValues(reply->values, reply->time / 1000.0);
    return reply->values;
}

bool KivoEngine::stopLDSession()
{
    const auto record = connectionRecord();
    if (!record)
        return false;
    {
        auto slot = record->lockedLiveDiagnosticsTransaction();
        if (!*slot)
            return false;
        if (const auto link = connection())
            link->dequeue(*slot);
        slot->reset();
    }
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::LDStopSession>() : nullptr;
    if (!reply) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::stopLDSession", 6640) << "Connection lost";
        setLDTaskErrorCode(EngineError::ConnectionLost);
        return false;
    }
    if (!KivoComms::isReplyOk(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::stopLDSession", 6645)
                                         << "LD stop session reply: " + QString::number(reply->status);
        setLDTaskErrorCode(EngineError::Unknown);
        return false;
    }
    return true;
}
