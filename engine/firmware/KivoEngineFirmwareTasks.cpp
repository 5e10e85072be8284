// The firmware upgrade tasks: which catalogue images go to which module of
// the connected chair, in which order, and what counts as failure.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/firmware/FirmwareSetSelection.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/OEMVersions.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"

namespace {

constexpr uint32_t KeyVariantGroup = 200;
const QString FugFailed = QStringLiteral("FUG failed");

// Ends the transaction once, on every path out of a task.
struct FinishOnce
{
    std::shared_ptr<TraceSpan> transaction;
    void operator()()
    {
        if (transaction)
            transaction->finish();
        transaction.reset();
    }
};

} // namespace

bool KivoEngine::isNodeExcludedFromUpgrade(const Kivo::Node& node)
{
    const std::vector<Kivo::AppSlot> records = node.firmwareSlots();
    return (node.hardwareVariant() == 1 || node.hardwareVariant() == 2) && records.size() >= 3 && records[2].major == 1;
}

QString KivoEngine::upgradeNodeText(const Kivo::Node& node)
{
    return QStringLiteral("%1 HW: %2.%3.0.0")
        .arg(node.variantName())
        .arg(node.hardwareVersionMajor())
        .arg(node.hardwareVersionMinor());
}

KivoEngine::FirmwareImages KivoEngine::compatibleFirmwareForNode(const Kivo::Node& node, bool ignoreOemRestrictions)
{
    if (isNodeExcludedFromUpgrade(node))
        return {};
    const Kivo::FirmwareSetList sets = firmwareSetsCompatibleWithNode(
        KivoFirmwareEngine::instance().compatibleFirmwareSets(node.hardwareVariant(), node.hardwareVersionMajor(),
                                                              Kivo::Node::firmwareVersionList(
                                                                  std::const_pointer_cast<Kivo::Node>(
                                                                      node.shared_from_this()),
                                                                  -1)),
        node);
    return newestFirmwareSet(oemPermittedFirmwareSets(node, sets, ignoreOemRestrictions));
}

Kivo::FirmwareSetList KivoEngine::oemPermittedFirmwareSets(const Kivo::Node& node, const Kivo::FirmwareSetList& sets,
                                                           bool ignoreOemRestrictions)
{
    const int level = AccessLevels::instance()->currentAccessLevel();
    // Lifting the OEM limit is for those the limit does not bind anyway.
    const bool ignoreOem = ignoreOemRestrictions && level >= IgnoreOemAccessLevel;
    if (node.isHardwareVariantInGroup(KeyVariantGroup) || isNodeMissingFirmware(node) || ignoreOem
        || level >= AccessLevels::UserAccessLevel::AccessLevel_OEM)
        return sets;
    const auto system = remoteSystem();
    const QString systemName = system ? system->systemName() : QString();
    const VersionList limit = OEMVersions().maxFirmwareVersion(systemName);
    if (!versionListIsZero(limit))
        return filterFirmwareSetsByVersionLimit(sets, limit);
    // The system keeps its set's answer across the upgrade's reboots.
    if (system && system->parameter54State() == 0)
        return {};
    return sets;
}

void KivoEngine::markUpgradeFailed()
{
    setTaskFailed();
    if (taskErrorCode() == EngineError::None)
        setTaskErrorCode(EngineError::FUGFailed);
}

std::shared_ptr<Kivo::Node> KivoEngine::upgradeTarget(const std::shared_ptr<Kivo::Node>& before) const
{
    const auto system = remoteSystem();
    return system && before ? system->findNodeByIdentity(before) : nullptr;
}

