// New files for the program: firmware image files the user imports, files
// the update service fetched in the background, and the offered updates
// (an installer, a metadata database) downloaded with the user's consent.
#include "engine/core/KivoEngine.h"

#include "engine/core/UILock.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/update/FileDigest.h"
#include "KivoCommon/update/InstallerVerifier.h"
#include "KivoCommon/update/ReplacingFile.h"
#include "KivoCommon/update/UpdateManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

namespace {

constexpr qint64 CopyBlockBytes = 1 << 20;

// source into target in one step: the old target stays whole until the
// copy is complete.
bool replaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    ReplacingFile replacing(target);
    if (!replacing.create())
        return false;
    {
        QFile out(replacing.temporaryPath());
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        while (!in.atEnd()) {
            const QByteArray block = in.read(CopyBlockBytes);
            if (block.isEmpty() && in.error() != QFileDevice::NoError)
                return false;
            if (out.write(block) != block.size())
                return false;
        }
        if (!out.flush())
            return false;
    }
    return replacing.commit();
}

bool isFirmwareFileName(const QString& name)
{
    return name.endsWith(QLatin1String(".kfiz"), Qt::CaseInsensitive);
}

} // namespace

bool KivoEngine::importFirmware(const QStringList& localAbsolutePaths)
{
    const KivoCoreAPI* core = kivoCoreApi();
    const QDir folder(core ? core->firmwareDirectory() : QString());
    const QStringList present
        = core ? folder.entryList({QStringLiteral("*.kfiz")}, QDir::Files | QDir::NoDotAndDotDot) : QStringList();
    QStringList failed;
    for (const QString& path : localAbsolutePaths) {
        const QFileInfo source(path);
        // Only the file name reaches the firmware folder: nothing outside it is written.
        const QString name = source.fileName();
        if (!core || !source.isFile() || !isFirmwareFileName(name)) {
            failed << name;
            continue;
        }
        // Only a file the catalogue could use goes in: one that opens and
        // gives at least one whole image.
        QString refusal;
        const std::unique_ptr<KivoKFI> firmware = KivoKFI::openChecked(source.absoluteFilePath(), &refusal);
        if (firmware && firmware->readFirmware().empty())
            refusal = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(source.absoluteFilePath()),
                                                   firmware->errorText());
        if (!refusal.isEmpty()) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::importFirmware", 9806)
                                             << "not a usable firmware file, not imported:" << refusal;
            failed << name;
            continue;
        }
        const QString target = folder.filePath(name);
        if (present.contains(name, Qt::CaseSensitive)) {
            const QString ours = FileDigest::sha1(target);
            if (!ours.isEmpty() && ours == FileDigest::sha1(source.absoluteFilePath()))
                continue;
        }
        if (!replaceWithCopy(source.absoluteFilePath(), target)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::importFirmware", 9810) << "could not copy"
                                             << QDir::toNativeSeparators(source.absoluteFilePath()) << "to"
                                             << QDir::toNativeSeparators(target);
            failed << name;
        }
    }
    if (!failed.isEmpty())
        showNotification(CommonDefs::DialogType_Warning, qtTrId("gui.issue.import_firmware"),
                         failed.join(QStringLiteral("<br/>")));
    // The rescan reads every file afresh and records its SHA-256 for the
    // transfer's check.
    KivoFirmwareEngine::instance().scanForFirmware();
    updateFirmwareUpgradesAvailable();
    if (!failed.isEmpty()) {
        setTaskFailed()->setTaskErrorData(failed);
        return false;
    }
    return taskSucceeded();
}

bool KivoEngine::reloadFilesAfterBackgroundUpdate()
{
    return importFirmware({});
}

bool KivoEngine::keepLaunchableExecuteOnExit()
{
    const QString path = QSettings().value(QLatin1String(kExecuteOnExitKey)).toString();
    if (path.isEmpty() || path == QCoreApplication::applicationFilePath() || InstallerVerifier::isTrusted(path))
        return true;
    // Nothing downloaded runs unless the verifier accepts it; the exit
    // launcher checks once more right before it starts anything.
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::installUpdates", 9842)
                                     << "the downloaded installer failed its signature check and is not run:"
                                     << QDir::toNativeSeparators(path);
    clearExecuteOnExit();
    showNotification(CommonDefs::DialogType_Warning, qtTrId("KivoEngine.updates.installer_refused_title"),
                     qtTrId("KivoEngine.updates.installer_refused"));
    return false;
}

bool KivoEngine::installUpdates()
{
    const QStringList yesNo{qtTrId("gui.button.yes"), qtTrId("gui.button.no")};
    if (askQuestion(qtTrId("KivoEngine.updates.download_updates_title"), qtTrId("KivoEngine.updates.download_updates"),
                    yesNo, 0, CommonDefs::DialogType_Query)
        != 0)
        return taskSucceeded();
    startProgress(qtTrId("KivoEngine.updates.downloading"), Progress);
    UpdateManager* manager = ensureUpdateManager();
    // Called on the worker thread, so the task's mute is read here, once;
    // the signal reaches the GUI queued.
    const bool silent = muted();
    const installProgressCallback progress = [this, silent](const QString& fileName, int percent, int fileNumber,
                                                            int fileCount) {
        if (!silent)
            emit progressUpdate(percent, -2,
                                qtTrId("KivoEngine.updates.downloading_progress")
                                    .arg(QString::number(fileNumber), QString::number(fileCount), fileName));
    };
    const bool downloaded = manager->downloadUpdates(progress);
    finishProgress();
    if (!downloaded) {
        showNotification(CommonDefs::DialogType_Warning, qtTrId("KivoEngine.updates.downloading_error_title"),
                         qtTrId("KivoEngine.updates.downloading_error"));
        return taskSucceeded();
    }
    if (!keepLaunchableExecuteOnExit())
        return taskSucceeded();
    if (askQuestion(qtTrId("KivoEngine.updates.install_now_title"), qtTrId("KivoEngine.updates.install_now"), yesNo, 0,
                    CommonDefs::DialogType_Query)
        == 0) {
        // A refused close (unsaved changes kept) drops the installer; the
        // update itself did not fail.
        if (!applicationWantsToClose()) {
            clearExecuteOnExit();
            clearTaskError();
        }
    } else {
        clearExecuteOnExit();
    }
    return taskSucceeded();
}

bool KivoEngine::checkForUpdates()
{
    UILock lock;
    if (!lock.tryLock(QLatin1String(CheckForUpdatesLockOwner))) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::checkForUpdates", 9890)
                                       << "the user interface is busy with" << uiLockOwner() << "; no update check";
        setTaskErrorCode(EngineError::SilentAbort);
        return true;
    }
    startProgress(qtTrId("KivoEngine.updates.checking"), Spinner);
    const UpdateCheckResult result = ensureUpdateManager()->checkForUpdates();
    QThread::msleep(UpdateCheckPauseMs);
    finishProgress();
    if (result.updatesOffered)
        installUpdates();
    else if (result.success)
        showNotification(CommonDefs::DialogType_OK, qtTrId("KivoEngine.updates.up_to_date_title"),
                         qtTrId("KivoEngine.updates.up_to_date"));
    else
        showNotification(CommonDefs::DialogType_Warning, qtTrId("KivoEngine.updates.no_internet_title"),
                         qtTrId("KivoEngine.updates.no_internet"));
    lock.release();
    return taskSucceeded();
}
