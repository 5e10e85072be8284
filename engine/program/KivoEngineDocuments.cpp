// Configuration image files as documents: opening one (or finding it open
// already), and re-installing a document's own set after it changed in place.
#include "engine/core/KivoEngine.h"

#include "engine/core/UILock.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QFileInfo>

#include <chrono>

namespace {

// A set's state flags: changed since saved, holding invalid parameters.
constexpr uint32_t ModifiedState = 1;
// Combined with ModifiedState as a mask in open: states 1, 2 and 3 all match 1 | 2.
constexpr uint32_t InvalidState = 2;

// The document kinds open takes, by file suffix (any letter case).
const char* const KnownSuffixes[] = {"kci"};

bool hasKnownSuffix(const QFileInfo& file)
{
    // QFileInfo::suffix() is the text after the last dot, without the dot: "seat.old.KCI" gives
    // "KCI" and matches, "seat.kci.bak" gives "bak" and does not.
    for (const char* suffix : KnownSuffixes)
        if (file.suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void finishSpan(const std::shared_ptr<TraceSpan>& span)
{
    // Spans are null when no transaction was started, so callers can pass theirs on without
    // testing it.
    if (span)
        span->finish();
}

} // namespace

// Lenient form: a file with invalid parameters still opens and the user is notified.
bool KivoEngine::open(const QString& fname)
{
    return open(fname, nullptr, false);
}

// Strict form: a status other than Ok, or an oversized set, makes the open fail.
bool KivoEngine::openTreatsInvalidAsError(const QString& fname)
{
    return open(fname, nullptr, true);
}

// Builds the document apart from the engine's list and adds it at the end, once nothing has
// failed. openedHandle may be null; it is written on the two succeeding paths, an already open
// file and a new document, and left untouched on failure.
bool KivoEngine::open(const QString& fname, uint* openedHandle, bool treatInvalidAsError)
{
    const QString path = localPathFromUrl(fname);
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::open", 5210) << "KivoEngine::open"
                                      << QFileInfo(path).fileName();
    const auto transaction = startTransactionFromHeaders(QStringLiteral("open"), QStringLiteral("open file"), TraceHeaders());
    startProgress(qtTrId("KivoEngine.status.opening_file"), Spinner);
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::open", 5215) << "opening file";
    // isFile() is false for a directory as well as for a missing path, so both end with the same
    // error.
    if (!QFileInfo(path).isFile()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::open", 5217) << "no such file";
        setTaskErrorCode(EngineError::FileDoesNotExist)->setTaskErrorData(path);
        return false;
    }
    for (const auto& document : documents()) {
        // Paths are compared as text, so two spellings of one file count as different documents. A
        // match hands out the existing handle and reads nothing from disk, which keeps unsaved
        // changes in the open document.
        if (document && document->isFile() && document->path() == path) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::open", 5223) << "file is already open";
            if (openedHandle)
                *openedHandle = document->handle();
            if (!m_modes.suppressDocumentOpened)
                emit documentOpened(document->handle());
            return taskSucceeded();
        }
    }

    const auto system = Kivo::System::create();
    const auto openSpan = transaction ? transaction->startChild(QStringLiteral("open"), QStringLiteral("create and open system"))
                                      : nullptr;
    system->openFile(path);
    // A file that did not read is still the document of that file.
    if (system->path().isEmpty()) {
        system->setPath(path);
        system->setIsFile(true);
    }
    finishSpan(openSpan);

    const auto setSpan = transaction ? transaction->startChild(QStringLiteral("parameterSet"),
                                                               QStringLiteral("get parameter set from system"))
                                     : nullptr;
    const std::shared_ptr<Kivo::ParameterSet> pset = system->parameterSet();
    // A missing set counts as not well formed, so the code below has one failure path for both and
    // tells them apart just for the log.
    const bool wellFormed = pset && pset->firstWellFormednessIssue() == Kivo::ParameterSet::WellFormed::Ok;
    if (!wellFormed && setSpan)
        setSpan->setStatus(TraceSpan::Status::InternalError);
    finishSpan(setSpan);

    bool failed = false;
    // Sets the error and the failure flag together, so calling it is enough to keep the document
    // from being added further down.
    const auto incompatible = [&] {
        setTaskErrorCode(EngineError::FileIsIncompatible)->setTaskErrorData(path);
        failed = true;
    };
    if (!wellFormed) {
        if (pset) {
            // The set is handed to the system as its invalid one even though the open fails.
            system->setInvalidParameterSet(pset);
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::open", 5256) << "parameter set is not well formed";
        } else {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::open", 5258) << "failed to open the file";
        }
        incompatible();
        failed = true;
    } else {
        const auto checkSpan = transaction ? transaction->startChild(QStringLiteral("checkForUnsupportedOrHiddenParameters"),
                                                                     QStringLiteral("validate parameters in file"))
                                           : nullptr;
        // Reached with a well-formed set only, so the Ok that the check gives for a missing set
        // cannot hide a file that did not read.
        const ConfigurationLoadStatus status = checkConfigurationStatus(pset);
        if (transaction)
            transaction->setTag(QStringLiteral("Open File Status"), configurationLoadStatusWord(status));
        const auto notify = [this](const char* title, const char* message) {
            showNotification(CommonDefs::DialogType_Info, qtTrId(title), qtTrId(message));
        };
        // Unreachable is the one status that fails the open by itself. The other problems notify
        // the user and leave the decision to treatInvalidAsError.
        switch (status) {
        case ConfigurationLoadStatus::Ok:
            break;
        case ConfigurationLoadStatus::Invalid:
            notify("KivoEngine.configuration.invalid_on_load.title",
                   "KivoEngine.configuration.invalid_on_load.parameters_editable");
            break;
        case ConfigurationLoadStatus::NonEditable:
            notify("KivoEngine.configuration.invalid_on_load.title",
                   "KivoEngine.configuration.invalid_on_load.parameters_hidden");
            break;
        case ConfigurationLoadStatus::Unreachable:
            system->setInvalidParameterSet(pset);
            failed = true;
            break;
        case ConfigurationLoadStatus::RulesInvalid:
            notify("KivoEngine.rules.error.title", "KivoEngine.rules.error.default");
            break;
        case ConfigurationLoadStatus::TooManyRules:
            notify("KivoEngine.rules.error.title", "KivoEngine.rules.error.too_many_rules");
            break;
        }
        // With status Invalid and treatInvalidAsError false, the user sees the notice and the file
        // opens. With it true, the same notice is followed by FileIsIncompatible and a failed
        // open.
        if (status != ConfigurationLoadStatus::Ok && (failed || treatInvalidAsError))
            incompatible();
        finishSpan(checkSpan);
    }

    // Runs for a set that is not well formed too, so its size and its invalid parameters are still
    // reported before the open is given up.
    if (pset) {
        if (isConfigOverSized(pset)) {
            showNotification(CommonDefs::DialogType_Info, qtTrId("gui.error.config_too_big.title"),
                             qtTrId("gui.error.config_too_big"));
            // An oversized set can still be viewed and edited, so the lenient form stops at the
            // notification.
            if (treatInvalidAsError) {
                setTaskErrorCode(EngineError::OversizedConfig)->setTaskErrorData(path);
                failed = true;
            }
        }
        if (pset->state() & (ModifiedState | InvalidState)) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::open", 5300)
                                           << "file opened with dirty or invalid parameters";
            QString names;
            for (const auto& parameter : pset->invalidParameters().inOrder())
                names += parameter->name();
            // Sent when the set is merely modified as well; the text then has no names in it.
            emit cliTaskMessage(names);
            for (const auto& parameter : pset->modifiedParameters().inOrder())
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::open", 5307) << "dirty parameter: "
                                               << parameter->name() << parameter->pid().prefix()
                                               << parameter->pid().baseId();
        }
        // The kind follows from the content: a set with no parameter under SystemNameBaseId is
        // taken for a ZephraSystem, one with at least one for a KivoSystem.
        system->setSystemKind(pset->parametersForBaseId(SystemNameBaseId).empty() ? CommonDefs::ZephraSystem
                                                                                  : CommonDefs::KivoSystem);
    }

