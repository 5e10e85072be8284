// Writing firmware images into the connected chair's modules: one image
// through the upgrade generators, the images of one module, the access
// key's programmer and application with the reboots between them, and the
// record of what each module is offered or misses afterwards.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/link/TransactionRun.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/firmware/FirmwareSetSelection.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/CompressedFUGGenerator.h"
#include "comms/generators/FUGGenerator.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QDir>

#include <atomic>

namespace {

// Assets written as LZ4 blocks of the node's block size (hardware parameter 116).
constexpr int CompressedUpgradeType = 10;
constexpr uint32_t BlockSizeParameter = 116;
// A block size some nodes report for compressed application writes; the
// application is written plain all the same.
constexpr uint32_t CompressedApplicationParameter = 117;

QString versionText(const VersionList& version, int elements)
{
    QStringList parts;
    for (int i = 0; i < elements && i < version.size(); ++i)
        parts << QString::number(version.at(i));
    return parts.join(QLatin1Char('.'));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The "FUG" transaction of one module's upgrade with its tags, and the span
// "updating firmware vector"; both end with the operation.
struct UpgradeTrace
{
    std::shared_ptr<TraceSpan> transaction;
    std::shared_ptr<TraceSpan> span;

    UpgradeTrace(KivoEngine& engine, const Kivo::Node& node, const TraceHeaders& headers)
    {
        transaction = engine.startTransactionFromHeaders(QStringLiteral("FUG"), node.variantName(), headers);
        if (!transaction)
            return;
        transaction->setTag(QStringLiteral("hardware.variant"), node.variantName());
        transaction->setTag(QStringLiteral("hardware.version"), versionText(node.hardwareVersion(), 2));
        transaction->setTag(QStringLiteral("hardware.manufactureYear"), node.manufactureYearText());
        transaction->setTag(QStringLiteral("hardware.manufactureMonth"), node.manufactureMonthText());
        transaction->setIdTag(QStringLiteral("hardware.uniqueId"), node.serialNumberText());
        transaction->setTag(QStringLiteral("hardware.firmware.version"),
                            node.firmwareVersionTextsPlain().join(QLatin1Char(',')));
        transaction->setTag(QStringLiteral("hardware.firmware.missing"), boolText(node.isFirmwareMissing()));
        transaction->setTag(QStringLiteral("hardware.firmware.hasUpgradeAvailable"),
                            boolText(node.isUpgradeAvailable()));
        span = transaction->startChild(QStringLiteral("updating firmware vector"), node.variantName());
    }
    ~UpgradeTrace()
    {
        if (span)
            span->finish();
        if (transaction)
            transaction->finish();
    }
    UpgradeTrace(const UpgradeTrace&) = delete;
    UpgradeTrace& operator=(const UpgradeTrace&) = delete;

    void tag(const QString& key, const QString& value)
    {
        if (transaction)
            transaction->setTag(key, value);
    }
    std::shared_ptr<TraceSpan> child(const QString& operation, const QString& description)
    {
        return transaction ? transaction->startChild(operation, description) : nullptr;
    }
};

void finishSpan(const std::shared_ptr<TraceSpan>& span)
{
    if (span)
        span->finish();
}

bool hasApplication(const Kivo::Node& node, const Kivo::Firmware& image)
{
    const std::vector<Kivo::AppSlot> records = image.isAsset() ? node.assets() : node.firmwareSlots();
    for (const Kivo::AppSlot& record : records)
        if (int(record.applicationId) == image.appId())
            return true;
    return false;
}

// Set from the bookkeeping only where the user may see engineering builds.
bool ignoreVersionAllowed(bool asked)
{
    if (!asked)
        return false;
    if (AccessLevels::instance()->currentAccessLevel() >= KivoEngine::IgnoreVersionAccessLevel)
        return true;
    qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::ignoreVersion", 9012)
                                     << "ignoring versions needs HVR Engineering level; versions are checked";
    return false;
}

} // namespace

bool KivoEngine::performFirmwareUpgrade(std::shared_ptr<Kivo::Firmware> image, uint8_t nodeId)
{
    const auto system = remoteSystem();
    const auto node = system ? system->findNodeById(nodeId) : nullptr;
    if (!image || !node)
        return false;
    // The generators send whatever they get: only a file the catalogue
    // accepted, and unchanged since, may reach a module.
    if (!image->isSourceUnchanged()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9040)
                                         << "firmware file not verified or changed since it was accepted, nothing sent:"
                                         << QDir::toNativeSeparators(image->sourceFile());
        setTaskErrorCode(EngineError::FUGFailed);
        return false;
    }
    const QByteArray bytes = image->imageData();
    if (bytes.isEmpty()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9048)
                                         << "firmware image could not be read:"
                                         << QDir::toNativeSeparators(image->sourceFile());
        setTaskErrorCode(EngineError::FUGFailed);
        return false;
    }
    const KivoComms::ByteVector data(bytes.begin(), bytes.end());

    std::unique_ptr<KivoComms::PacketGenerator> generator;
    if (image->upgradeType() == CompressedUpgradeType) {
        uint32_t blockSize = 0;
        if (!node->hardwareParameterValue(BlockSizeParameter, blockSize)) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9060)
                                           << "Failed to get block size factory parameter\n";
            return false;
        }
        if (blockSize == 0) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9064)
                                           << "Can't upgrade with a block size of 0\n";
            return false;
        }
        generator = std::make_unique<KivoComms::CompressedFUGGenerator>(data, nodeId, image->startAddress(),
                                                                        CompressedUpgradeType, blockSize);
    } else {
        uint32_t compressedBlock = 0;
        if (image->upgradeType() == 0 && node->hardwareParameterValue(CompressedApplicationParameter, compressedBlock)
            && compressedBlock > 0)
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9073)
                                           << "Module supports compressed application writes\n";
        generator = std::make_unique<KivoComms::FUGGenerator>(data, nodeId, image->startAddress(),
                                                              image->upgradeType());
    }

    const auto link = connection();
    if (!link) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9081) << "m_connection is null";
        return false;
    }
    auto transaction = std::make_shared<KivoComms::KivoTransaction>();
    const auto waiting = relayProgressToEngine(*this, *transaction);
    if (!transaction->setGenerator(std::move(generator)))
        return false;
    const TransactionEnd end = runAndWait(*this, link, transaction, FirmwareTransferLimitMs);
    *waiting = false;
    if (end != TransactionEnd::Finished)
        transaction->setReplyHandler({});
    if (end != TransactionEnd::Finished || transaction->state() != KivoComms::KivoTransaction::Finished
        || transaction->error() != KivoComms::KivoTransaction::NoError) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9105)
                                       << "Firmware upgrade DID NOT complete successfully!"
                                       << (end == TransactionEnd::LinkLost   ? "(link lost)"
                                           : end == TransactionEnd::TimedOut ? "(timed out)"
                                                                             : "");
        return false;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::performFirmwareUpgrade", 9112) << "Firmware upgrade complete";
    return true;
}

