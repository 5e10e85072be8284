// The read of a chair's program into a document: the ladder, the store
// information, the parameter search, the installation of the new set, the
// non-parameter reads; and the reboot-and-read after a write.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/core/SignalSpy.h"
#include "engine/core/Tracing.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/Messages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QElapsedTimer>
#include <QScopeGuard>

namespace {

// Keys below this programming interface cannot read a program; 255 is none.
constexpr uint8_t ProgramReadInterface = 3;
// As a number 255 passes a minimum of 3, so readKivoProgram has to test for it separately.
constexpr uint8_t NoInterface = 255;
// The whole part sits in the upper 16 bits: 3 << 16 is 0x00030000, while 2.5 is 0x00028000 and
// sorts below it. Plain integer comparison therefore orders layouts correctly.
constexpr int32_t DirectoryLayout = 0x00030000; // 3.0 as Q15.16
// The access key's hardware variants start here.
constexpr int AccessKeyGroup = 200;

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// What a crash report says of the chair's key: no serial in clear.
void setHardwareTags(const Kivo::System& system, const std::shared_ptr<TraceSpan>& transaction)
{
    // Tracing is optional. Without a transaction there is nothing to tag, and read calls this
    // without checking first.
    if (!transaction)
        return;
    const Kivo::System::Nodes keys = system.nodesInVariantGroup(AccessKeyGroup);
    if (keys.empty())
        return;
    // The group may hold several nodes; the tags describe the first one only.
    const Kivo::Node& key = *keys.front();
    transaction->setTag(QStringLiteral("hardware.variant"), key.variantName());
    transaction->setTag(QStringLiteral("hardware.version"),
                        QStringLiteral("%1.%2").arg(key.hardwareVersionMajor()).arg(key.hardwareVersionMinor()));
    transaction->setTag(QStringLiteral("hardware.manufactureYear"), key.manufactureYearText());
    transaction->setTag(QStringLiteral("hardware.manufactureMonth"), key.manufactureMonthText());
    // The serial goes through setIdTag, unlike the other values; the promise above rests on this
    // one line.
    transaction->setIdTag(QStringLiteral("hardware.uniqueId"), key.serialNumberText());
    transaction->setTag(QStringLiteral("hardware.firmware.version"), key.firmwareVersionTextsPlain().join(QLatin1Char(',')));
    transaction->setTag(QStringLiteral("hardware.firmware.missing"), trueFalse(key.isFirmwareMissing()));
    transaction->setTag(QStringLiteral("hardware.firmware.hasUpgradeAvailable"), trueFalse(key.isUpgradeAvailable()));
}

// Accepts null, so that spans from childOf can be closed without a check at each call.
void finishSpan(const std::shared_ptr<TraceSpan>& span)
{
    if (span)
        span->finish();
}

// Passes a missing transaction on as a missing span. Code that calls methods on the span itself
// must still check it, as read does before setStatus.
std::shared_ptr<TraceSpan> childOf(const std::shared_ptr<TraceSpan>& transaction, const char* operation,
                                   const char* description)
{
    return transaction ? transaction->startChild(QString::fromLatin1(operation), QString::fromLatin1(description))
                       : nullptr;
}

} // namespace

bool KivoEngine::read(size_t handle)
{
    return read(handle, ReadOptions{}, TraceHeaders());
}

bool KivoEngine::read(size_t handle, KivoEngine::ReadOptions options)
{
    return read(handle, options, TraceHeaders());
}

