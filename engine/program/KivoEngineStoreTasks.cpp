// The chair-configuration copy tracking, the deletion of configuration
// slots, the log clear with the statistics reset, and the clearing of the
// chair's parameter store.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/System.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <mutex>

namespace {

enum CopyStatus : int32_t { NoCopy = 0, Copying = 1, CopySucceeded = 2, CopyFailed = 3 };

// Where the poll's finished callback (on the link's worker) posts a status
// to the engine thread; cleared before the receiver goes away.
struct CopyStatusRelay
{
    std::mutex mutex;
    QObject* receiver = nullptr;
    std::function<void(int32_t status, int progress)> handle;

    void post(int32_t status, int progress)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!receiver)
            return;
        auto call = handle;
        QMetaObject::invokeMethod(receiver, [call, status, progress] { call(status, progress); }, Qt::QueuedConnection);
    }
    void close()
    {
        std::lock_guard<std::mutex> lock(mutex);
        receiver = nullptr;
    }
};

bool programmingAccepted(const std::unique_ptr<KivoComms::ProgrammingStatus>& reply)
{
    return KivoComms::isReplyOk(reply) && reply->programmingStatus == 0;
}

} // namespace

bool KivoEngine::chairConfigsTracking(bool rereadOnSuccess)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::chairConfigsTracking", 6701)
                                      << "KivoEngine::chairConfigsTracking";
    const auto link = connection();
    bool success = false;
    if (link && link->isConnected()) {
        QEventLoop loop;
        QObject receiver;
        auto relay = std::make_shared<CopyStatusRelay>();
        relay->receiver = &receiver;
        // The first end seen is the outcome: statuses of polls already on
        // their way are delivered in the same pass and change nothing.
        bool ended = false;
        const auto end = [&loop, &ended] {
            ended = true;
            loop.quit();
        };
        // Runs on the engine thread: the task error state is only set here.
        relay->handle = [this, &end, &ended, &success](int32_t status, int progress) {
            if (ended)
                return;
            switch (status) {
            case Copying:
                updateProgress(progress, -2, QString());
                break;
            case CopySucceeded:
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigsTracking", 6718)
                                               << "Chair configs operation succeeded";
                success = true;
                updateProgress(progress, -2, QString());
                end();
                break;
            case CopyFailed:
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigsTracking", 6725)
                                                 << "Chair configs operation failed";
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigsTracking", 6727)
                                                 << "Chair configs operation failed";
                setTaskErrorCode(EngineError::ChairConfigOperationFailed);
                end();
                break;
            case NoCopy:
                end();
                break;
            default:
                break; // still copying
            }
        };
        auto poll = std::make_shared<KivoComms::KivoTransaction>(
            std::make_unique<KivoComms::RequestChairConfigCopyStatus>());
        poll->setClock(link->sharedClock());
        poll->setPeriodic({KivoComms::KivoTransaction::Schedule::Periodic, CopyStatusPeriodMs, false});
        poll->setOnFinished([relay](KivoComms::KivoTransaction& run) {
            // A poll without a decoded reply is ignored.
            const auto reply = run.takeReply<KivoComms::ReplyChairConfigCopyStatus>(0);
            if (KivoComms::isReplyOk(reply))
                relay->post(reply->copyStatus, reply->progress);
        });
        // A chair that never ends the copy, or a link that goes, ends the wait.
        QElapsedTimer elapsed;
        elapsed.start();
        QTimer watch;
        watch.setInterval(LinkWatchMs);
        QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
            if (ended)
                return;
            if (!isConnected() || !link->isConnected()) {
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigsTracking", 6755)
                                                 << "the link went down while the chair copied";
                setTaskErrorCode(EngineError::ConnectionLost);
                end();
            } else if (elapsed.elapsed() >= CopyTrackingLimitMs) {
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::chairConfigsTracking", 6760)
                                                 << "the chair did not end the copy in time";
                setTaskErrorCode(EngineError::ChairConfigOperationFailed);
                end();
            }
        });
        watch.start();
        link->enqueue(poll);
        loop.exec();
        relay->close();
        link->dequeue(poll);
    }
    if (!success) {
        setTaskFailed();
        return false;
    }
    if (rereadOnSuccess) {
        // The chair now holds another configuration: without a reboot and a
        // read of it the document is no longer the chair's, and the link
        // goes with it (live update stays off).
        try {
            init_reboot(1);
        } catch (const EngineException& failure) {
            failure.saveTo(this);
            disconnectRemoteConnection(true);
            return false;
        }
        if (const auto remote = remoteSystem()) {
            if (!read(remote->handle(), ReadOptions{}, TraceHeaders())) {
                disconnectRemoteConnection(true);
                return false;
            }
        }
    }
    return readChairConfigs();
}

