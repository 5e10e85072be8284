// What the ladder does not read in one go: the chair's mode and the nodes
// that miss firmware, the NAPI tables, the angle-sensor and asset records.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/core/QueueOptions.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/VersionList.h"
#include "KivoCommon/firmware/FirmwareSetSelection.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/qdx/FirmwareSlotCount.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/NodeRecordAdapters.h"
#include "comms/messages/VersionInfoMessages.h"


namespace {

std::unique_ptr<KivoComms::ReplyVersionInfo> versionInfo(KivoEngine& engine, uint8_t node,
                                                         KivoComms::VersionInformation::Type type)
{
    const auto link = engine.connection();
    return link ? link->sync_transaction<KivoComms::RequestVersionInfo>(node, type) : nullptr;
}

// The application id of the in-application programmer.
constexpr uint16_t ProgrammerApplicationId = 22;

} // namespace

bool KivoEngine::isNodeMissingFirmware(const Kivo::Node& node)
{
    if (static_cast<int>(node.firmwareSlotCount()) < expectedFirmwareSlotCount(node.hardwareVariant()))
        return true;
    return node.firmwareSlot(2).applicationId == ProgrammerApplicationId;
}

int KivoEngine::getMode()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::getMode", 3410) << "getMode";
    m_ladder.firmwareMissing = false;
    const auto system = remoteSystem();
    if (!system)
        return Kivo::Connection::ModeUnknown;
    bool unsupported = false;
    for (const auto& node : system->nodeSnapshot()) {
        if (!node->nmSupported())
            unsupported = true;
        if (!isNodeMissingFirmware(*node))
            continue;
        qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::getMode", 3421) << "detected missing firmware"
                                          << node->variantName();
        m_ladder.firmwareMissing = true;
        const Kivo::FirmwareSet newest = newestFirmwareSet(KivoFirmwareEngine::instance().compatibleFirmwareSets(
            node->hardwareVariant(), node->hardwareVersionMajor(), makeVersionList(255, 255, 1023, 65535)));
        // A later node overwrites what an earlier one set.
        m_taskError.code = EngineError::None;
        setTaskErrorCode(newest.empty() ? EngineError::MissingFirmwareNoRecovery : EngineError::MissingFirmware);
        m_taskError.data = QVariant();
        setTaskErrorData(node->variantName());
        setTaskResult(static_cast<int>(node->nodeId()));
    }
    if (unsupported)
        return 254;
    const auto record = connectionRecord();
    if (!record)
        return Kivo::Connection::ModeUnknown;
    return record->interfaceReply && record->interfaceReply->firmwareUpgradeMode ? 0 : 1;
}

void KivoEngine::getAssets(const std::shared_ptr<Kivo::Node>& node)
{
    if (!node)
        return;
    const auto reply = versionInfo(*this, node->nodeId(), KivoComms::VersionInformation::AssetVersionInfo);
    if (KivoComms::isReplyOk(reply) && reply->asset)
        node->setAssets(KivoComms::toAssetVersions(*reply->asset));
}

bool KivoEngine::getNapiInfo()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::getNapiInfo", 3450) << "getNapiInfo";
    const auto system = remoteSystem();
    if (!system) {
        setTaskErrorCode(EngineError::GenericCommsError);
        return false;
    }
    for (const auto& node : system->nodeSnapshot()) {
        if (!node->napiEntries().empty())
            continue;
        const auto reply = versionInfo(*this, node->nodeId(), KivoComms::VersionInformation::NapiInfo);
        if (!KivoComms::isReplyOk(reply) || !reply->napiInfo) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::getNapiInfo", 3461) << "Could not get module info";
            setTaskErrorCode(EngineError::GenericCommsError)->setTaskErrorString(QStringLiteral("Could not get module info"));
            return false;
        }
        node->setNapiData(KivoComms::toNodeNapis(*reply->napiInfo));
    }
    return taskSucceeded();
}

void KivoEngine::getAngleSensorVersionInfo()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::getAngleSensorVersionInfo", 3472)
                                      << "getAngleSensorVersionInfo";
    const auto system = remoteSystem();
    if (!system || getMode() != 1)
        return;
    const auto nodes = system->nodeSnapshot();
    for (const auto& node : nodes) {
        if (node->isAngleSensorInfoRead())
            continue;
        const auto reply = versionInfo(*this, node->nodeId(), KivoComms::VersionInformation::AngleSensorInfo);
        if (!KivoComms::isReplyOk(reply)) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::getAngleSensorVersionInfo", 3483) << "packet error";
            throw EngineException(this);
        }
        if (!reply->angleSensors) {
            node->setAngleSensorInfoRead(true);
            continue;
        }
        if (reply->angleSensors->status != 1)
            node->setAngleSensorInfoRead(true);
        node->setAngleSensors(KivoComms::toAngleSensors(*reply->angleSensors));
    }
    bool unread = false;
    for (const auto& node : system->nodeSnapshot())
        unread = unread || !node->isAngleSensorInfoRead();
    // One pending retry reads every node still unread; a later pass does not
    // push it back.
    const bool retryPending = m_ladder.angleSensorRetry && m_ladder.angleSensorRetry->isActive();
    if (unread && !retryPending) {
        // The retry is a task of its own: a timer sending requests could run
        // inside another task's wait. It runs on the link's clock, which
        // tests move by hand.
        const auto link = connection();
        const auto clock = link ? link->sharedClock() : KivoComms::LinkClock::steady();
        m_ladder.angleSensorRetry = clock->createTimer(this, KivoBluetooth::Clock::TimerKind::SingleShot, [this] {
            ENQUEUE_IN_ENGINE(this, "KivoEngine::getAngleSensorVersionInfo", 3500,
                              (QueueOptions{QueuePriority::REFRESH, QueueNotify::MUTE, QueueFlags::UNIQUE}),
                              getAngleSensorVersionInfo);
        });
        m_ladder.angleSensorRetry->start(AngleSensorRetryMs);
    }
    emit system->nodesChanged();
}
