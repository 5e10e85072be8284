// Writing a document's program to the connected chair: the checks, the
// merge into the chair's document, the writer of the chair's store and the
// reboot-and-read after it.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/link/TransactionRun.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/WriteParamsGenerator.h"
#include "comms/generators/WriteParamsGeneratorV3.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>

namespace {

using Kivo::WriteCompatibility;

constexpr uint8_t ProgramPrefix = 1;
constexpr uint32_t ControlInputRulesId = 0x800008;
constexpr uint32_t UserProfileTableId = 0x80002A;
// The state flag of a set whose values are not all valid.
constexpr uint32_t SetInvalidFlag = 2;
// Store versions from this one on are version-3 stores.
constexpr double V3StoreVersion = 3.0;
constexpr uint8_t V3ProgrammingVersion = 2;
constexpr int MergeLogLevel = 3;

// How the wait for a write's transaction ended.
enum class WaitEnd { Finished, LinkLost, TimedOut };

void clearWritten(const Kivo::ParameterSet& set, uint32_t baseId)
{
    if (const auto parameter = set.findParameter(Kivo::PId(baseId, ProgramPrefix, false)))
        parameter->clearWrittenValue();
}

// Waits for the finished flag in slices, serving the engine thread's queued
// calls (progress, the link's clean-up) between them; the flag is set on the
// link's worker. A wait given up on withdraws the transaction.
WaitEnd waitForTransaction(KivoEngine& engine, const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link,
                           const std::shared_ptr<KivoComms::KivoTransaction>& transaction,
                           const std::shared_ptr<ReadyFlag>& finished)
{
    QElapsedTimer elapsed;
    elapsed.start();
    WaitEnd end = WaitEnd::Finished;
    while (!finished->wait(std::chrono::milliseconds(KivoEngine::WriteSliceMs))) {
        QCoreApplication::processEvents();
        if (finished->isSet())
            break;
        if (!engine.isConnected() || !link->isConnected()) {
            end = WaitEnd::LinkLost;
            break;
        }
        if (elapsed.elapsed() >= KivoEngine::WriteWaitLimitMs) {
            end = WaitEnd::TimedOut;
            break;
        }
    }
    // Progress posted before the end still arrives before the caller goes on.
    QCoreApplication::processEvents();
    if (end != WaitEnd::Finished)
        link->dequeue(transaction);
    return end;
}

} // namespace

bool KivoEngine::write(size_t handle)
{
    return write(handle, WriteOptions());
}

bool KivoEngine::write(size_t handle, KivoEngine::WriteOptions options)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::write", 7120) << "KivoEngine::write";
    writeWithoutReboot(handle, options);
    // A failed write never reboots the chair.
    if (taskFailed())
        return false;
    return rebootAndRead();
}

bool KivoEngine::writeWithoutReboot(size_t handle)
{
    return writeWithoutReboot(handle, WriteOptions());
}

bool KivoEngine::writeWithoutReboot(size_t handle, KivoEngine::WriteOptions options)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::writeWithoutReboot", 7131)
                                      << "KivoEngine::writeWithoutReboot";
    const std::shared_ptr<Kivo::System> first = remoteSystem();
    const bool registerFamily = first && first->systemKind() == CommonDefs::ZephraSystem;
    if (!registerFamily) {
        try {
            climbWriteLadder();
        } catch (const EngineException& failure) {
            failure.saveTo(this);
            return false;
        }
    }
    WriteOptions used = options;

    // The ladder may have replaced the chair's document.
    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    if (!remote) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeWithoutReboot", 7153) << "not connected";
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    const std::shared_ptr<Kivo::System> document = getSystem(static_cast<uint>(handle));
    if (!document) {
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    const bool isRemote = document == remote;
    const std::shared_ptr<Kivo::ParameterSet> chairSet = remote->parameterSet();
    // A document without a program has nothing to write, whatever the chair
    // holds: no compatibility to judge.
    if (!document->parameterSet()) {
        setTaskErrorCode(EngineError::WriteFailedNoParameters);
        return false;
    }
    // An empty chair receives the whole set.
    if (!chairSet)
        used.fullWrite = true;
    if (!isRemote && !handleConnectionModified(remote)) {
        setTaskFailed();
        return false;
    }

    switch (checkWriteCompatibility(handle)) {
    case WriteCompatibility::Ok:
        break;
    case WriteCompatibility::Partial:
        if (used.refusePartial) {
            setTaskErrorCode(EngineError::WriteFailedNotCompatible);
            return false;
        }
        if (askQuestion(QString(), qtTrId("gui.dialog.program_incompatible"),
                        {qtTrId("gui.button.write"), qtTrId("gui.button.cancel")}, 1, CommonDefs::DialogType_Query)
            == 1) {
            setTaskErrorCode(EngineError::OperationCancelled);
            return false;
        }
        break;
    case WriteCompatibility::Incompatible:
        setTaskErrorCode(EngineError::WriteFailedNotCompatible);
        return false;
    case WriteCompatibility::OversizedConfig:
        setTaskErrorCode(EngineError::OversizedConfig);
        return false;
    default:
        setTaskErrorCode(EngineError::WriteFailedInvalid);
        return false;
    }

    setLiveUpdate(false, false);

    std::shared_ptr<Kivo::ParameterSet> toWrite;
    if (!isRemote) {
        const std::shared_ptr<Kivo::ParameterSet> documentSet = document->parameterSet();
        if (!documentSet) {
            setTaskErrorCode(EngineError::WriteFailedNoParameters);
            return false;
        }
        const Kivo::PId slotId(DefaultChairConfigBaseId, ProgramPrefix, false);
        // The chair's default slot survives a write of another document; a
        // chair without one keeps the document's (0 is no slot).
        const auto chairSlot = chairSet ? chairSet->findParameter(slotId) : nullptr;
        toWrite = Kivo::ParameterSet::cloneWithReference(documentSet, chairSet, MergeLogLevel);
        if (toWrite && chairSlot) {
            if (const auto mergedSlot = toWrite->findParameter(slotId))
                mergedSlot->setWordValue(chairSlot->writtenWordValue());
        }
        if (toWrite) {
            remote->setParameterSet(toWrite);
            emit documentRead(remote->handle());
        }
        if (!toWrite || (toWrite->state() & SetInvalidFlag) != 0) {
            setTaskErrorCode(EngineError::WriteFailedInvalidInDestination);
            return false;
        }
    } else {
        toWrite = chairSet;
        // What a read repaired locally counts as modified, so that the chair
        // gets the repaired blob.
        if (toWrite->rulesScrubbed())
            clearWritten(*toWrite, ControlInputRulesId);
        if (toWrite->followProfileFixApplied() || toWrite->redundantProfileRemoved()
            || toWrite->profileInputFlagFixApplied())
            clearWritten(*toWrite, UserProfileTableId);
    }

    const bool written = registerFamily ? writeZephraProgram(toWrite, used) : writeKivoProgram(toWrite, used);
    if (!written) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeWithoutReboot", 7232)
                                         << "failed to write the program";
        setTaskFailed();
    }
    return taskSucceeded();
}

