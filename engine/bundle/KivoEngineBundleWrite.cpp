// Bundle documents and their write to the connected chair: the chair's
// firmware brought to the bundle's, every configuration checked before any
// is written, each written and stored in its slot (the primary one last),
// then a reboot. The task result says whether the chair was changed, so a
// failure after that point disconnects it and reports BundleFailedWorkDone.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/ParameterSetOwner.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QDir>

#include <algorithm>

namespace {

// A bit mask and not a value to compare with: writeBundle tests it with &, so a state of 3 is
// caught as well as a state of 2.
constexpr uint32_t InvalidState = 2;
constexpr int CloneWithChairReference = 3;
const QString WriteBundleTag = QStringLiteral("Write bundle");
const QString ConfigFailedTag = QStringLiteral("Write bundle config failed");

// Runs the function on every way out of the scope.
template <typename F>
struct AtExit
{
    // Held by value, so the captures of a lambda live as long as the guard. Whatever it captures
    // by reference has to be declared before the guard, as locals are destroyed in reverse order.
    F f;
    // A destructor is noexcept by default: an exception leaving f would end the program through
    // std::terminate, so the function must deal with its own failures.
    ~AtExit() { f(); }
};
// Lets the guard be written as AtExit name{lambda} without spelling out the closure type. The
// guard needs a name, since an unnamed one would be destroyed, and run its function, at the end of
// the same statement.
template <typename F>
AtExit(F) -> AtExit<F>;

// Gives the caller a copy to walk without holding the mutex. The shared pointers keep the nodes
// alive if the system's list changes meanwhile, but nodes added later are not in the copy. Entries
// may be null, so the users of the list test for that.
std::vector<std::shared_ptr<Kivo::Node>> nodesOf(const Kivo::System& system)
{
    const auto& container = system.nodes();
    // Held until the returned copy is complete, because locals are destroyed only after the return
    // value has been built.
    std::lock_guard<std::mutex> lock(container->mutex);
    return container->items;
}

} // namespace

// The handle goes out twice: through newHandle, which may be null, and as the task result for
// those who only see the finished task.
bool KivoEngine::newBundle(uint* newHandle)
{
    auto bundle = std::make_shared<Kivo::Bundle>();
    // Taken before the move below, which leaves the local pointer empty.
    const uint handle = bundle->handle();
    addBundle(std::move(bundle));
    if (newHandle)
        *newHandle = handle;
    setTaskResult(handle);
    return taskSucceeded();
}

// The outcome travels in the task: a file that cannot be opened gives FileDoesNotExist with the
// name as error data, which engineErrorText puts into its message, and load codes 2 to 5 give
// FileIsIncompatible. A bundle whose load failed stays in the list.
bool KivoEngine::openBundle(QString fname, const TraceHeaders& headers)
{
    const auto transaction = startTransactionFromHeaders(QStringLiteral("openBundle"), QStringLiteral("openBundle"),
                                                         headers);
    auto bundle = std::make_shared<Kivo::Bundle>();
    // In the list whatever the load gives: callers take the last entry.
    addBundle(bundle);
    const Kivo::Bundle::LoadResult loaded = bundle->loadFromFile(localPathFromUrl(fname));
    if (loaded.code == Kivo::Bundle::LoadResult::OpenFailed) {
        setTaskErrorCode(EngineError::FileDoesNotExist)->setTaskErrorData(fname);
        reportFailure(QStringLiteral("Open bundle"), QStringLiteral("File not found"), transaction);
    } else if (loaded.code >= 2 && loaded.code <= 5) {
        setTaskErrorCode(EngineError::FileIsIncompatible);
        reportFailure(QStringLiteral("Open bundle"), QStringLiteral("File is incompatible"), transaction);
    }
    if (transaction)
        transaction->finish();
    return taskSucceeded();
}

// Counts images, not modules: nodes with 2, 0 and 1 compatible images give 3, and a null node adds
// nothing. The answer depends on what the firmware catalogue offers at the moment of the call, so
// writeBundle calls this while the bundle's own sets are in use.
int KivoEngine::countBundleFirmwareUpgrades(const std::vector<std::shared_ptr<Kivo::Node>>& nodes)
{
    int count = 0;
    for (const auto& node : nodes)
        if (node)
            count += int(compatibleFirmwareForNode(*node, true).size());
    return count;
}