bool KivoEngine::updateFirmwareVector(FirmwareImages images, std::shared_ptr<Kivo::Node> node,
                                      const TraceHeaders& headers, bool ignoreVersion)
{
    if (!node)
        return false;
    const bool ignore = ignoreVersionAllowed(ignoreVersion);
    UpgradeTrace trace(*this, *node, headers);
    FirmwareImages selected;
    for (const auto& image : images) {
        if (!image || image->isIapApp())
            continue;
        if (!ignore && !isFirmwareCompatibleWithNode(image, *node))
            continue;
        trace.tag(QStringLiteral("hardware.firmware.upgradeTo"), versionText(image->version(), 4));
        selected.push_back(image);
    }
    if (selected.empty() && cliMode())
        emit cliTaskMessage(QVariant(2));

    bool failed = false;
    FirmwareImages installed;
    const int n = int(selected.size());
    for (int i = 0; i < n; ++i) {
        const auto& image = selected[size_t(i)];
        const auto span = trace.child(QStringLiteral("updating firmware app id"), QString::number(image->appId()));
        startProgress(n > 1 ? qtTrId("KivoEngine.status.updating_x_out_of_n").arg(node->variantName()).arg(i + 1).arg(n)
                            : qtTrId("KivoEngine.status.updating").arg(node->variantName()),
                      Progress);
        const bool missingBefore = !hasApplication(*node, *image);
        if (!performFirmwareUpgrade(image, node->nodeId())) {
            const QString text = QStringLiteral("Upgrade failed for appId %1").arg(image->appId());
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::updateFirmwareVector", 9150) << text;
            reportFailure(QStringLiteral("FUG failed"), text, trace.transaction);
            finishSpan(span);
            failed = true;
            break;
        }
        if (missingBefore)
            installed.push_back(image);
        finishSpan(span);
    }
    finishProgress();
    for (const auto& image : installed)
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::updateFirmwareVector", 9162)
                                       << "The following missing firmware was written successfully: appid= "
                                       << image->appId();
    const bool refreshed = refreshNodeAfterUpgrade(node->nodeId(), installed);
    return refreshed && !failed;
}

