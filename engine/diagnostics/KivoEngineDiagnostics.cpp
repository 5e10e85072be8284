// The chair's diagnostics in the remote system: active errors, the three
// event logs and the statistics; resetting a statistics group and clearing
// the event log.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/core/QueueOptions.h"
#include "engine/diagnostics/StatisticsResetStamp.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/CertificateIdentity.h"
#include "KivoCommon/kivoparams/kinds/DealerDataTimestamp.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/NodeRecordAdapters.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <algorithm>
#include <optional>

namespace {

// Mutes the engine for a scope when asked; clears the flag again only when
// it was clear before.
class MuteScope
{
public:
    // The earlier state is read before setMuted changes it. That makes scopes nest: when
    // readDiagnostics(true) calls readLog(true), the inner scope finds the engine already muted
    // and leaves it so, and the outer scope unmutes at its own end.
    MuteScope(KivoEngine& engine, bool mute)
        : m_engine(engine)
        , m_wasMuted(engine.muted())
    {
        if (mute)
            m_engine.setMuted(true);
    }
    ~MuteScope()
    {
        if (!m_wasMuted)
            m_engine.setMuted(false);
    }
    // A copy would run the destructor a second time and could unmute the engine while the original
    // scope is still open.
    MuteScope(const MuteScope&) = delete;
    MuteScope& operator=(const MuteScope&) = delete;

private:
    KivoEngine& m_engine;
    const bool m_wasMuted;
};

// How a statistics task ends before it asks anything: failed without a
// connection record, done when the chair has no statistics interface; none
// when it may ask.
std::optional<bool> statisticsTaskEnd(KivoEngine& engine)
{
    const auto record = engine.connectionRecord();
    if (!record) {
        engine.setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // A chair without statistics is no error: the task ends as succeeded and nothing is sent. A
    // record whose version is not set is treated the same way.
    if (!record->version || !record->version->hasStatisticsInterface())
        return engine.taskSucceeded();
    return std::nullopt;
}

// First and last packet are both set because the whole stamp goes out in a single write.
constexpr int StampWriteFlags = KivoComms::WriteFirstPacket | KivoComms::WriteLastPacket | KivoComms::WriteBlob;

} // namespace

bool KivoEngine::readDiagnostics(bool muteSignals)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readDiagnostics", 6010) << "KivoEngine::readDiagnostics";
    // Lives until the function returns, so it also covers the readLog call made directly below.
    // The queued log reads run later, outside this scope, and are therefore passed true to mute
    // for themselves.
    const MuteScope mute(*this, muteSignals);
    startProgress(qtTrId("KivoEngine.status.reading_diagnostics"), Spinner);
    const auto link = connection();
    if (!link) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readDiagnostics", 6016)
                                         << "failed to read the event log, system not connected.";
        setTaskFailed();
        return false;
    }
    const auto system = remoteSystem();
    if (!system) {
        setTaskFailed();
        return false;
    }
    const auto reply = link->sync_transaction<KivoComms::ESUploadRequest>();
    if (!KivoComms::isReplyOk(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readDiagnostics", 6028) << "failed to read the error state";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    std::vector<std::shared_ptr<Kivo::ActiveError>> errors;
    for (const KivoComms::ErrorRecord& entry : reply->errors) {
        // An error whose address matches no node is left out with a warning, and the rest are
        // still shown. The list can therefore be shorter than the errorCount the chair reported,
        // which is what gets stored with the read time.
        auto node = system->findNodeById(entry.address);
        if (!node) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readDiagnostics", 6036)
                                             << "no remote node with an ID matching the error address was found";
            continue;
        }
        errors.push_back(std::make_shared<Kivo::ActiveError>(KivoComms::toActiveErrorRecord(entry), std::move(node)));
    }
    system->setActiveErrors(std::move(errors), false);

    // The event log is read inside this task, so its failure fails the whole read. The active
    // errors set just above stay in place in that case; only the read time and the closing
    // diagnosticsChanged are skipped.
    if (!readLog(true, KivoComms::EventLog)) {
        system->updateEvents();
        setTaskFailed();
        return false;
    }
    // The other logs follow as tasks of their own, after this one.
    ENQUEUE_IN_ENGINE(this, "KivoEngine::readDiagnostics", 6050, (QueueOptions{QueuePriority::REFRESH}), readLog, true,
                      KivoComms::TypeOfLog::ErrorLog);
    // The configuration log is asked for only at log feature version 2. Neither queued read can
    // change the result returned here, since both run after this task.
    if (system->featureVersion()->logFeatureVersion() == 2)
        ENQUEUE_IN_ENGINE(this, "KivoEngine::readDiagnostics", 6053, (QueueOptions{QueuePriority::REFRESH}), readLog,
                          true, KivoComms::TypeOfLog::ConfigurationLog);
    // Time and count are stored before the signal, so a listener that reads them in response gets
    // the new values.
    system->setDiagnosticsReadTime(QDateTime::currentDateTime(), reply->errorCount);
    emit system->diagnosticsChanged();
    return taskSucceeded();
}