Kivo::WriteCompatibility::Type KivoEngine::compatibilityWithChair(const std::shared_ptr<Kivo::ParameterSet>& set,
                                                                   const std::shared_ptr<Kivo::System>& chair)
{
    if (!set)
        return Kivo::WriteCompatibility::Unknown;
    // A bundle's configuration belongs to no system, and some parameters are
    // valid only for the modules present: it is judged as the chair's.
    set->setSystem(chair->setOwner());
    const Kivo::WriteCompatibility::Type compatibility = checkPsetWriteCompatibility(set);
    // Leaves the set without an owner instead of restoring an earlier one, so only a set that
    // belongs to no system may be passed in.
    set->setSystem(std::weak_ptr<Kivo::ParameterSetOwner>());
    return compatibility;
}

// The return value tells whether the write succeeded, the task result whether the chair was
// touched. The result starts as false and turns true just before the first changing step, either
// the firmware upgrade or the deletion of the stored slots. Refusals before that leave it false,
// and the callers pass it on to handleBundleWorkDone.
bool KivoEngine::writeBundle(size_t handle, const TraceHeaders& headers)
{
    beginMultipleProgress();
    const auto transaction = startTransactionFromHeaders(QStringLiteral("writeBundle"), QStringLiteral("writeBundle"),
                                                         headers);
    // Ends the progress begun above and finishes the transaction on the early refusals too. As the
    // outermost guard it runs after those of the inner scopes, so a child span is finished before
    // its transaction.
    AtExit cleanUp{[this, transaction] {
        endMultipleProgress();
        if (transaction)
            transaction->finish();
    }};
    setTaskResult(false);
    qCInfo(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6010) << "starting bundle write operation";

    const auto bundle = getBundle(handle);
    if (!bundle) {
        const QString text = QStringLiteral("could not find a system from the handle provided");
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6016) << text;
        reportFailure(WriteBundleTag, text, transaction);
        setTaskErrorCode(EngineError::FileOpenFailed);
        return false;
    }
    const auto remote = remoteSystem();
    if (!remote) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6023) << "not connected";
        reportFailure(WriteBundleTag, QStringLiteral("not connected"), transaction);
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    const std::vector<Kivo::Bundle::Configuration> configs = bundle->configs();
    // A bundle file may name slot 0, which the chair cannot store: refused
    // before anything on the chair changes.
    for (const auto& config : configs) {
        // Both ends are allowed: 1 and maxAddedSlot pass, 0 and maxAddedSlot + 1 are refused. One
        // bad slot refuses the whole bundle. The range also keeps the cast to uint at the store
        // step from changing the number.
        if (config.slot < 1 || config.slot > Kivo::Bundle::maxAddedSlot) {
            const QString text = QStringLiteral("Program slot %1 is outside 1 to %2")
                                     .arg(config.slot)
                                     .arg(Kivo::Bundle::maxAddedSlot);
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6028) << text;
            reportFailure(WriteBundleTag, text, transaction);
            setTaskErrorCode(EngineError::BundleFailedNotCompatible);
            return false;
        }
    }
    // Storing the slots is the last step: a user who may not store them, or
    // a chair without slots, is refused before the chair is changed at all.
    if (!configs.empty()) {
        // Skipped for a bundle that holds firmware only, which therefore needs no access level for
        // storing slots here. A refusal arrives as an exception, and saveTo carries it into the
        // task.
        try {
            requireAccessLevel(ChairConfigStoreAccessLevel);
            init_versionInfoFeatures();
        } catch (const EngineException& refused) {
            refused.saveTo(this);
            return false;
        }
        if (!chairConfigSystem(EngineError::WriteFailedNotConnected))
            return false;
    }

    {
        // The catalogue offers the bundle's firmware only for this check and the upgrade.
        KivoFirmwareEngine& catalogue = KivoFirmwareEngine::instance();
        // Set up before the catalogue is switched, so that no way out of this block leaves the
        // bundle's firmware on offer to later tasks.
        AtExit scanned{[&catalogue] { catalogue.useScannedFirmware(); }};
        const auto span = transaction ? transaction->startChild(QStringLiteral("writeBundle"),
                                                                QStringLiteral("Check bundle firmware"))
                                      : nullptr;
        catalogue.useFirmwareSets(bundle->firmwareSets());
        // One copy serves both the verification and the count, so the two judge the same modules.
        const std::vector<std::shared_ptr<Kivo::Node>> nodes = nodesOf(*remote);
        // Only images the bundle file vouches for (its digest row matched,
        // and the file is unchanged since) may reach a module: decided
        // before the chair is switched to firmware-upgrade mode.
        const auto verified = [this, &nodes] {
            // Asks the same question as countBundleFirmwareUpgrades, so the images checked are the
            // ones counted. A single null or changed image refuses the whole bundle. Images that
            // fit no connected module are not looked at, and a bundle without a fitting image
            // passes.
            for (const auto& node : nodes)
                for (const auto& image : node ? compatibleFirmwareForNode(*node, true) : FirmwareImages())
                    if (!image || !image->isSourceUnchanged())
                        return false;
            return true;
        };
        if (!verified()) {
            const QString text = QStringLiteral("bundle firmware not verified or changed since the file was read");
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6036) << text
                                             << QDir::toNativeSeparators(bundle->path());
            reportFailure(WriteBundleTag, text, transaction);
            if (span)
                span->finish();
            setTaskErrorCode(EngineError::FileOpenFailed)
                ->setTaskErrorData(QDir::toNativeSeparators(bundle->path()))
                ->setTaskErrorString(text);
            return false;
        }
        // Has to be counted inside this block: after it the catalogue offers the scanned firmware
        // again and the number would mean something else.
        const int upgrades = countBundleFirmwareUpgrades(nodes);
        // Every image counts one step and every configuration two: 3 upgrades and 4 configurations
        // make 3 + 2 * 4 = 11 steps.
        updateMultipleProgressStepCount(upgrades + 2 * int(configs.size()));
        qCInfo(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6040)
                                      << "bundle file firmware upgrade count" << upgrades;
        if (transaction)
            transaction->setTag(QStringLiteral("Upgrade count"), QString::number(upgrades));
        if (span)
            span->finish();
        if (upgrades != 0) {
            // Set before the upgrade and not after it, because an upgrade that fails midway may
            // already have changed a module. With no upgrades the result stays false, as the chair
            // is still as it was.
            setTaskResult(true);
            if (!firmwareUpgradeAll(true, traceHeaders(transaction))) {
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6050)
                                                 << "firmware upgrading failed.";
                reportFailure(WriteBundleTag, QStringLiteral("firmware upgrading failed"), transaction);
                setTaskFailed();
                return false;
            }
        }
    }

    try {
        // These steps run whether or not firmware was upgraded. The first one that throws ends the
        // chain, and the task result then keeps its value: true after an upgrade, false without
        // one.
        init_normalMode(true);
        init_versionInfo();
        init_versionInfoHardwareParams(-1);
        init_certificate();
        init_versionInfoNAPI();
        init_AngleSensorVersionInfo();
        init_versionInfoLiveDiagnostics();
        init_writeVersion();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        return false;
    }
    // The ladder may have made the chair's document anew.
    const auto chair = remoteSystem();
    // From here on this pointer replaces the one fetched at the start, which may refer to a
    // document no longer in use.
    if (!chair) {
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    if (transaction)
        transaction->setTag(QStringLiteral("Config count"), QString::number(configs.size()));

    // A separate pass, since the stored slots are deleted before the first write: a bad
    // configuration found only while writing would already have cost the chair its old ones. A
    // refusal here still counts as a changed chair if firmware was upgraded above.
    for (const auto& config : configs) {
        const auto span = transaction ? transaction->startChild(QStringLiteral("Check bundle config"),
                                                                QString::number(config.slot))
                                      : nullptr;
        // Returns false so that a check can report, finish its span and leave in one return
        // statement. It captures by reference and must not outlive the current round of the loop.
        const auto fail = [&](const QString& text, int code) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6080) << text;
            reportFailure(WriteBundleTag, text, transaction);
            if (span)
                span->finish();
            setTaskErrorCode(code);
            return false;
        };
        const Kivo::WriteCompatibility::Type compatibility = compatibilityWithChair(config.parameterSet, chair);
        const QString invalid = QStringLiteral("Program slot %1 invalid against the remote system").arg(config.slot);
        // Tested before the ranking below, so that this case gets its own error whichever side of
        // Partial the value lies on.
        if (compatibility == Kivo::WriteCompatibility::ParametersInvalid)
            return fail(invalid, EngineError::BundleFailedInvalidInDestination);
        // Relies on the order of the enumerators: whatever is declared above Partial is refused. A
        // new enumerator has to be placed with that in mind.
        if (compatibility > Kivo::WriteCompatibility::Partial)
            return fail(QStringLiteral("Program slot %1 is not fully or partially write compatible").arg(config.slot),
                        EngineError::BundleFailedNotCompatible);
        // The chair's owner is passed explicitly because compatibilityWithChair has detached the
        // set again.
        if (!config.parameterSet->isValidForSystem(chair->setOwner()))
            return fail(invalid, EngineError::BundleFailedInvalidInDestination);
        if (span)
            span->finish();
    }

    // From this point a failure is to be treated as a changed chair, so the flag is set before the
    // deletion and not after it.
    setTaskResult(true);
    // A bundle that holds only firmware leaves the chair's stored slots alone.
    if (!configs.empty())
        deleteAllChairConfigs();

    // The primary configuration last, so the chair runs it after the reboot.
    std::vector<Kivo::Bundle::Configuration> order = configs;
    const int primary = bundle->primaryConfigId();
    // Moves the other slots to the front and keeps their order: slots 1, 2, 3 with primary 2
    // become 1, 3, 2. If no slot equals the primary id, the order stays as it was and the last
    // configuration listed is written last.
    std::stable_partition(order.begin(), order.end(),
                          [primary](const Kivo::Bundle::Configuration& c) { return c.slot != primary; });

    setLiveUpdate(true, false);

    for (const auto& config : order) {
        const auto span = transaction ? transaction->startChild(QStringLiteral("Write bundle config"),
                                                                QString::number(config.slot))
                                      : nullptr;
        // Finishes the span at the end of the round, after the failure reports below have used it.
        AtExit finishSpan{[span] {
            if (span)
                span->finish();
        }};
        qCInfo(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6110)
                                      << "Writing bundle file configuration: " << config.slot;
        // Fetched anew in each round, because the connection may have gone while the slot before
        // was written.
        const auto current = remoteSystem();
        if (!current) {
            setTaskErrorCode(EngineError::WriteFailedNotConnected);
            return false;
        }
        // The chair's document receives a clone, made with reference to the parameter set it holds
        // at this moment; the bundle keeps its own set.
        const auto fresh = Kivo::ParameterSet::cloneWithReference(config.parameterSet, current->parameterSet(),
                                                                  CloneWithChairReference);
        if (fresh)
            current->setParameterSet(fresh);
        // The null test comes first because the others dereference the clone. An empty clone is
        // refused as well: the full write below would clear the chair's store and have nothing to
        // put into it.
        if (!fresh || fresh->parameters().empty() || (fresh->state() & InvalidState)) {
            reportSpanFailure(ConfigFailedTag, QStringLiteral("parameter set invalid"), span);
            setTaskErrorCode(EngineError::WriteFailedInvalid);
            return false;
        }
        KivoEngine::WriteOptions options;
        options.fullWrite = true; // the chair's store cleared, everything written
        // A failure here or at the store step ends the loop without a reboot. If the second of
        // three configurations fails, the first stays stored and the third is not written.
        if (!writeKivoProgram(fresh, options)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6130) << "failed to write the program";
            reportSpanFailure(ConfigFailedTag, QStringLiteral("failed to write the program"), span);
            setTaskFailed();
            return false;
        }
        // Must follow its own write directly: the next round's full write replaces the program
        // that is to be stored here.
        if (!storeChairConfig(uint(config.slot))) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeBundle", 6137)
                                             << "failed to store the program into slot " << config.slot;
            reportSpanFailure(ConfigFailedTag, QStringLiteral("failed to store the program into slot"), span);
            setTaskFailed();
            return false;
        }
    }

    // Asked for only when configurations were written; a bundle with firmware alone gets no reboot
    // from this step.
    if (!configs.empty()) {
        const auto span = transaction ? transaction->startChild(QStringLiteral("reboot"), QStringLiteral("reboot"))
                                      : nullptr;
        try {
            init_reboot(1);
        } catch (const EngineException& failure) {
            failure.saveTo(this);
            if (span)
                span->finish();
            return false;
        }
        if (span)
            span->finish();
    }
    // Not simply true: an error that a step recorded in the task without causing a return above
    // still makes the write count as failed.
    return taskSucceeded();
}