bool KivoEngine::updateKSKFirmwareVector(FirmwareImages images, const TraceHeaders& headers, bool ignoreVersion)
{
    auto record = connectionRecord();
    auto key = record ? record->keyNodeSnapshot() : nullptr;
    if (!key)
        return false;
    const bool ignore = ignoreVersionAllowed(ignoreVersion);
    UpgradeTrace trace(*this, *key, headers);
    const auto fail = [&](const QString& title, const QString& text, const QString& message) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::updateKSKFirmwareVector", 9178) << text;
        reportFailure(title, message, trace.transaction);
        return false;
    };

    int iapCount = 0;
    std::shared_ptr<Kivo::Firmware> app;
    std::shared_ptr<Kivo::Firmware> iap;
    for (const auto& image : images) {
        if (!image)
            continue;
        if (image->isIapApp()) {
            ++iapCount;
            if (!iap)
                iap = image;
        } else if (!app) {
            app = image;
        }
    }
    const int appCount = int(images.size()) - iapCount;
    if (appCount > 1 || iapCount > 1) {
        const QString text = QStringLiteral("Unexpected number of firmwares for a KSK update IAP=%1, APP=%2\n")
                                 .arg(iapCount)
                                 .arg(appCount);
        return fail(QStringLiteral("KSK FUG failed"), text, text);
    }
    const QString keyName = key->variantName();

    if (iap && (ignore || isFirmwareCompatibleWithNode(iap, *key))) {
        trace.tag(QStringLiteral("hardware.firmware.upgradeTo"), versionText(iap->version(), 4));
        if (!app) {
            const QString text = QStringLiteral("IAP needs to be updated, missing APP firmware");
            return fail(QStringLiteral("KSK FUG failed"), text, text);
        }
        startProgress(qtTrId("KivoEngine.status.updating_x_out_of_n").arg(keyName).arg(1).arg(2), Progress);
        auto span = trace.child(QStringLiteral("performFirmwareUpgrade"), QString::number(iap->appId()));
        const bool iapWritten = performFirmwareUpgrade(iap, key->nodeId());
        finishSpan(span);
        if (!iapWritten) {
            finishProgress();
            return fail(QStringLiteral("KSK IAPU FUG failed"), QStringLiteral("perform firmware upgrade failed"),
                        QString());
        }
        // The programmer runs in normal mode; the application goes in after
        // the chair is back in firmware-upgrade mode.
        try {
            init_reboot(1);
            init_fugMode(true);
            init_versionInfo();
            init_versionInfoHardwareParams(-1);
        } catch (const EngineException& failure) {
            failure.saveTo(this);
            finishProgress();
            return fail(QStringLiteral("Reboot after FUG failed"), failure.message(), failure.message());
        }
        record = connectionRecord();
        key = record ? record->keyNodeSnapshot() : nullptr;
        if (!key) {
            finishProgress();
            const QString text = QStringLiteral("No connection after reboot");
            return fail(QStringLiteral("KSK APP FUG failed"), text, text);
        }
        startProgress(qtTrId("KivoEngine.status.updating_x_out_of_n").arg(keyName).arg(2).arg(2), Progress);
        span = trace.child(QStringLiteral("performFirmwareUpgrade"), QString::number(app->appId()));
        const bool appWritten = performFirmwareUpgrade(app, key->nodeId());
        finishSpan(span);
        finishProgress();
        if (!appWritten)
            return fail(QStringLiteral("KSK APP FUG failed"), QStringLiteral("perform firmware upgrade failed"),
                        QStringLiteral("FUG of IAPU succeeded"));
        if (!refreshNodeAfterUpgrade(key->nodeId(), {}))
            return fail(QStringLiteral("KSK APP FUG failed"), QStringLiteral("failed to refresh version info"),
                        QStringLiteral("failed to refresh version info"));
        return true;
    }

    if (!app) {
        if (cliMode())
            emit cliTaskMessage(QVariant(2));
        return true;
    }
    if (iap)
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::updateKSKFirmwareVector", 9258)
                                       << QStringLiteral("Skipping KSK IAPU for node %1 @ slot %2. IAP firmware up to date")
                                              .arg(key->nodeId())
                                              .arg(iap->slotType());
    if (!ignore && !isFirmwareCompatibleWithNode(app, *key)) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::updateKSKFirmwareVector", 9264)
                                       << QStringLiteral("Skipping KSK firmware for node %1 @ slot %2. Firmware up to date.")
                                              .arg(key->nodeId())
                                              .arg(app->slotType());
        if (cliMode())
            emit cliTaskMessage(QVariant(2));
        return true;
    }
    trace.tag(QStringLiteral("toVersion"), versionText(app->version(), 4));
    const auto span = trace.child(QStringLiteral("performFirmwareUpgrade"), QString::number(app->appId()));
    startProgress(qtTrId("KivoEngine.status.updating").arg(keyName), Progress);
    const bool missingBefore = !hasApplication(*key, *app);
    const bool written = performFirmwareUpgrade(app, key->nodeId());
    finishSpan(span);
    finishProgress();
    if (!written)
        return fail(QStringLiteral("KSK APP FUG failed"), QStringLiteral("perform firmware upgrade failed"), QString());
    FirmwareImages installed;
    if (missingBefore)
        installed.push_back(app);
    if (!refreshNodeAfterUpgrade(key->nodeId(), installed))
        return fail(QStringLiteral("KSK APP FUG failed"), QStringLiteral("failed to refresh version info"),
                    QStringLiteral("failed to refresh version info"));
    return true;
}