bool KivoEngine::deleteChairConfig(uint deleteSlot, bool showProgressAndUpdateChairConfigsOnCompletion)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::deleteChairConfig", 6791) << "KivoEngine::deleteChairConfig";
    if (!normalModeAt(ChairConfigStoreAccessLevel))
        return false;
    if (deleteSlot < uint(Kivo::ChairConfigSlot::FirstSlot) || deleteSlot > uint(Kivo::ChairConfigSlot::LastSlot)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::deleteChairConfig", 6800)
                                         << "Invalid slot specified for deleting";
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    if (!chairConfigSystem(EngineError::GenericOperationError))
        return false;
    const auto link = connection();
    if (!KivoComms::isReplyOk(link ? link->sync_transaction<KivoComms::DeleteChairConfig>(int(deleteSlot)) : nullptr)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::deleteChairConfig", 6809)
                                         << "Delete chair config failed to start";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::deleteChairConfig", 6811) << "delete config not started";
        setTaskErrorCode(EngineError::ChairConfigOperationFailed);
        return false;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::deleteChairConfig", 6815) << "Deleting chair config from slot"
                                   << deleteSlot;
    if (showProgressAndUpdateChairConfigsOnCompletion) {
        startProgress(qtTrId("KivoEngine.status.delete.config").arg(deleteSlot), Spinner);
        readChairConfigs();
    }
    return taskSucceeded();
}

bool KivoEngine::deleteAllChairConfigs()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::deleteAllChairConfigs", 6826)
                                      << "KivoEngine::deleteAllChairConfigs";
    startProgress(qtTrId("KivoEngine.status.clear_configs"), Spinner);
    try {
        init_normalMode(true);
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    const auto system = remoteSystem();
    // Nothing to delete on a chair without configurations.
    if (!system || system->featureVersion()->chairConfigurationFeatureVersion() != ChairConfigFeatureVersion)
        return taskSucceeded();
    bool allDeleted = true;
    for (int slot = Kivo::ChairConfigSlot::FirstSlot; slot <= Kivo::ChairConfigSlot::LastSlot; ++slot)
        allDeleted = deleteChairConfig(uint(slot), false) && allDeleted;
    if (!allDeleted)
        setTaskFailed();
    return taskSucceeded();
}

bool KivoEngine::clearLogAndResetStats(bool quiet)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::clearLogAndResetStats", 6848)
                                      << "KivoEngine::clearLogAndResetStats";
    if (!clearLog(quiet))
        return taskSucceeded();
    // Each reset asks its own confirmation, whatever quiet says.
    if (!resetStats(QStringLiteral("Battery Usage"), false))
        return taskSucceeded();
    return resetStats(QStringLiteral("Drive Statistics"), false);
}

bool KivoEngine::clearStore()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::clearStore", 6859) << "KivoEngine::clearStore";
    try {
        requireAccessLevel(ClearStoreAccessLevel);
    } catch (const EngineException& refusal) {
        refusal.saveTo(this);
        return false;
    }
    return clearParameterStore();
}

bool KivoEngine::clearParameterStore()
{
    if (!remoteSystem()) {
        setTaskFailed();
        return false;
    }
    try {
        init_normalMode(true);
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    const auto link = connection();
    if (!programmingAccepted(link ? link->sync_transaction<KivoComms::ClearParamStore>() : nullptr)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::clearStore", 6877) << "the chair did not clear its store";
        setTaskFailed();
        return false;
    }
    // The local program goes only once the chair's store is empty too.
    if (const auto remote = remoteSystem())
        remote->setParameterSet(Kivo::ParameterSet::createEmpty());
    return taskSucceeded();
}