bool KivoEngine::readLog(bool muteSignals, KivoComms::TypeOfLog logType)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readLog", 6061) << "KivoEngine::readLog";
    const MuteScope mute(*this, muteSignals);
    startProgress(qtTrId("KivoEngine.status.reading_diagnostics"), Spinner);
    const auto link = connection();
    if (!link) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readLog", 6066)
                                         << "failed to read the log, system not connected" << int(logType);
        setTaskFailed();
        return false;
    }
    // Not const, because the event records are moved out of the reply below; reply->events must
    // not be read for its contents after that.
    auto reply = link->sync_transaction<KivoComms::ELUploadRequest>(logType);
    if (!KivoComms::isReplyOk(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readLog", 6073) << "failed to read the log"
                                         << int(logType);
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    std::vector<std::shared_ptr<Kivo::SystemLog>> entries;
    entries.reserve(reply->events.size());
    // Each entry is given its place in the chair's reply, starting at 0, before the sort
    // rearranges the list. std::sort promises no order among entries that compare equal, so the
    // original order would otherwise be lost.
    int position = 0;
    for (KivoComms::EventRecord& event : reply->events)
        entries.push_back(std::make_shared<Kivo::SystemLog>(KivoComms::toEventLogRecord(std::move(event)), position++));
    std::sort(entries.begin(), entries.end(), Kivo::systemLogBySortOrderDescending);

    // The system is looked up after the transaction, which can take a while. If it is gone by
    // then, the entries just read are dropped and the task fails.
    const auto system = remoteSystem();
    if (!system) {
        setTaskFailed();
        return false;
    }
    switch (logType) {
    case KivoComms::ErrorLog:
        system->setErrorLog(std::move(entries));
        break;
    case KivoComms::EventLog:
        system->setEventLog(std::move(entries), true);
        break;
    case KivoComms::ConfigurationLog:
        system->setConfigurationLog(std::move(entries));
        break;
    default:
        break;
    }
    return taskSucceeded();
}

bool KivoEngine::readStatistics()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readStatistics", 6105) << "KivoEngine::readStatistics";
    // The condition tests whether a value is present, not what it is: an optional holding false
    // also enters the branch and ends the task as failed.
    if (const std::optional<bool> ended = statisticsTaskEnd(*this))
        return *ended;
    // The chair answers at most 16 ids per request; an empty list still asks once.
    std::vector<std::vector<uint16_t>> chunks = KivoComms::statisticIdBatches(Kivo::Statistic::allStatisticIds());
    if (chunks.empty())
        chunks.emplace_back();
    // Values are gathered here and handed to the system only when every batch has been answered.
    // With 40 ids the batches hold 16, 16 and 8; if the third fails, the values of the first two
    // are discarded and the system keeps its earlier statistics.
    std::vector<std::shared_ptr<Kivo::Statistic>> statistics;
    for (auto& chunk : chunks) {
        // The connection is fetched anew for each batch, so one that is lost between two requests
        // ends the task instead of being used further.
        const auto link = connection();
        if (!link) {
            setTaskErrorCode(EngineError::GenericCommsError);
            return false;
        }
        const auto reply = link->sync_transaction<KivoComms::StatsRecorderRequestValues>(std::move(chunk));
        if (!KivoComms::isReplyOk(reply)) {
            setTaskErrorCode(EngineError::GenericCommsError);
            return false;
        }
        for (const KivoComms::StatisticValue& value : reply->values)
            statistics.push_back(std::make_shared<Kivo::Statistic>(value.id, value.value));
    }
    const auto system = remoteSystem();
    if (!system) {
        setTaskFailed();
        return false;
    }
    system->setStatistics(std::move(statistics));
    return taskSucceeded();
}