bool KivoEngine::refreshNodeAfterUpgrade(uint8_t nodeId, const FirmwareImages& installed)
{
    const auto system = remoteSystem();
    if (!system || !system->findNodeById(nodeId))
        return true;
    init_updateVersionInfoForNode(nodeId);
    if (const auto node = system->findNodeById(nodeId)) {
        for (const auto& image : installed)
            if (image)
                node->recordInstalledFirmware(*image);
        updateNodeUpgradeInfo(*node);
    }
    bool missing = false;
    for (const auto& each : system->nodeSnapshot())
        missing = missing || isNodeMissingFirmware(*each);
    m_ladder.firmwareMissing = missing;
    updateFirmwareUpgradesAvailable();
    return true;
}

bool KivoEngine::updateNodeUpgradeInfo(Kivo::Node& node)
{
    const FirmwareImages offered = compatibleFirmwareForNode(node, false);
    node.setUpgradeAvailable(false);
    node.clearAvailableUpgrades();
    node.setFirmwareMissing(false);
    if (offered.empty())
        return false;
    node.setFirmwareMissing(isNodeMissingFirmware(node));
    // Build numbers are for engineering eyes.
    const int elements = AccessLevels::instance()->currentAccessLevel() < AccessLevels::UserAccessLevel::AccessLevel_HVREngineering
                             ? 3
                             : 4;
    for (const auto& image : offered) {
        if (!image || image->isIapApp())
            continue;
        node.setAvailableUpgrade(image->slotType(), image->appId(), image->isAsset(),
                                 versionText(image->version(), elements));
        node.setUpgradeAvailable(true);
    }
    return true;
}

void KivoEngine::updateFirmwareUpgradesAvailable()
{
    const auto system = remoteSystem();
    if (!system)
        return;
    bool any = false;
    for (const auto& node : system->nodeSnapshot())
        any = updateNodeUpgradeInfo(*node) || any;
    m_firmwareUpgradesAvailable = any;
}