// Connects through the ladder, finds the document, settles local changes, then reads the program
// and the other information as the options ask. Failures before the document is found return at
// once; a program that cannot be installed does not stop the later reads. The outcome is the
// engine's task state, not a local flag, because the helpers record their errors there.
bool KivoEngine::read(size_t handle, KivoEngine::ReadOptions options, const TraceHeaders& headers)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::read", 4010) << "KivoEngine::read";
    const auto transaction = startTransactionFromHeaders(QStringLiteral("read"), QStringLiteral("read system"), headers);
    // Takes the old value and clears the flag in one step, so the flag is down for the whole read.
    // The guard below puts the old value back on each way out: true on entry is false during the
    // read and true again afterwards.
    const bool disconnectOnPowerOff = m_power.disconnectOnPowerOff.exchange(false);
    const auto restorePowerOff = qScopeGuard([this, disconnectOnPowerOff] { m_power.disconnectOnPowerOff = disconnectOnPowerOff; });

    // Declared outside the try block because the rest of the read works on it.
    std::shared_ptr<Kivo::System> system;
    try {
        climbReadLadder();
        system = getSystem(uint(handle));
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    // A lookup can also end in null without an exception, so this case needs its own error code.
    if (!system) {
        setTaskErrorCode(EngineError::GenericOperationError);
        return false;
    }
    system->setSystemKind(CommonDefs::KivoSystem);
    setHardwareTags(*system, transaction);
    // Armed only once there is a document, and it then runs on each later return, a cancelled read
    // included. It is declared after system, so it is destroyed first and the captured reference
    // is still valid when it runs.
    const auto markAttempted = qScopeGuard([&system] { system->setReadAttempted(); });

    const auto localChanges = childOf(transaction, "Ask user to handle local changes", "");
    // The question comes before the program is read or installed. Once useNewParameterSet has run,
    // the parameter set holding the user's changes would already have been replaced.
    if (!handleConnectionModified(system)) {
        if (transaction)
            transaction->setTag(QStringLiteral("User cancelled"), QStringLiteral("User did not discard changes"));
        finishSpan(localChanges);
        setTaskErrorCode(EngineError::OperationCancelled);
        return false;
    }
    finishSpan(localChanges);
    emit connectionStateChanged();

    if (options.program) {
        const auto readSpan = childOf(transaction, "readProgram", "read program from connected system");
        bool programRead = false;
        // The set and the flag are judged together: the set can be non-null while programRead is
        // false, when the table was known but the values could not be read.
        const std::shared_ptr<Kivo::ParameterSet> pset = readKivoProgram(programRead);
        finishSpan(readSpan);

        const auto installSpan = childOf(transaction, "useNewParameterSet", "create parameter set from system and program");
        // The last argument is false, so the set from the chair is installed as it is, without
        // reference values from the current one. The load status is reported only for a set that
        // was really installed.
        if (useNewParameterSet(system, pset, programRead, false))
            reportLoadStatus(system, pset, transaction);
        finishSpan(installSpan);

        const std::shared_ptr<Kivo::System> remote = remoteSystem();
        // The handle may name another document than the one that stands for the connected chair;
        // that document then takes over the chair's non-parameter information. As system is never
        // null here, a vanished remote always lands in this branch too and ends the read.
        if (system != remote) {
            if (!remote) {
                setTaskFailed();
                return false;
            }
            system->copyNonParameterInfoFrom(*remote);
        }
    }

    const auto othersSpan = childOf(transaction, "withCleanErrorState", "read diagnostics, stats, chair log withCleanErrorState");
    const bool othersRead = withCleanErrorState([&] { return readNonParameterInfo(system, options); });
    // A link lost on the way (the chair switched off) leaves part of the
    // chair unread, whatever the steps after the loss tolerated or however
    // they failed.
    const bool linkLost = !isConnected();
    if (!othersRead || linkLost) {
        if (othersSpan)
            othersSpan->setStatus(TraceSpan::Status::InternalError);
        // A lost link sets the communication error over whatever the failed step reported. With
        // the link still up, the step's own code is kept.
        if (linkLost)
            setTaskErrorCode(EngineError::GenericCommsError);
        setTaskFailed();
        return false;
    }
    finishSpan(othersSpan);
    // Live update is armed only once the whole read stands: a chair lost on
    // the way is never shown in live edit.
    if (options.program && system == remoteSystem())
        setupNewLiveUpdate();
    // Direct listeners run inside this call. rebootAndRead counts the signal to tell a failure
    // before this point from one after it, so moving it changes which failures drop the
    // connection.
    emit documentRead(system->handle());
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::read", 4095) << "finished read";
    if (transaction)
        transaction->finish();
    // This can still be false after documentRead was emitted; callers must not take the signal as
    // success.
    return taskSucceeded();
}