// Expects the task result to tell whether the chair was changed. If it is true, the chair is
// disconnected and BundleFailedWorkDone takes the place of a more exact error code set before. If
// it is false, the earlier error stands and the connection is kept.
bool KivoEngine::handleBundleWorkDone()
{
    if (taskResult().toBool()) {
        disconnectRemoteConnection(true);
        setTaskErrorCode(EngineError::BundleFailedWorkDone);
    }
    return taskSucceeded();
}

// The gate of both tasks below: a chair must be connected, and the question about its local
// changes must be settled. It runs before a bundle is opened or written, so the callers can return
// at once on a refusal, without handleBundleWorkDone.
bool KivoEngine::mayWriteBundleToChair(const QString& task, const std::shared_ptr<TraceSpan>& transaction)
{
    const auto remote = remoteSystem();
    if (!remote) {
        qCWarning(logEngine()).noquote() << kivoTag(qPrintable(QStringLiteral("KivoEngine::") + task), 6200)
                                         << "No connection";
        reportFailure(QStringLiteral("FUG failed"), QStringLiteral("No connection"), transaction);
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    const auto span = transaction ? transaction->startChild(task, QStringLiteral("Ask user to handle local changes"))
                                  : nullptr;
    const bool mayGo = handleConnectionModified(remote);
    if (span)
        span->finish();
    if (!mayGo) {
        reportFailure(QStringLiteral("User cancelled"), QStringLiteral("User did not discard changes"), transaction);
        setTaskFailed();
        return false;
    }
    return true;
}

// Writes the last bundle in the list, reads the chair back, then closes the bundle. A failed write
// or read skips the close, so the bundle stays open.
bool KivoEngine::writeCloseBundleFile()
{
    // A result an earlier task left must not read as a changed chair.
    setTaskResult(false);
    const auto transaction = startTransactionFromHeaders(QStringLiteral("writeCloseBundleFile"),
                                                         QStringLiteral("writeCloseBundleFile"), TraceHeaders());
    AtExit finish{[transaction] {
        if (transaction)
            transaction->finish();
    }};
    if (!mayWriteBundleToChair(QStringLiteral("writeCloseBundleFile"), transaction))
        return false;
    QString message;
    // With no bundle open, handle 0 is passed and the refusal is left to writeBundle. The pointer
    // is dereferenced further down only after the write has succeeded.
    const auto last = m_documents.bundles.empty() ? nullptr : m_documents.bundles.back();
    if (!writeBundle(last ? last->handle() : 0, traceHeaders(transaction))) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeCloseBundleFile", 6220)
                                         << "failed to write bundle file";
        message = QStringLiteral("Failed to write bundle file");
    } else {
        const auto chair = remoteSystem();
        // Runs after the reboot, so the document is filled from what the chair now holds. Whether
        // it worked is taken from the task state.
        read(chair ? chair->handle() : 0, KivoEngine::ReadOptions(), traceHeaders(transaction));
        if (taskFailed()) {
            message = QStringLiteral("Failed to write bundle file");
        } else if (close(last->handle())) {
            return handleBundleWorkDone();
        } else {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::writeCloseBundleFile", 6232)
                                             << "failed to close bundle file";
            message = QStringLiteral("Failed to close bundle file");
        }
    }
    reportFailure(QStringLiteral("Bundle Write"), message, transaction);
    return handleBundleWorkDone();
}

