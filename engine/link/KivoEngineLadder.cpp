// The initialisation ladder: the steps every chair operation climbs before
// its own work, each recording what the chair reports on the connection
// record, the remote system and its nodes, and each doing its work once per
// record.
#include "engine/core/KivoEngine.h"

#include "engine/core/EngineException.h"
#include "engine/devices/RecentDevicesModel.h"
#include "engine/link/TransactionRun.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/values/FeatureVersion.h"
#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/CheckWriteVersionGenerator.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/NodeRecordAdapters.h"
#include "comms/messages/VersionInfoMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include <chrono>
#include <map>

using KivoComms::VersionInformation::Type;

namespace {

// How often the reboot wait looks for the chair's return.
constexpr int RebootPollMs = 50;
// How long the reboot wait waits for the chair's own call before it calls
// the chair, and then between calls.
constexpr int RebootCallOutAfterMs = 2000;

std::unique_ptr<KivoComms::ReplyVersionInfo> versionInfo(KivoEngine& engine, uint8_t node, Type type)
{
    const auto link = engine.connection();
    return link ? link->sync_transaction<KivoComms::RequestVersionInfo>(node, type) : nullptr;
}

std::shared_ptr<Kivo::FeatureVersion> featureVersionOf(const KivoComms::ReplyVersionInfo& reply)
{
    auto record = std::make_shared<Kivo::FeatureVersionRecord>();
    if (reply.features) {
        record->status = reply.features->responseVersion;
        for (const auto& feature : reply.features->features)
            record->entries.push_back({feature.id, feature.version});
    }
    return std::make_shared<Kivo::FeatureVersion>(record);
}

bool interfacePowered(const Kivo::Connection& record)
{
    return record.interfaceReply && record.interfaceReply->powered;
}

// The key node's id from the tool-version reply; -1 when the reply is too
// short to carry it.
int keyNodeId(const Kivo::Connection& record)
{
    constexpr int KeyNodeByte = 11;
    if (!record.interfaceReply || record.interfaceReply->payloadLength <= KeyNodeByte)
        return -1;
    return record.interfaceReply->bluetoothController;
}

// Queues the transaction and waits until it finished or the link is down
// (checked every LinkWatchMs); a transaction left waiting is withdrawn.
bool runTransaction(KivoEngine& engine, const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link,
                    const std::shared_ptr<KivoComms::KivoTransaction>& transaction)
{
    return runAndWait(engine, link, transaction) == TransactionEnd::Finished
           && transaction->state() == KivoComms::KivoTransaction::Finished
           && transaction->error() == KivoComms::KivoTransaction::NoError;
}

} // namespace

void KivoEngine::init_minimum()
{
    if (!performHandshake()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_minimum", 3010) << "init failed: performHandshake";
        throw EngineException(this);
    }
    if (!startHeartbeat()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_minimum", 3014) << "init failed: startHeartbeat";
        throw EngineException(this);
    }
}

bool KivoEngine::countsAsPowered(Kivo::Connection& record)
{
    if (!interfacePowered(record))
        return false;
    const auto beat = record.lockedHeartbeatReply();
    return !*beat || (*beat)->power;
}

void KivoEngine::init_power(int mode)
{
    init_minimum();
    auto record = connectionRecord();
    if (!record) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_power", 3024) << "mlc is null";
        throw EngineException(this);
    }
    if (countsAsPowered(*record))
        return;
    startGenericProgress();
    init_reboot(mode);
    init_minimum();
    record = connectionRecord();
    if (!record) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_power", 3040) << "mlc is null";
        throw EngineException(this);
    }
    if (!interfacePowered(*record))
        throw EngineException(this);
}

