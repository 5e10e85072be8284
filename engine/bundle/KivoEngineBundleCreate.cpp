// Bundle creation: configurations from image files and firmware from
// firmware image files into a new bundle, saved once at the end. The task
// closes only what it opened itself: a document the user already had open
// keeps its edits.
#include "engine/core/KivoEngine.h"

#include "engine/program/LocalPath.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace {

// Every image of the set still has the digest its file was accepted with.
bool isVerified(const Kivo::FirmwareSet& set)
{
    return !set.empty()
           && std::all_of(set.begin(), set.end(), [](const auto& image) { return image && image->isSourceUnchanged(); });
}

} // namespace

bool KivoEngine::createBundleFile(QString bundleFileName, QStringList configurationFiles, QStringList firmwareFiles)
{
    const std::vector<uint> before = openHandles();
    uint bundleHandle = 0;
    if (!newBundle(&bundleHandle)) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::createBundleFile", 6410) << "Failed to make new bundle";
        return taskSucceeded();
    }
    std::vector<uint> opened;
    // Whatever happens, nothing the task opened stays open.
    const auto closeOpened = [&] {
        const bool failed = taskFailed();
        const TaskErrorState kept = m_taskError;
        for (const uint handle : opened)
            close(handle);
        close(bundleHandle);
        if (failed)
            m_taskError = kept;
        return taskSucceeded();
    };
    for (const QString& file : configurationFiles) {
        uint handle = 0;
        const bool isOpen = open(file, &handle, true);
        // Recorded whatever open says: a handle it gave is the task's to close.
        if (handle != 0 && std::find(before.begin(), before.end(), handle) == before.end()
            && std::find(opened.begin(), opened.end(), handle) == opened.end())
            opened.push_back(handle);
        if (!isOpen)
            return closeOpened();
        addKCIToBundle(bundleHandle, handle);
    }
    const auto bundle = getBundle(bundleHandle);
    if (!bundle) {
        setTaskFailed();
        return closeOpened();
    }
    std::set<int> applications;
    for (const QString& file : firmwareFiles) {
        const QString path = localPathFromUrl(file);
        KivoKFI firmware(path);
        const Kivo::FirmwareSet images = firmware.isValid() ? firmware.readFirmware() : Kivo::FirmwareSet();
        // Only whole images whose file verifies go into a bundle.
        if (!isVerified(images)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::createBundleFile", 6440) << "Failed to open firmware"
                                             << QDir::toNativeSeparators(path) << firmware.errorText();
            setTaskErrorCode(EngineError::FileOpenFailed)->setTaskErrorData(path);
            return closeOpened();
        }
        const int application = images.front()->appId();
        if (!applications.insert(application).second) {
            setTaskErrorCode(EngineError::NotUniqueFirmware)->setTaskErrorData(file);
            return closeOpened();
        }
        bundle->addFirmwareSet(images);
    }
    if (!saveAs(bundleHandle, bundleFileName))
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::createBundleFile", 6455) << "Save failed";
    else
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::createBundleFile", 6457)
                                       << "Bundle file created successfully";
    return closeOpened();
}

bool KivoEngine::createBundleFileFromGui(QString bundleFileName, QList<QUrl> configurationUrls, QList<QUrl> firmwareUrls)
{
    startProgress(qtTrId("KivoEngine.status.creating_bundle"), Spinner);
    const bool wasMuted = muted();
    setMuted(true);
    setCliMode(true);
    setSuppressDocumentOpened(true);
    const auto paths = [](const QList<QUrl>& urls) {
        QStringList list;
        for (const QUrl& url : urls)
            list << localPathFromUrl(url.toString());
        return list;
    };
    createBundleFile(bundleFileName, paths(configurationUrls), paths(firmwareUrls));
    unsetCliMode();
    setSuppressDocumentOpened(false);
    if (!wasMuted)
        setMuted(false);
    return taskSucceeded();
}

bool KivoEngine::addKCIToBundle(size_t bundleHandle, size_t documentHandle)
{
    const auto bundle = getBundle(bundleHandle);
    if (!bundle) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::addKCIToBundle", 6480) << "bundle not found"
                                         << bundleHandle;
        setTaskFailed();
        return false;
    }
    const auto system = getSystem(static_cast<uint>(documentHandle));
    if (!system) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::addKCIToBundle", 6487) << "system not found"
                                         << documentHandle;
        setTaskFailed();
        return false;
    }
    // A ninth configuration is left out without failing the task.
    bundle->addConfiguration(system->parameterSet());
    return taskSucceeded();
}

bool KivoEngine::addFirmwareToBundle(size_t bundleHandle, size_t setIndex)
{
    const auto bundle = getBundle(bundleHandle);
    if (!bundle) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::addFirmwareToBundle", 6500) << "bundle not found"
                                         << bundleHandle;
        setTaskFailed();
        return false;
    }
    const KivoFirmwareEngine::Snapshot sets = KivoFirmwareEngine::instance().activeFirmwareSets();
    if (setIndex >= sets->size()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::addFirmwareToBundle", 6507) << "firmware not found"
                                         << setIndex;
        setTaskFailed();
        return false;
    }
    const Kivo::FirmwareSet& set = (*sets)[setIndex];
    if (!isVerified(set)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::addFirmwareToBundle", 6514)
                                         << "firmware file not verified or changed since it was accepted:" << setIndex;
        setTaskErrorCode(EngineError::FileOpenFailed);
        return false;
    }
    bundle->addFirmwareSet(set);
    return taskSucceeded();
}

bool KivoEngine::doesBundleHaveFirmware()
{
    if (m_documents.bundles.empty()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::doesBundleHaveFirmware", 6530) << "no bundles open";
        return false;
    }
    const auto last = m_documents.bundles.back();
    const auto bundle = last ? getBundle(last->handle()) : nullptr;
    if (!bundle) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::doesBundleHaveFirmware", 6536)
                                         << "could not find a system from the handle provided";
        return false;
    }
    return !bundle->firmwareSets().empty();
}