    // A file that did not open is no document: nothing of it stays, so the
    // next open of that file reads it afresh.
    if (failed) {
        if (transaction)
            transaction->finish();
        setTaskFailed();
        return false;
    }
    // Added before documentOpened is emitted, so a directly connected receiver can already look
    // the handle up.
    addDocument(system);
    m_taskError.result = qint64(system->handle());
    if (openedHandle)
        *openedHandle = system->handle();
    if (!m_modes.suppressDocumentOpened)
        emit documentOpened(system->handle());
    // The set cannot be null here: a missing one was marked as failed above and returned.
    attachParameterSet(pset);
    if (transaction)
        transaction->finish();
    return taskSucceeded();
}

// Checks the name before waiting for the lock, so a bad one is refused at once and does not hold
// up the user interface.
bool KivoEngine::openWithLock(const QString& fname)
{
    // The name comes from another process: open only what open is for.
    const QFileInfo file(localPathFromUrl(fname));
    // Resolves symbolic links. Whether it is a regular file is asked of the target, while the
    // suffix is taken from the name as given. A path that does not exist resolves to an empty one,
    // and the next test reports it.
    const QFileInfo target(file.canonicalFilePath());
    if (!file.exists()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::openWithLock", 5340) << "no such file";
        setTaskErrorCode(EngineError::FileDoesNotExist)->setTaskErrorData(file.filePath());
        return false;
    }
    if (!target.isFile() || !hasKnownSuffix(file)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::openWithLock", 5345)
                                         << "not a document file:" << file.fileName();
        setTaskErrorCode(EngineError::FileIsIncompatible)->setTaskErrorData(file.filePath());
        return false;
    }
    // Held until this function returns, so the whole open below runs under it.
    UILock lock;
    if (!lock.tryLockFor(std::chrono::milliseconds(OpenLockWaitMs), fname)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::openWithLock", 5347) << "failed to get uilock"
                                         << uiLockOwner();
        // A busy lock is no failure to the caller: the return value is true, and SilentAbort is
        // what tells it from a real open.
        setTaskErrorCode(EngineError::SilentAbort);
        return true;
    }
    return open(fname, nullptr, false);
}

// Installs the set the document already has once more, so that what hangs on a set is set up again
// after a change in place. No file is read.
bool KivoEngine::reloadDocument(uint handle)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::reloadDocument", 5357) << "KivoEngine::reloadDocument";
    startProgress(qtTrId("KivoEngine.configuration.migration"), Spinner);
    const std::shared_ptr<Kivo::System> system = getSystem(handle);
    const std::shared_ptr<Kivo::ParameterSet> pset = system ? system->parameterSet() : nullptr;
    if (!pset)
        return false;
    useNewParameterSet(system, pset, true, true);
    // The change in place may have altered the size, so the limit is checked again. The notice
    // does not make the reload fail.
    if (isConfigOverSized(pset))
        showNotification(CommonDefs::DialogType_Info, qtTrId("gui.error.config_too_big.title"),
                         qtTrId("gui.error.config_too_big"));
    // The handle stays the same: listeners get the signal for a document they may already know and
    // have to take it as a refresh.
    emit documentOpened(handle);
    finishProgress();
    return taskSucceeded();
}