void KivoEngine::init_nodeIds()
{
    init_minimum();
    init_power(1);
    const auto record = connectionRecord();
    if (!record) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_nodeIds", 3053) << "mlc is null";
        throw EngineException(this);
    }
    if (!record->nodeNames.empty())
        return;
    startGenericProgress();
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::RequestNodeId>() : nullptr;
    if (!KivoComms::isReplyOk(reply)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_nodeIds", 3062) << "packet error";
        throw EngineException(this);
    }
    std::map<uint8_t, KivoComms::NodeIdEntry> names;
    for (const auto& entry : reply->entries)
        names.emplace(entry.nodeId, entry); // the first record of an index wins
    record->nodeNames.swap(names);
}

void KivoEngine::init_versionInfo()
{
    init_nodeIds();
    const auto system = remoteSystem();
    if (!system)
        throw EngineException(this);
    if (!system->nodeSnapshot().empty())
        return;
    startGenericProgress();
    const auto record = connectionRecord();
    if (!record) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_versionInfo", 3082) << "mlc is null";
        throw EngineException(this);
    }
    const int keyId = keyNodeId(*record);
    // A copy: the waits below may let the link handling drop the record.
    const auto names = record->nodeNames;
    // The list counts as read only when whole: nothing is kept from a read
    // that fails partway, so the next climb reads it again.
    std::vector<std::shared_ptr<Kivo::Node>> nodes;
    std::shared_ptr<Kivo::Node> keyNode;
    for (const auto& [index, entry] : names) {
        const auto reply = versionInfo(*this, index, KivoComms::VersionInformation::NodeVersionInfo);
        if (!KivoComms::isReplyOk(reply) || !reply->nodeVersion) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_versionInfo", 3091) << "packet error";
            throw EngineException(this);
        }
        auto node = std::make_shared<Kivo::Node>(KivoComms::toNodeIdentity(entry),
                                                 KivoComms::toAppVersions(*reply->nodeVersion));
        if (node->nodeId() == keyId || (keyId == -1 && node->isHardwareVariantInGroup(200)))
            keyNode = node;
        getAssets(node);
        nodes.push_back(std::move(node));
    }
    for (auto& node : nodes)
        system->addNode(std::move(node));
    if (keyNode) {
        record->setKeyNode(keyNode);
        if (m_recentDevices)
            m_recentDevices->updateConnected(QString::fromStdString(record->chairAddress), -1,
                                             keyNode->serialNumberText());
    }
    emit system->nodesChanged();
}

std::shared_ptr<Kivo::Connection> KivoEngine::recordWithVersionInfo()
{
    // init_versionInfo climbs the steps below it.
    init_versionInfo();
    auto record = connectionRecord();
    if (!record)
        throw EngineException(this);
    return record;
}

void KivoEngine::init_normalMode(bool allowReboot)
{
    const auto record = recordWithVersionInfo();
    if (record->mode == 1)
        return;
    startGenericProgress();
    record->mode = Kivo::Connection::ModeUnknown;
    const int mode = getMode();
    if (taskFailed())
        throw EngineException(this);
    if (allowReboot && mode == 0) {
        init_reboot(1);
        init_normalMode(false);
        if (!connectionRecord())
            throw EngineException(this);
        return;
    }
    if (mode != 1)
        throw EngineException(this);
    record->mode = 1;
    init_versionInfoFeatures();
    syncClock();
}

void KivoEngine::init_fugMode(bool allowReboot)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::init_fugMode", 3150) << "KivoEngine::init_fugMode";
    const auto record = recordWithVersionInfo();
    if (record->mode == 0)
        return;
    startGenericProgress();
    record->mode = Kivo::Connection::ModeUnknown;
    const int mode = getMode();
    if (allowReboot && (mode == 1 || mode == 254)) {
        init_reboot(0);
        init_fugMode(false);
        if (!connectionRecord())
            throw EngineException(this);
        return;
    }
    // Not in firmware-upgrade mode: the failure carries what getMode stored
    // (a missing firmware), else Unknown.
    if (mode != 0)
        throw EngineException(this);
    record->mode = 0;
    // A node without firmware is what the upgrade is for: not a failure here.
    clearTaskError();
}

