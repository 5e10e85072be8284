// Upgrading the connected chair from firmware the user names: one image
// file into the one module it fits, or the files of a folder into every
// module. The files' sets stand in for the catalogue while the task runs,
// so the catalogue's selection rules (and the OEM limit) apply unchanged.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/program/LocalPath.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/firmware/FirmwareSetSelection.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr uint32_t KeyVariantGroup = 200;
const QString FugFailed = QStringLiteral("FUG failed");

// The catalogue's list in use when a task starts (the scanned one, or the
// override a bundle or an earlier task installed) is put back when the task
// ends, on every path, exceptions included.
class FirmwareListRestore
{
public:
    FirmwareListRestore()
        : m_override(KivoFirmwareEngine::instance().isUsingOverride())
        , m_sets(KivoFirmwareEngine::instance().activeFirmwareSets())
    {
    }
    ~FirmwareListRestore()
    {
        if (m_override)
            KivoFirmwareEngine::instance().useFirmwareSets(*m_sets);
        else
            KivoFirmwareEngine::instance().useScannedFirmware();
    }
    FirmwareListRestore(const FirmwareListRestore&) = delete;
    FirmwareListRestore& operator=(const FirmwareListRestore&) = delete;

private:
    const bool m_override;
    const KivoFirmwareEngine::Snapshot m_sets;
};

// Ends the transaction once, whichever way the task leaves.
class TransactionEnd
{
public:
    explicit TransactionEnd(std::shared_ptr<TraceSpan> transaction)
        : m_transaction(std::move(transaction))
    {
    }
    ~TransactionEnd()
    {
        if (m_transaction)
            m_transaction->finish();
    }
    TransactionEnd(const TransactionEnd&) = delete;
    TransactionEnd& operator=(const TransactionEnd&) = delete;

    const std::shared_ptr<TraceSpan>& get() const { return m_transaction; }

private:
    std::shared_ptr<TraceSpan> m_transaction;
};

// The newest set of the active list for the node's hardware and running
// versions (the OEM limit left aside); empty when none fits.
Kivo::FirmwareSet newestSetFor(const Kivo::Node& node)
{
    return newestFirmwareSet(KivoFirmwareEngine::instance().compatibleFirmwareSets(
        node.hardwareVariant(), node.hardwareVersionMajor(),
        Kivo::Node::firmwareVersionList(std::const_pointer_cast<Kivo::Node>(node.shared_from_this()), -1)));
}

// The distinct sets of the folder's "*.kfiz" files (not recursive, in the
// file system's order). A file that gives no image adds one empty set.
Kivo::FirmwareSetList addFirmwareFromFolder(KivoEngine& engine, const QString& folder)
{
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList({QStringLiteral("*.kfiz")},
                                                  QDir::Files | QDir::Readable | QDir::NoSymLinks, QDir::Unsorted);
    if (!files.isEmpty())
        engine.reportToConsole(QStringLiteral("\nFound %1 files in '%2'\n").arg(files.size()).arg(dir.absolutePath()),
                               false);
    Kivo::FirmwareSetList sets;
    for (const QFileInfo& file : files) {
        KivoKFI kfi(file.filePath());
        const Kivo::FirmwareSet set = kfi.readFirmware();
        const bool duplicate = std::any_of(sets.begin(), sets.end(), [&set](const Kivo::FirmwareSet& each) {
            return KivoFirmwareEngine::isDuplicate(each, set);
        });
        if (duplicate) {
            qCDebug(logKivoCommon()).noquote() << kivoTag("addFirmwareFromFolder", 9620) << "Skipping duplicate firmware";
            continue;
        }
        sets.push_back(set);
        engine.reportToConsole(QStringLiteral("Firmware loaded: %1\n").arg(file.fileName()), false);
    }
    return sets;
}

} // namespace