// Turns the check of a freshly installed set into a trace tag and, where the user can go on, a
// notification. Only the unreachable case sets an error code and so affects the result of the
// read; the others leave the task state alone.
void KivoEngine::reportLoadStatus(const std::shared_ptr<Kivo::System>& system,
                                  const std::shared_ptr<Kivo::ParameterSet>& pset,
                                  const std::shared_ptr<TraceSpan>& transaction)
{
    // All problems share one tag name, and the value tells them apart.
    const auto tag = [&transaction](const char* value) {
        if (transaction)
            transaction->setTag(QStringLiteral("Unsupported parameter"), QString::fromLatin1(value));
    };
    // Both arguments are translation ids for qtTrId, not text to show.
    const auto notify = [this](const char* title, const char* message) {
        showNotification(CommonDefs::DialogType_Info, qtTrId(title), qtTrId(message));
    };
    switch (checkConfigurationStatus(pset)) {
    case ConfigurationLoadStatus::Ok:
        break;
    case ConfigurationLoadStatus::Invalid:
        tag("Invalid");
        notify("KivoEngine.configuration.invalid_on_load.title",
               "KivoEngine.configuration.invalid_on_load.parameters_editable");
        break;
    case ConfigurationLoadStatus::NonEditable:
        tag("Not editable");
        notify("KivoEngine.configuration.invalid_on_load.title",
               "KivoEngine.configuration.invalid_on_load.parameters_hidden");
        break;
    case ConfigurationLoadStatus::Unreachable:
        tag("Unreachable or incompatible store");
        // The set was already installed by useNewParameterSet; this hands the same set over as
        // invalid.
        system->setInvalidParameterSet(pset);
        setTaskErrorCode(EngineError::ConnectedStoreIsIncompatible);
        break;
    case ConfigurationLoadStatus::RulesInvalid:
        tag("Rules invalid");
        notify("KivoEngine.rules.error.title", "KivoEngine.rules.error.default");
        break;
    case ConfigurationLoadStatus::TooManyRules:
        tag("Too many rules");
        notify("KivoEngine.rules.error.title", "KivoEngine.rules.error.too_many_rules");
        break;
    }
}

// Reads the store information, builds an empty-valued set from its table, then picks the keys to
// search for and fills the set. Null means that no set could be built. A set with programRead
// false means that the values are missing or incomplete; useNewParameterSet then files it as
// invalid.
std::shared_ptr<Kivo::ParameterSet> KivoEngine::readKivoProgram(bool& programRead)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readKivoProgram", 4140) << "KivoEngine::readKivoProgram";
    // Cleared first, so that each early return reports an unread program.
    programRead = false;
    if (const auto record = connectionRecord()) {
        const auto versions = record->interfaceReply;
        // Version 2 is refused by the first test, 3 passes, and 255 is caught by the second.
        // Without a record or a reply there is nothing to judge, and the read goes on.
        if (versions && (versions->programming < ProgramReadInterface || versions->programming == NoInterface)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readKivoProgram", 4146)
                                             << "Old ksk, please upgrade your KSK and try again";
            setTaskErrorCode(EngineError::ReadFailedKSKTooOld);
            showNotification(CommonDefs::DialogType_Warning, QString(), qtTrId("gui.error.ksk_too_old"));
            return nullptr;
        }
    }
    startProgress(qtTrId("KivoEngine.status.reading_program"), Spinner);

    bool useCentralDirectory = true;
    KivoComms::Blobs::NapiTableData napiTable;
    std::vector<uint8_t> napiTableBytes;
    KivoComms::ScalarParameter storeLayout;
    std::optional<KivoComms::BlobParameter> centralDirectory;
    // Each false return of readParameterStore has already set its error code, so none is added
    // here.
    if (!readParameterStore(useCentralDirectory, napiTable, napiTableBytes, storeLayout, centralDirectory))
        return nullptr;
    // The store read takes a round trip to the chair, so the remote document is looked up afresh
    // before a set is built.
    if (!remoteSystem()) {
        setTaskErrorCode(EngineError::ReadFailedNotConnected);
        return nullptr;
    }
    std::shared_ptr<Kivo::ParameterSet> pset = Kivo::ParameterSet::create(napiTable);
    if (!pset) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readKivoProgram", 4168)
                                         << "napi table param exists but is empty?";
        setTaskErrorCode(EngineError::ReadFailedParameterError);
        return nullptr;
    }

    std::unique_ptr<KivoComms::ParamsSearchV2Generator> generator;
    // Both conditions count: the layout must be new enough and the directory must really have
    // arrived. If it did not, the search falls back to the keys derived from the table.
    if (useCentralDirectory && centralDirectory) {
        bool decoded = false;
        const KivoComms::Blobs::CentralDirectory directory = KivoComms::Blobs::CentralDirectory::decode(
            centralDirectory->data.data(), centralDirectory->data.size(), &decoded);
        if (!decoded) {
            setTaskErrorCode(EngineError::ReadFailedEmptyStore);
            // The set is returned although no value was read, so that the document can keep it as
            // its invalid set. programRead is still false.
            return pset;
        }
        generator = std::make_unique<KivoComms::ParamsSearchV2Generator>(directory);
    } else {
        // The bytes are used just as the chair sent them. They are empty when the chair's table
        // was empty and the built-in one stands in; the set's own table is then encoded instead,
        // so the key lookup gets a table in either case.
        QByteArray table(reinterpret_cast<const char*>(napiTableBytes.data()), int(napiTableBytes.size()));
        if (table.isEmpty())
            table = pset->napiTable().encode();
        generator = std::make_unique<KivoComms::ParamsSearchV2Generator>(KivoQDX::instance().parameterKeys(table));
    }
    // The generator is used up by the search. Its result goes only into programRead, and the set
    // is returned either way.
    programRead = readProgramWithGenerator(std::move(generator), pset);
    return pset;
}