void KivoEngine::readEachNodeOnce(std::atomic<bool> Kivo::Connection::*done, bool evenMuted,
                                  const std::function<void(Kivo::Node&)>& read)
{
    const auto record = recordWithVersionInfo();
    if ((*record).*done)
        return;
    if (evenMuted)
        emit progressStart(qtTrId("KivoEngine.status.generic_action"), Spinner);
    else
        startGenericProgress();
    const auto system = remoteSystem();
    if (!system)
        throw EngineException(this);
    for (const auto& node : system->nodeSnapshot())
        read(*node);
    (*record).*done = true;
}

void KivoEngine::init_versionInfoFeatures()
{
    readEachNodeOnce(&Kivo::Connection::featuresRead, true, [this](Kivo::Node& node) {
        const auto reply = versionInfo(*this, node.nodeId(), KivoComms::VersionInformation::SystemFeatures);
        if (!KivoComms::isReplyOk(reply))
            throw EngineException(this);
        node.setFeatureVersion(featureVersionOf(*reply));
    });
}

void KivoEngine::init_versionInfoHardwareParams(int nodeId)
{
    readEachNodeOnce(&Kivo::Connection::hardwareParametersRead, false, [this, nodeId](Kivo::Node& node) {
        if (nodeId != -1 && node.nodeId() != nodeId)
            return;
        const auto reply = versionInfo(*this, node.nodeId(), KivoComms::VersionInformation::HardwareParameters);
        if (!KivoComms::isReplyOk(reply) || !reply->hardwareParameters)
            throw EngineException(this);
        for (const auto& parameter : KivoComms::toFactoryParameters(*reply->hardwareParameters))
            node.addHardwareParameter(parameter);
    });
}

void KivoEngine::init_versionInfoNAPI()
{
    readEachNodeOnce(&Kivo::Connection::napiRead, false, [this](Kivo::Node& node) {
        if (!node.napiEntries().empty())
            return;
        const auto reply = versionInfo(*this, node.nodeId(), KivoComms::VersionInformation::NapiInfo);
        if (!KivoComms::isReplyOk(reply) || !reply->napiInfo)
            throw EngineException(this);
        node.setNapiData(KivoComms::toNodeNapis(*reply->napiInfo));
    });
}

void KivoEngine::init_versionInfoLiveDiagnostics()
{
    readEachNodeOnce(&Kivo::Connection::liveDiagnosticsRead, true, [this](Kivo::Node& node) {
        const auto reply = versionInfo(*this, node.nodeId(), KivoComms::VersionInformation::LiveDiagnosticsInfo);
        if (!KivoComms::isReplyOk(reply))
            throw EngineException(this);
        node.setLiveDiagnosticsInfo(reply->liveDiagnostics ? KivoComms::toLiveDiagnosticsInfo(*reply->liveDiagnostics)
                                                           : nullptr);
    });
}

void KivoEngine::init_AngleSensorVersionInfo()
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::init_AngleSensorVersionInfo", 3254)
                                      << "init_AngleSensorVersionInfo";
    const auto system = remoteSystem();
    if (!system)
        return;
    for (const auto& node : system->nodeSnapshot())
        node->setAngleSensorInfoRead(false);
    getAngleSensorVersionInfo();
}

void KivoEngine::init_writeVersion()
{
    init_minimum();
    const auto record = connectionRecord();
    if (!record)
        throw EngineException(this);
    if (record->writeVersion.load() != Kivo::Connection::WriteVersionUnknown)
        return;
    startGenericProgress();
    auto transaction = std::make_shared<KivoComms::KivoTransaction>();
    transaction->setGenerator(std::make_unique<KivoComms::CheckWriteVersionGenerator>(record));
    if (!runTransaction(*this, connection(), transaction)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_writeVersion", 3276)
                                         << "Error determining the write version";
        throw EngineException(this);
    }
    if (record->writeVersion.load() == Kivo::Connection::NoWriteVersion) {
        setTaskErrorCode(EngineError::NoWriteVersion);
        showNotification(CommonDefs::DialogType_Warning, QString(), qtTrId("gui.error.ksk_too_old"));
        throw EngineException(this);
    }
}