std::optional<double> KivoEngine::readStoreVersion()
{
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::ReadParams>(
                                  uint8_t(0), std::vector<uint32_t>{StoreVersionBaseId})
                            : nullptr;
    if (!KivoComms::isReplyOk(reply) || reply->blobReply || reply->entries.size() != 1)
        return std::nullopt;
    const KivoComms::ReadParamsReply::Entry& entry = reply->entries.front();
    return entry.status == 0 ? Kivo::ScalarValue::doubleFromRaw(int32_t(entry.value)) : 0.0;
}

bool KivoEngine::writeKivoProgram(const std::shared_ptr<Kivo::ParameterSet>& set,
                                  const KivoComms::WriteOptions& options)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7251) << "KivoEngine::writeKivoProgram";
    if (!set) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    emit connectionStateChanged();

    auto transaction = std::make_shared<KivoComms::KivoTransaction>();
    const auto waiting = relayProgressToEngine(*this, *transaction);

    const std::optional<double> storeVersion = readStoreVersion();
    if (!storeVersion) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    const std::shared_ptr<Kivo::Connection> record = connectionRecord();
    if (!record)
        return false;
    const bool v3Store = *storeVersion >= V3StoreVersion;
    if (v3Store && (!record->version || !record->version->programmingVersionAtLeast(V3ProgrammingVersion))) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7292)
                                         << "V3 store but old ksk, aborting write";
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7294)
                                         << "Failed to write the program, please upgrade your KSK and try again";
        setTaskErrorCode(EngineError::WriteFailedKSKTooOld);
        return false;
    }
    // The writers know no other protocol: anything else would go out as a
    // first-generation write the chair cannot take.
    const int32_t version = record->writeVersion.load();
    if (version != Kivo::Connection::WriteParamsVersion && version != Kivo::Connection::WriteParamsV2Version) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7283)
                                         << "no write version to write with:" << version;
        setTaskErrorCode(EngineError::NoWriteVersion);
        return false;
    }
    // The waits since the checks (a question, the store's version) served
    // the engine thread's events, the views' edits among them: the set is
    // judged again here, and nothing runs between this and the generator,
    // which takes the values it sends when it is made.
    const WriteCompatibility::Type now = checkPsetWriteCompatibility(set);
    if (now == WriteCompatibility::NotWellFormed || now == WriteCompatibility::ParametersInvalid) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7298)
                                         << "the program changed after its checks and is not valid: not written";
        setTaskErrorCode(EngineError::WriteFailedInvalid);
        return false;
    }
    startProgress(qtTrId("KivoEngine.status.writing_program"), Progress);
    std::unique_ptr<KivoComms::PacketGenerator> generator;
    if (v3Store)
        generator = std::make_unique<KivoComms::WriteParamsGeneratorV3>(record, set, options);
    else
        generator = std::make_unique<KivoComms::WriteParamsGenerator>(record, set, options);

    const auto link = connection();
    auto finished = std::make_shared<ReadyFlag>();
    transaction->setOnFinished([finished](KivoComms::KivoTransaction&) { finished->set(); });
    if (!link || !link->isConnected() || !transaction->setGenerator(std::move(generator))) {
        finishProgress();
        setTaskErrorCode(link && link->isConnected() ? EngineError::GenericCommsError : EngineError::ConnectionLost);
        return false;
    }
    link->enqueue(transaction);
    const WaitEnd end = waitForTransaction(*this, link, transaction, finished);
    *waiting = false;
    finishProgress();

    if (end != WaitEnd::Finished) {
        // The worker may still hold it; it lets it go without telling us.
        transaction->setReplyHandler({});
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7320)
                                         << (end == WaitEnd::LinkLost ? "the link went down during the write"
                                                                      : "the write did not end in time");
        setTaskErrorCode(end == WaitEnd::LinkLost ? EngineError::ConnectionLost : EngineError::GenericCommsError);
        return false;
    }
    switch (transaction->error()) {
    case KivoComms::KivoTransaction::NoError:
        return true;
    case KivoComms::KivoTransaction::StoreFull:
        setTaskErrorCode(EngineError::StoreOverflow);
        return false;
    default:
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeKivoProgram", 7334)
                                         << "the write ended with transaction error" << transaction->error();
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
}