bool KivoEngine::firmwareUpgradeAll(bool ignoreOemRestrictions, const TraceHeaders& headers)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::firmwareUpgradeAll", 9400) << "firmwareUpgradeAll";
    FinishOnce finish{startTransactionFromHeaders(QStringLiteral("FUG All"), QStringLiteral("firmwareUpgradeAll"),
                                                  headers)};
    const auto transaction = finish.transaction;
    const TraceHeaders nested = traceHeaders(transaction);
    const auto system = remoteSystem();
    if (!system) {
        finish();
        setTaskErrorCode(EngineError::FUGFailed);
        return false;
    }
    emit startSequence();
    const auto done = [&](bool ok) {
        finish();
        emit stopSequence();
        if (!ok)
            markUpgradeFailed();
        return ok && taskSucceeded();
    };
    if (!handleConnectionModified(system)) {
        finish();
        emit stopSequence();
        setTaskFailed();
        return false;
    }
    try {
        climbFirmwareUpgradeLadder();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeAll", 9430) << failure.message();
        reportFailure(FugFailed, failure.message(), transaction);
        finish();
        emit stopSequence();
        setTaskFailed();
        return false;
    }
    const auto record = connectionRecord();
    if (!record)
        return done(false);
    const auto key = record->keyNodeSnapshot();
    if (!key) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeAll", 9442) << "No KSK found\n";
        reportFailure(FugFailed, QStringLiteral("No KSK found"), transaction);
        return done(false);
    }
    try {
        if (!updateKSKFirmwareVector(compatibleFirmwareForNode(*key, ignoreOemRestrictions), nested, false)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeAll", 9448) << "KSK upgrade failed\n";
            reportFailure(FugFailed, QStringLiteral("KSK"), transaction);
            return done(false);
        }
        // The key's upgrade may have rebooted the chair: the system and its
        // nodes are the ones read since.
        const auto current = remoteSystem();
        if (!current)
            return done(false);
        const auto currentRecord = connectionRecord();
        const auto currentKey = currentRecord ? currentRecord->keyNodeSnapshot() : nullptr;
        const auto& container = current->nodes();
        for (size_t index = 0;; ++index) {
            std::shared_ptr<Kivo::Node> node;
            {
                std::lock_guard<std::mutex> lock(container->mutex);
                if (index >= container->items.size())
                    break;
            }
            {
                std::lock_guard<std::mutex> lock(container->mutex);
                if (index < container->items.size())
                    node = container->items[index];
            }
            if (!node)
                continue;
            const QString text = upgradeNodeText(*node);
            const auto span = transaction ? transaction->startChild(QStringLiteral("Upgrade Node firmware vector"), text)
                                          : nullptr;
            const auto finishSpan = [&span] {
                if (span)
                    span->finish();
            };
            if ((currentKey && Kivo::Node::isSameModule(*node, *currentKey))
                || Kivo::Node::isSameModule(*node, *key)) {
                if (span)
                    span->setTag(QStringLiteral("No FUG"), QStringLiteral("Node is a KSK"));
                finishSpan();
                continue;
            }
            const FirmwareImages images = compatibleFirmwareForNode(*node, ignoreOemRestrictions);
            if (images.empty()) {
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeAll", 9484)
                                                 << "no available firmware for node " + text;
                if (span)
                    span->setTag(QStringLiteral("No FUG"), QStringLiteral("No available firmware for node"));
                finishSpan();
                continue;
            }
            if (!updateFirmwareVector(images, node, nested, false)) {
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeAll", 9492)
                                                 << "Upgrade failed for " + text;
                reportFailure(FugFailed, text, transaction);
                finishSpan();
                return done(false);
            }
            finishSpan();
        }
    } catch (...) {
        finish();
        emit stopSequence();
        throw;
    }
    return done(true);
}

bool KivoEngine::firmwareUpgradeNode(const QString& nodeSerialNumber)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::firmwareUpgradeNode", 9510) << "firmwareUpgradeNode";
    FinishOnce finish{startTransactionFromHeaders(QStringLiteral("FUG Node"), QStringLiteral("firmwareUpgradeNode"),
                                                  TraceHeaders())};
    const auto transaction = finish.transaction;
    const TraceHeaders nested = traceHeaders(transaction);
    const auto refuse = [&](const QString& text) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeNode", 9516) << text;
        reportFailure(FugFailed, text, transaction);
        finish();
        setTaskErrorCode(EngineError::FUGFailed);
        return false;
    };
    const auto system = remoteSystem();
    if (!system)
        return refuse(QStringLiteral("No connection"));
    const auto chosen = system->findNodeBySerialNumber(nodeSerialNumber);
    if (!chosen)
        return refuse(QStringLiteral("Serial number mismatched"));

    emit startSequence();
    const auto end = [&](bool ok, int code) {
        emit stopSequence();
        finish();
        if (!ok) {
            if (code != EngineError::None)
                setTaskErrorCode(code);
            else
                markUpgradeFailed();
        }
        return ok && taskSucceeded();
    };
    {
        const auto span = transaction ? transaction->startChild(QStringLiteral("Ask user to handle local changes"),
                                                                QString())
                                      : nullptr;
        const bool mayDrop = handleConnectionModified(system);
        if (span)
            span->finish();
        if (!mayDrop) {
            if (transaction)
                transaction->setTag(QStringLiteral("User cancelled"), QStringLiteral("User did not discard changes"));
            emit stopSequence();
            finish();
            setTaskFailed();
            return false;
        }
    }
    try {
        climbFirmwareUpgradeLadder();
    } catch (const EngineException& failure) {
        failure.saveTo(this);
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeNode", 9562) << failure.message();
        reportFailure(FugFailed, failure.message(), transaction);
        emit stopSequence();
        finish();
        setTaskFailed();
        return false;
    }
    try {
        const auto node = upgradeTarget(chosen);
        if (!node) {
            const QString text = QStringLiteral("node %1 (hw: %2) not found")
                                     .arg(chosen->nodeId())
                                     .arg(chosen->hardwareVariant());
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeNode", 9575) << text;
            reportFailure(FugFailed, text, transaction);
            return end(false, EngineError::FUGFailed);
        }
        const FirmwareImages images = compatibleFirmwareForNode(*node, false);
        if (images.empty()) {
            const QString text = QStringLiteral("no available firmware for node");
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeNode", 9582) << text;
            reportFailure(FugFailed, text, transaction);
            return end(false, EngineError::FUGFailed);
        }
        const QString text = upgradeNodeText(*node);
        const bool upgraded = node->isHardwareVariantInGroup(KeyVariantGroup)
                                  ? updateKSKFirmwareVector(images, nested, false)
                                  : updateFirmwareVector(images, node, nested, false);
        if (!upgraded) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::firmwareUpgradeNode", 9591)
                                             << "Update " + text + " firmware vector failed";
            reportFailure(FugFailed, text, transaction);
            return end(false, EngineError::None);
        }
    } catch (...) {
        emit stopSequence();
        finish();
        throw;
    }
    return end(true, EngineError::None);
}