// This form always asks the user first; the two-argument form can skip the question with quiet.
bool KivoEngine::resetStats(QString group)
{
    return resetStats(std::move(group), false);
}

bool KivoEngine::resetStats(QString group, bool quiet)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::resetStats", 6146) << "KivoEngine::resetStats" << group;
    // The refusal is turned into the task's error here, so the caller sees a plain false instead
    // of an exception. It comes before the question, so a user without the needed access level is
    // not asked to confirm something that cannot be done.
    try {
        requireAccessLevel(DiagnosticsResetAccessLevel);
    } catch (const EngineException& refusal) {
        refusal.saveTo(this);
        return false;
    }
    if (const std::optional<bool> ended = statisticsTaskEnd(*this))
        return *ended;
    if (!quiet) {
        const int answer = askQuestion(QString(), qtTrId("gui.screens.chair_log.reset_stats_dialog").arg(group),
                                       {qtTrId("gui.screens.chair_log.confirmation.yes"),
                                        qtTrId("gui.screens.chair_log.confirmation.no")},
                                       1, CommonDefs::DialogType_Query);
        // The answer is the index in the button list, so 1 is "no". The task then ends as
        // succeeded with nothing reset.
        if (answer == 1)
            return taskSucceeded();
    }
    init_normalMode(true);
    init_certificate();
    startProgress(qtTrId("KivoEngine.status.resetting_stats"), Spinner);
    // A group with no statistics ends here as succeeded, before any reset request is sent.
    const std::vector<uint16_t> ids = Kivo::Statistic::statisticIdsInGroup(group);
    if (ids.empty())
        return taskSucceeded();

    // Whether the group carries a dealer-data stamp, and where, is settled
    // before the chair is touched: a failure reported after the reset would
    // hide that the chair's statistics are gone.
    const auto system = remoteSystem();
    if (!system) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // Three cases follow: a group without a stamp leaves both stampId and stamp empty and is
    // simply reset; a group whose stamp parameter is found is reset and then stamped; a group
    // whose parameter is absent from the set fails here, with its statistics still intact.
    const std::optional<Kivo::PId> stampId = StatisticsResetStamp::parameterOf(group);
    std::shared_ptr<Kivo::Parameter> stamp;
    if (stampId) {
        const auto set = system->parameterSet();
        stamp = set ? set->findParameter(*stampId) : nullptr;
        if (!stamp) {
            setTaskErrorCode(EngineError::GenericOperationError);
            return false;
        }
    }

    // Batches go out one after another and the first failure stops the loop. Nothing here undoes
    // the batches the chair has already accepted, so a failed reset can be a partial one.
    for (auto& chunk : KivoComms::statisticIdBatches(ids)) {
        const auto link = connection();
        const auto reply = link ? link->sync_transaction<KivoComms::StatsRecorderRequestReset>(std::move(chunk)) : nullptr;
        if (!KivoComms::isReplyOk(reply)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::resetStats", 6196)
                                             << "an error occurred while resetting the statistics";
            setTaskErrorCode(EngineError::GenericCommsError);
            return false;
        }
    }
    // Reading back replaces the shown values with the chair's own, and the outcome of that read
    // becomes the outcome of the reset.
    if (!stamp)
        return readStatistics();

    const auto current = connectionRecord();
    if (!current) {
        setTaskFailed();
        return false;
    }
    {
        // The block limits how long the certificate handle is held: it is released before
        // init_writeVersion and the writes that follow.
        const auto certificate = current->lockedCertificate();
        std::optional<Kivo::CertificateIdentity> identity;
        if (*certificate) {
            // QByteArray copies the bytes it is given here, so the decoder does not depend on this
            // local buffer.
            const KivoComms::ByteVector bytes = KivoComms::certificateId(**certificate);
            identity = Kivo::CertificateIdentity::decode(
                QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
        }
        // Without a certificate, or with one whose id does not decode, the stamp is still made,
        // just with no identity in it.
        stamp->setBlobValue(Kivo::makeDealerDataTimestamp(identity ? &*identity : nullptr));
    }
    // The chair's program records the change, then the group's stamp goes out.
    init_writeVersion();
    // The record is fetched again after init_writeVersion, so a connection that ended in the
    // meantime fails the task before anything is written.
    const auto writing = connectionRecord();
    if (!writing) {
        setTaskFailed();
        return false;
    }
    // Stays default-built when no heartbeat reply has been received yet. The same state is then
    // used for the program modification and for the stamp.
    KivoComms::HeartbeatStateInfo state;
    {
        const auto last = writing->lockedHeartbeatReply();
        if (*last)
            state = (*last)->stateInfo();
    }
    // Must succeed first: the stamp is not sent if the change could not be recorded.
    if (!writeProgramModificationParameters(state)) {
        setTaskFailed();
        return false;
    }
    const QByteArray blob = stamp->blobValue();
    const auto reply = sendBlobParameter(state, StampWriteFlags, stampId->fullId(),
                                         std::vector<uint8_t>(blob.begin(), blob.end()));
    if (!KivoComms::isWriteAccepted(reply)) {
        // The stamp already holds its new value locally from setBlobValue, so the parameter has to
        // be told how the write ended: cleared here when the chair did not accept it, marked as
        // written below when it did.
        stamp->clearWrittenValue();
        setTaskFailed();
        return false;
    }
    stamp->markWritten();
    return readStatistics();
}