// Asks for the table, the layout and the directory in one transaction and fills the caller's
// variables from the reply. useCentralDirectory can only go from true to false here. The outputs
// are meaningful only when the result is true.
bool KivoEngine::readParameterStore(bool& useCentralDirectory, KivoComms::Blobs::NapiTableData& napiTable,
                                    std::vector<uint8_t>& napiTableBytes, KivoComms::ScalarParameter& storeLayout,
                                    std::optional<KivoComms::BlobParameter>& centralDirectory)
{
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::ReadParamsV2>(std::vector<uint32_t>{
                                  KivoComms::Blobs::NapiTableData::ParameterId, StoreLayoutId,
                                  KivoComms::Blobs::CentralDirectory::ParameterId})
                            : nullptr;
    // The order of the tests matters: the reply is dereferenced only after isReplyOk has accepted
    // it. A missing link gives a null reply and takes the same path as a bad one.
    if (!KivoComms::isReplyOk(reply) || !reply->failedObjects.empty() || !reply->failedNapiGroups.empty()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readParameterStore", 4205)
                                         << "Parameter Store Info Read bad reply";
        setTaskErrorCode(EngineError::ReadFailedEmptyStore);
        return false;
    }
    // Blobs are taken by position: the table must come first, and the directory is looked for
    // second.
    if (reply->blobs.empty() || reply->blobs.front().id != KivoComms::Blobs::NapiTableData::ParameterId) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readParameterStore", 4211) << "Napi Table Read bad reply";
        setTaskErrorCode(EngineError::ReadFailedEmptyStore);
        return false;
    }
    napiTableBytes = reply->blobs.front().data;
    // An empty table is a valid answer, not an error. It selects the built-in vosk1 table and
    // rules out the directory, whatever layout the chair reports.
    if (napiTableBytes.empty()) {
        napiTable = Kivo::Napis::vosk1NapiTable();
        useCentralDirectory = false;
    } else if (const auto decoded = KivoComms::Blobs::NapiTableData::decode(napiTableBytes.data(), napiTableBytes.size())) {
        napiTable = *decoded;
    }
    // Judges the table whichever way it came about. A decode that failed has left napiTable as the
    // caller passed it, and that is tested here as well.
    if (!Kivo::Napis::isKnownMarketReleaseTable(napiTable)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::readParameterStore", 4223)
                                         << "Failed to read the program, please upgrade your KSK and try again";
        setTaskErrorCode(EngineError::ConnectedStoreIsIncompatible);
        return false;
    }
    const bool oneLayout = reply->scalars.size() == 1 && reply->scalars.front().id == StoreLayoutId;
    if (oneLayout)
        storeLayout = reply->scalars.front();
    // With 3.0 reported the directory stays in use; with 2.5, or with no layout at all, it does
    // not. The cast makes the value signed, so 0xFFFF0000 counts as -1.0 and not as a very high
    // layout.
    useCentralDirectory = useCentralDirectory && oneLayout && int32_t(storeLayout.value) >= DirectoryLayout;
    // A missing directory is no failure: the optional stays empty and readKivoProgram searches by
    // table.
    if (reply->blobs.size() == 2 && reply->blobs[1].id == KivoComms::Blobs::CentralDirectory::ParameterId)
        centralDirectory = reply->blobs[1];
    return true;
}