void KivoEngine::init_certificate()
{
    init_minimum();
    const auto record = connectionRecord();
    if (!record)
        throw EngineException(this);
    {
        const auto certificate = record->lockedCertificate();
        if (*certificate)
            return;
    }
    startGenericProgress();
    const auto link = connection();
    const auto reply = link ? link->sync_transaction<KivoComms::ReadAccessCertificate>() : nullptr;
    // A short reply decodes as missing: it takes the no-reply path.
    if (!KivoComms::isReplyOk(reply) || reply->certificateBytes.size() != KivoComms::ReadAccessCertificateReply::CertificateSize)
        throw EngineException(this);
    const std::optional<KivoComms::Certificate> opened = KivoComms::openAccessCertificate(*reply);
    if (!opened)
        throw EngineException(this);
    // The record carries no integrity field: only its structure is checked,
    // and the level is clamped to the known ones (Any otherwise).
    const int level = opened->userAccessLevel();
    // The wait serves the engine's events: a link lost meanwhile may have
    // been cleaned up already, and its key's level must not come back.
    if (connectionRecord() != record)
        throw EngineException(this);
    {
        auto certificate = record->lockedCertificate();
        *certificate = std::make_shared<KivoComms::Certificate>(*opened);
    }
    AccessLevels::instance()->setKeyAccessLevel(level);
    if (m_recentDevices)
        m_recentDevices->updateConnected(QString::fromStdString(record->chairAddress), level, QString());
}

void KivoEngine::init_updateVersionInfoForNode(int nodeId)
{
    init_nodeIds();
    startGenericProgress();
    const auto system = remoteSystem();
    if (!system)
        throw EngineException(this);
    for (const auto& node : system->nodeSnapshot()) {
        if (nodeId != -1 && node->nodeId() != nodeId)
            continue;
        const auto reply = versionInfo(*this, node->nodeId(), KivoComms::VersionInformation::NodeVersionInfo);
        if (!KivoComms::isReplyOk(reply) || !reply->nodeVersion)
            throw EngineException(this);
        node->setVersionInfo(KivoComms::toAppVersions(*reply->nodeVersion));
        getAssets(node);
    }
}