bool KivoEngine::clearLog(bool quiet)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::clearLog", 6230) << "KivoEngine::clearLog";
    try {
        requireAccessLevel(DiagnosticsResetAccessLevel);
    } catch (const EngineException& refusal) {
        refusal.saveTo(this);
        return false;
    }
    if (!quiet) {
        const int answer = askQuestion(QString(), qtTrId("gui.screens.chair_log.reset_events_dialog"),
                                       {qtTrId("gui.screens.chair_log.confirmation.yes"),
                                        qtTrId("gui.screens.chair_log.confirmation.no")},
                                       1, CommonDefs::DialogType_Query);
        // Declined: nothing was cleared, which the caller must not take for done.
        if (answer == 1) {
            setTaskErrorCode(EngineError::OperationCancelled);
            return false;
        }
    }
    // Both steps can throw an EngineException; it is saved as the task's error, and the log has
    // not been touched at that point.
    try {
        init_normalMode(true);
        init_certificate();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    startProgress(qtTrId("KivoEngine.status.clearing_event_log"), Spinner);
    // One link serves both the clear and the read-back, so the check goes over the same connection
    // as the request it checks.
    const auto link = connection();
    // The reply to the clear request is not looked at; the read-back below shows what it did.
    if (link)
        link->sync_transaction<KivoComms::ELClearLog>(KivoComms::EventLog);
    // Read back: the chair's word that the log is empty.
    const auto readBack = link ? link->sync_transaction<KivoComms::ELUploadRequest>(KivoComms::EventLog) : nullptr;
    if (!KivoComms::isReplyOk(readBack)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::clearLog", 6258)
                                         << "an error occurred, the logs may not have been cleared";
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    const auto system = remoteSystem();
    if (!system) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    // The local logs are dropped only after the chair has answered the read-back, so the failures
    // above leave them as they were.
    system->clearLogs(false);
    system->setDiagnosticsReadTime(QDateTime::currentDateTime(), 0);
    emit system->diagnosticsChanged();
    if (!readBack->events.empty())
        setTaskErrorCode(EngineError::GenericCommsError);
    return taskSucceeded();
}