// The chair and its local changes are dealt with before the file is opened, so a refusal there
// adds no bundle to the list.
bool KivoEngine::openWriteCloseBundleFile(QString filename)
{
    // Needed here because a failed open reaches handleBundleWorkDone without writeBundle having
    // reset the result.
    setTaskResult(false);
    const auto transaction = startTransactionFromHeaders(QStringLiteral("openWriteCloseBundleFile"),
                                                         QStringLiteral("openWriteCloseBundleFile"), TraceHeaders());
    AtExit finish{[transaction] {
        if (transaction)
            transaction->finish();
    }};
    if (!mayWriteBundleToChair(QStringLiteral("openWriteCloseBundleFile"), transaction))
        return false;
    QString message;
    if (!openBundle(filename, traceHeaders(transaction))) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::openWriteCloseBundleFile", 6270)
                                         << "failed to open bundle file";
        message = QStringLiteral("Failed to open bundle file");
    } else {
        // The list cannot be empty here: openBundle adds its bundle before loading, and as the
        // last entry.
        const auto last = m_documents.bundles.back();
        if (!writeBundle(last->handle(), traceHeaders(transaction))) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::openWriteCloseBundleFile", 6276)
                                             << "failed to write bundle file";
            message = QStringLiteral("Failed to write bundle file");
        } else {
            const auto chair = remoteSystem();
            read(chair ? chair->handle() : 0, KivoEngine::ReadOptions(), traceHeaders(transaction));
            if (taskFailed())
                return handleBundleWorkDone();
            if (close(last->handle()))
                return handleBundleWorkDone();
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::openWriteCloseBundleFile", 6286)
                                             << "failed to close bundle file";
            message = QStringLiteral("Failed to close bundle file");
        }
    }
    reportFailure(QStringLiteral("Bundle Write"), message, transaction);
    return handleBundleWorkDone();
}