void KivoEngine::init_reboot(int mode)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::init_reboot", 3340) << "init_reboot";
    init_minimum();
    m_power.cycle = 0;
    const auto link = connection();
    if (!link) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_reboot", 3349) << "packet error";
        throw EngineException(this);
    }
    // Counted before the switch: the chair may drop the link before the wait
    // below starts.
    const int downBefore = m_link.losses.load();
    const auto runQueued = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };

    // Listening before the switch goes out: a chair back within the switch's
    // own exchange calls in at once, and the radio hands a call to the
    // service set up last. Without a service of this program's own, the one
    // that gave the current link would take the call and lose it.
    constexpr int Bluetooth = 2;
    bool startedListening = false;
    if (m_link.transportManager && !m_link.transportManager->isListening(Bluetooth))
        startedListening = m_link.transportManager->listen(Bluetooth, [](const KivoComms::KivoWheelchair&) {});
    const auto stopListening = [&] {
        link->stopListen();
        if (startedListening)
            m_link.transportManager->stopListening(Bluetooth);
    };
    if (!link->listen()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_reboot", 3359) << "failed to listen";
        if (startedListening)
            m_link.transportManager->stopListening(Bluetooth);
        throw EngineException(this);
    }
    // One step for the radio to set the service up.
    link->clock().pollStep(std::chrono::milliseconds(RebootPollMs), runQueued);

    const auto reply
        = link->sync_transaction<KivoComms::RequestModeSwitch>(static_cast<KivoComms::RequestModeSwitch::SwitchMode>(mode));
    if (!reply || reply->status != KivoComms::RecvType::Decoded
        || reply->statusCode != KivoComms::GenericStatusResponse::Success) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_reboot", 3349) << "packet error";
        stopListening();
        throw EngineException(this);
    }
    startProgress(qtTrId("KivoEngine.status.rebooting_chair"), Spinner);

    // Back means connected again after the link went down. The wait runs on
    // the link's clock (moved by hand in tests, so the chair's reboot and
    // the time-out take virtual time), in steps after each of which the
    // engine's queued work runs: the link-state handling among it.
    {
        KivoComms::LinkClock& clock = link->clock();
        const auto deadline = clock.now() + std::chrono::milliseconds(m_ladder.rebootWaitMs);
        const auto back = [this, downBefore] {
            return m_link.losses.load() > downBefore
                   && m_link.state.load() == KivoComms::KivoWheelchairConnection::Connected;
        };
        // A chair that called back before its old link's loss was reported
        // was not taken then: it waits with the transport manager until the
        // link, down by now, connects to it.
        // A call that went astray (the radio gave it to the service of the
        // old link just before that one ended) is not made again: the chair
        // waits to be called, so once the wait for its call has run long it
        // is called, now and then.
        // A chair that called back while its old link still counts as up
        // (the radio notices a link's end only at its supervision time-out,
        // which may outlast the wait) has rebooted: that link is over, and
        // it is closed here so that the call can be taken.
        auto nextCall = clock.now() + std::chrono::milliseconds(RebootCallOutAfterMs);
        const auto takeWaitingChair = [this, &link, &clock, &nextCall] {
            if (!m_link.transportManager)
                return;
            const auto waiting = m_link.transportManager->incomingDevices();
            const bool calledBack = std::any_of(waiting.begin(), waiting.end(), [&link](const auto& incoming) {
                return incoming.isSameChair(link->chair());
            });
            const int state = m_link.state.load();
            if (calledBack && state == KivoComms::KivoWheelchairConnection::Connected) {
                qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::init_reboot", 3371)
                                               << "the chair called back: its old link is closed";
                link->disconnect();
                return;
            }
            if (state != KivoComms::KivoWheelchairConnection::Disconnected)
                return;
            if (calledBack) {
                link->connect({});
                return;
            }
            if (clock.now() < nextCall)
                return;
            nextCall = clock.now() + std::chrono::milliseconds(RebootCallOutAfterMs);
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::init_reboot", 3372) << "calling the chair";
            link->connect({});
        };
        while (!back()) {
            if (clock.now() >= deadline) {
                qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::init_reboot", 3369)
                                                 << "waiting for reboot timed out";
                break;
            }
            clock.pollStep(std::chrono::milliseconds(RebootPollMs), runQueued);
            runQueued();
            takeWaitingChair();
        }
    }
    stopListening();
    setConnectionRecord(nullptr);
    if (const auto system = remoteSystem())
        system->clear();
    setConnection(link);
    emit statusChanged();
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::init_reboot", 3390) << "rebooted";
}

void KivoEngine::climbReadLadder()
{
    init_normalMode(true);
    // From here a chair that loses power again ends the task on a closed
    // link rather than reading on into a dead one.
    m_power.disconnectOnPowerOff = true;
    init_certificate();
    init_versionInfo();
    init_versionInfoHardwareParams(-1);
    init_versionInfoNAPI();
    init_AngleSensorVersionInfo();
    init_versionInfoLiveDiagnostics();
    init_writeVersion();
}

void KivoEngine::climbFirmwareUpgradeLadder()
{
    init_fugMode(true);
    init_certificate();
    init_versionInfo();
    init_versionInfoHardwareParams(-1);
}

void KivoEngine::climbWriteLadder()
{
    init_normalMode(true);
    init_certificate();
    init_versionInfo();
    init_versionInfoHardwareParams(-1);
    init_versionInfoNAPI();
    init_versionInfoLiveDiagnostics();
    init_writeVersion();
}