// Installs a set that was fully read and is well formed; any other set goes to the system as its
// invalid one, with an error recorded. pset may be null when the program was not read.
bool KivoEngine::useNewParameterSet(const std::shared_ptr<Kivo::System>& system,
                                    const std::shared_ptr<Kivo::ParameterSet>& pset, bool programRead,
                                    bool withCurrentSet)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::useNewParameterSet", 4240)
                                      << "KivoEngine::useNewParameterSet";
    if (pset && programRead) {
        const Kivo::ParameterSet::WellFormed issue = pset->firstWellFormednessIssue();
        // Stored for a good set too, so the result does not keep a value from an earlier task.
        m_taskError.result = int(issue);
        if (issue != Kivo::ParameterSet::WellFormed::Ok) {
            system->setInvalidParameterSet(pset);
            setTaskErrorCode(EngineError::ConnectedStoreIsIncompatible);
            return false;
        }
        std::shared_ptr<Kivo::ParameterSet> installed = pset;
        // Without a current set, or when the clone cannot be made, the set from the chair is
        // installed unchanged.
        if (withCurrentSet) {
            if (const auto current = system->parameterSet()) {
                // A fresh copy whose reference values are the current ones, so
                // what was changed stays marked as changed.
                if (auto clone = Kivo::ParameterSet::cloneWithReference(pset, current, 3))
                    installed = std::move(clone);
            }
        }
        // The set is in place before the signal, so listeners already find the new one. The engine
        // then attaches what the system holds, not its local pointer.
        system->setParameterSet(installed);
        emit usingNewParameterSet();
        attachParameterSet(system->parameterSet());
    } else {
        system->setInvalidParameterSet(pset);
        m_taskError.result = ProgramNotRead;
        // A more exact cause from the read, such as a key that is too old, is kept; the general
        // code only fills a gap.
        if (m_taskError.code == EngineError::None)
            setTaskErrorCode(EngineError::GenericCommsError);
        setTaskFailed();
    }
    return taskSucceeded();
}

// Runs the requested reads in turn and stops at the first that fails. A part that was not
// requested counts as done, so with all options off the result is true.
bool KivoEngine::readNonParameterInfo(const std::shared_ptr<Kivo::System>& system, const ReadOptions& options)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readNonParameterInfo", 4275)
                                      << "KivoEngine::readNonParameterInfo";
    QElapsedTimer timer;
    timer.start();
    if (options.diagnostics && !readDiagnostics(false))
        return false;
    if (options.statistics && !readStatistics())
        return false;
    // Chair configurations are read only for feature version 1 exactly. For another version, or
    // without a system, the part is skipped without failing. The read stands last in the condition
    // so that nothing is sent unless the earlier tests hold.
    if (options.chairConfigs && system && system->featureVersion()->chairConfigurationFeatureVersion() == 1
        && !readChairConfigs())
        return false;
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::readNonParameterInfo", 4286) << "non-parameter time: "
                                   << timer.elapsed() << " ms";
    return true;
}

bool KivoEngine::readRemote()
{
    return readRemote(ReadOptions{});
}

// Reads into the document of the connected chair. It passes the handle on, so read looks the
// document up again after the ladder.
bool KivoEngine::readRemote(KivoEngine::ReadOptions options)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::readRemote", 4298) << "KivoEngine::readRemote";
    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    if (!remote) {
        setTaskErrorCode(EngineError::ReadFailedNotConnected);
        return false;
    }
    return read(remote->handle(), options, TraceHeaders());
}

// Reboots a chair of the Kivo kind, or drops the connection record for other kinds, then reads
// everything with default options. The document pointer is fetched before the reboot and kept,
// because its handle is needed for the read.
bool KivoEngine::rebootAndRead()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::rebootAndRead", 4309) << "KivoEngine::rebootAndRead";
    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    try {
        if (remote && remote->systemKind() == CommonDefs::KivoSystem) {
            init_reboot(1);
        } else {
            // With no remote at all this branch runs too: the record is dropped and the status
            // announced before the null check below fails the task.
            setConnectionRecord(nullptr);
            if (remote)
                remote->clear();
            emit statusChanged();
        }
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    if (!remote) {
        setTaskFailed();
        return false;
    }
    SignalSpy reads;
    // The direct connection counts inside the emit, so the number is right as soon as read
    // returns; a queued one would still be waiting for the event loop. The connection ends with
    // the local spy.
    QObject::connect(this, &KivoEngine::documentRead, &reads, &SignalSpy::count, Qt::DirectConnection);
    if (!read(remote->handle(), ReadOptions{}, TraceHeaders())) {
        // After documentRead the read's own failure stands; before it the
        // chair is in no state to keep the link.
        if (reads.value() != 1) {
            disconnectRemoteConnection(true);
            setTaskErrorCode(EngineError::GenericCommsError);
        }
    } else {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::rebootAndRead", 4338) << "finished write";
    }
    return taskSucceeded();
}