bool KivoEngine::firmwareUpgradeWithFile(const QString& fwPath, bool ignoreVersion)
{
    const TransactionEnd transaction(startTransactionFromHeaders(QStringLiteral("FUG With File"),
                                                                 QStringLiteral("firmwareUpgradeWithFile"), {}));
    const TraceHeaders nested = traceHeaders(transaction.get());
    const auto fail = [&](const QString& warning, const QString& report, int code) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeWithFile", 9640) << warning;
        reportFailure(FugFailed, report, transaction.get());
        if (code != EngineError::None)
            setTaskErrorCode(code);
        else
            setTaskFailed();
        return false;
    };

    const QString path = localPathFromUrl(fwPath);
    const QString shown = QDir::toNativeSeparators(path);
    // The file's own failures name it, with the reader's reason when it has one.
    const auto refuse = [&](const QString& text, int code, const QString& reason) {
        fail(text, text, code);
        setTaskErrorData(shown);
        if (!reason.isEmpty())
            setTaskErrorString(reason);
        return false;
    };
    if (!QFileInfo::exists(path))
        return refuse(QStringLiteral("no such file"), EngineError::FileDoesNotExist, QString());
    QString refusal;
    const std::unique_ptr<KivoKFI> kfi = KivoKFI::openChecked(path, &refusal);
    if (!kfi)
        return refuse(QStringLiteral("could not read the file"), EngineError::FileIsIncompatible, refusal);
    if (!kfi->isValid())
        return refuse(QStringLiteral("could not open the file"), EngineError::FileOpenFailed, QString());
    QVariantHash tables;
    if (!kfi->readTables(tables))
        return refuse(QStringLiteral("could not read the file"), EngineError::FileIsIncompatible,
                      QStringLiteral("%1: no usable firmware tables").arg(shown));
    // Every image carries the file's SHA-256 as read here; the transfer
    // checks it again.
    const Kivo::FirmwareSet images = kfi->readFirmware();
    if (images.empty())
        return refuse(QStringLiteral("the file gives no image"), EngineError::FileIsIncompatible,
                      QStringLiteral("%1: %2").arg(shown, kfi->errorText()));

    if (!remoteSystem())
        return fail(QStringLiteral("no remote system\n"), QStringLiteral("No connection"), EngineError::ConnectionLost);

    const FirmwareListRestore restore;
    KivoFirmwareEngine::instance().useFirmwareSets({images});

    std::shared_ptr<Kivo::Node> target;
    for (const auto& node : remoteSystem()->nodeSnapshot()) {
        if (node && !newestSetFor(*node).empty()) {
            target = node;
            break;
        }
    }
    if (!target) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeWithFile", 9676)
                                         << "no suitable node found";
        reportFailure(FugFailed, QStringLiteral("No suitable node found"), transaction.get());
        emit cliTaskMessage(QVariant(1));
        return taskSucceeded();
    }
    // A dealer may not go past the OEM limit by naming the file: decided
    // before the chair is put into firmware-upgrade mode.
    if (oemPermittedFirmwareSets(*target, {images}, false).empty())
        return fail(QStringLiteral("the firmware is above the OEM limit for this chair"),
                    QStringLiteral("The firmware is above the OEM limit for this chair"),
                    EngineError::FileIsIncompatible);

    try {
        climbFirmwareUpgradeLadder();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeWithFile", 9695) << failure.message();
        reportFailure(FugFailed, failure.message(), transaction.get());
        setTaskFailed();
        return false;
    }
    const auto system = remoteSystem();
    if (!system)
        return fail(QStringLiteral("no remote system after entering fug mode\n"),
                    QStringLiteral("No remote system after entering fug mode"), EngineError::ConnectionLost);
    const auto node = system->findNodeByIdentity(target);
    if (!node) {
        const QString text = QStringLiteral("%1 node not found after reboot").arg(target->nodeId());
        return fail(text, text, EngineError::None);
    }
    const VersionList running
        = Kivo::Node::firmwareVersionList(std::const_pointer_cast<Kivo::Node>(node->shared_from_this()), -1);
    for (const auto& image : images) {
        if (!image || !image->isCompatible(node->hardwareVariant(), node->hardwareVersionMajor(), running))
            return fail(QStringLiteral("the firmware is not compatible with this module"),
                        QStringLiteral("The firmware is not compatible with this module"),
                        EngineError::FileIsIncompatible);
    }
    // The limit once more on what the chair reported in firmware-upgrade mode.
    if (oemPermittedFirmwareSets(*node, {images}, false).empty())
        return fail(QStringLiteral("the firmware is above the OEM limit for this chair"),
                    QStringLiteral("The firmware is above the OEM limit for this chair"),
                    EngineError::FileIsIncompatible);

    const QString text = upgradeNodeText(*node);
    // ignoreVersion only counts from HVR Engineering up (the vector upgrades check).
    const bool upgraded = node->isHardwareVariantInGroup(KeyVariantGroup)
                              ? updateKSKFirmwareVector(images, nested, ignoreVersion)
                              : updateFirmwareVector(images, node, nested, ignoreVersion);
    if (!upgraded)
        return fail(QStringLiteral("Update ") + text + QStringLiteral(" firmware vector failed"), text,
                    EngineError::FUGFailed);
    return taskSucceeded();
}

bool KivoEngine::firmwareUpgradeWithFilesInFolder(const QString& fwFolderPath)
{
    const TransactionEnd transaction(startTransactionFromHeaders(QStringLiteral("FUG With File"),
                                                                 QStringLiteral("firmwareUpgradeWithFilesInFolder"), {}));
    const TraceHeaders nested = traceHeaders(transaction.get());
    const auto system = remoteSystem();
    if (!system) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeWithFilesInFolder", 9745)
                                         << "not connected";
        reportFailure(FugFailed, QStringLiteral("No connection"), transaction.get());
        setTaskErrorCode(EngineError::WriteFailedNotConnected);
        return false;
    }
    const Kivo::FirmwareSetList sets = addFirmwareFromFolder(*this, localPathFromUrl(fwFolderPath));

    const FirmwareListRestore restore;
    unsigned count = 0;
    {
        const auto span = transaction.get() ? transaction.get()->startChild(QStringLiteral("Upgrade all firmware"),
                                                                            QString())
                                            : nullptr;
        KivoFirmwareEngine::instance().useFirmwareSets(sets);
        // What the full upgrade below will write, chosen as it chooses: below
        // OEM level within the OEM limit.
        for (const auto& node : system->nodeSnapshot())
            if (node)
                count += countFirmwareCompatibleWithNode(compatibleFirmwareForNode(*node, true), *node);
        if (span)
            span->finish();
    }
    updateMultipleProgressStepCount(int(count));
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeWithFilesInFolder", 9768)
                                   << "firmware from folder upgrade count" << count;
    const QString upToDate = QStringLiteral("\nFirmware up to date\n");
    if (count == 0) {
        reportToConsole(upToDate);
        return true;
    }
    reportToConsole(QStringLiteral("%1 modules to upgrade\n").arg(count));
    // The OEM limit is lifted only where the level allows it (firmwareUpgradeAll checks).
    if (firmwareUpgradeAll(true, nested)) {
        reportToConsole(upToDate);
        return true;
    }
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeWithFilesInFolder", 9781)
                                     << "firmware upgrading failed.";
    reportFailure(FugFailed, QStringLiteral("Failed to update a module"), transaction.get());
    setTaskFailed();
    return false;
}
